// The updater's dialog: reads the settings, checks the installation, loads
// the uninstall log and the patch's file list, asks once, copies the files
// and writes the log and the new version. Everything runs inside
// OnInitDialog; every path ends the dialog.
#pragma once

#include <string>

#include "platform/folder_lock.h"
#include "platform/progress_window.h"
#include "setupini/patcher_ini.h"
#include "updater/copy_progress.h"
#include "updater/exit_status.h"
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

    // How the run ended (exit_status.h); ExitOther until it ends.
    int exitStatus() const { return m_exitStatus; }

    // Ends the modal dialog (the framework's default OK action); the run
    // ended as `exitStatus` says.
    void EndDialog(int exitStatus);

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
    platform::FolderLock m_installationLock;  // held from the check to the end of the run
    PatchFileList m_fileList;
    int m_exitStatus = ExitOther;
    int m_copyFailure = ExitUpdateFailed;  // how a failed CopyPatchFiles ended
    bool m_ended = false;
    // Shows how far a long copy is; replaced by tests.
    CopyProgressMeter m_copyMeter = CopyProgressMeter::forStandardError();
};
