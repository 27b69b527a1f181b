// The launcher's dialog: the picture "patcher.bmp" with the one button
// "実行", which starts the updater "tamblor.exe" from the launcher's own
// folder and closes the launcher. The title comes from "patcher.ini".
#pragma once

#include <string>

#include "launcher/veskin_app.h"
#include "platform/bitmap.h"
#include "platform/menu_window.h"
#include "platform/process.h"
#include "setupini/patcher_ini.h"

class CMenuDialog {
public:
    // Icon and template resources of the dialog.
    static constexpr int kIconResource = 131;
    static constexpr int kTemplateResource = 130;

    explicit CMenuDialog(CVeskinApp& app);

    // Runs the dialog modally: initialisation, then the user's commands
    // until the dialog ends. Returns kIdOk or kIdCancel.
    int DoModal();

    // Reads the settings and shows the window; a refused settings file is
    // reported and ends the dialog before it is shown. Returns true.
    bool OnInitDialog();

    // Starts the updater; ends the dialog on success, reports the system's
    // text and stays open on failure.
    void OnBnClickedOk();

    // Starts a program through the shell without waiting and without
    // keeping a handle; `window` owns any prompt of the system. True with
    // *error = 0 on success; false with the system's error code in *error
    // otherwise. `error` may be null.
    bool ShellExecuteProgram(platform::NativeWindow window, const std::u16string& file,
                             const std::u16string& parameters, const std::u16string& directory,
                             unsigned* error);

    // The system's text for `code`, its line break included, or
    // "（エラーメッセージの生成に失敗）" when the system has none.
    static std::u16string GetSystemErrorText(unsigned code);

    // The framework's default actions: end the dialog with kIdOk / kIdCancel.
    void OnOK() { EndDialog(platform::kIdOk); }
    void OnCancel() { EndDialog(platform::kIdCancel); }

    // True once the updater was started.
    bool updaterStarted() const { return m_updaterStarted; }

    CVeskinApp* m_app;
    platform::Bitmap m_background;
    std::u16string m_exeFolder;  // the system's form: "\\" on Windows
    std::u16string m_exeDir;     // m_exeFolder with "/" as separator
    ns_SetupIni::PatcherIni m_settings;
    std::u16string m_productTitle;

private:
    void EndDialog(int result);
    int ShowMessage(const std::u16string& text, unsigned style);
    void ShowPicture();
    void LayOutWindow();

    platform::MenuWindow& m_window;
    bool m_ended = false;
    int m_result = 0;
    bool m_updaterStarted = false;
};
