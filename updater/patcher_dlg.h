// The updater's dialog: reads the settings, checks the installation, loads
// the uninstall log and the patch's file list, asks once, copies the files
// and writes the log and the new version. Everything runs inside
// OnInitDialog; every path ends the dialog.
#pragma once

#include <string>

#include "platform/progress_window.h"
#include "setupini/patcher_ini.h"
#include "updater/patch_file_list.h"
#include "updater/uninstall_log.h"

class CTamblorApp;

class CPatcherDlg {
public:
    explicit CPatcherDlg(CTamblorApp& app);

    // Runs the whole update; returns true.
    bool OnInitDialog();

    void SetStatus(const std::u16string& text);
    // Message box captioned with the application's name; returns the button.
    int ShowMessage(const std::u16string& text, unsigned style);

    void CheckInstallation();
    void RunUpdate();
    bool CopyPatchFiles();

    bool LoadUninstallLog(const std::u16string& path);
    bool SaveUninstallLog(const std::u16string& path);
    bool LoadPatchFileList(const std::u16string& path);

    // True once the completion message was shown.
    bool completed() const { return m_completed; }

    // Ends the modal dialog (the framework's default OK action).
    void EndDialog();

    CTamblorApp* m_app;
    platform::ProgressWindow& m_window;
    std::u16string m_exeDir;
    ns_SetupIni::PatcherIni m_settings;
    std::u16string m_productTitle;
    std::u16string m_productKey;
    std::u16string m_oldVersionKey;
    std::u16string m_newVersionKey;
    std::u16string m_patchRoot;
    std::u16string m_installDir;
    UninstallLog m_uninstallLog;
    PatchFileList m_fileList;
    bool m_completed = false;  // set by RunUpdate with the completion message
    bool m_ended = false;
};
