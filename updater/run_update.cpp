// The update sequence after a successful installation check.
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "updater/patcher_dlg.h"
#include "updater/update_messages.h"
#include "updater/version_file.h"

namespace {

const char16_t kDeclined[] = u"アップデートを中断します。";
const char16_t kCompleted[] = u"アップデートを完了しました。終了します。";
const char16_t kStatusAborted[] = u"状態：中断";
const char16_t kStatusDone[] = u"状態：完了";

}  // namespace

void CPatcherDlg::RunUpdate() {
    const std::u16string logPath = m_installDir + u"/" + u"uninst.log";
    if (!LoadUninstallLog(logPath)) {
        ShowMessage(kLogLoadFailed, platform::kMbOk);
        EndDialog(ExitDataFileRefused);
        return;
    }
    if (!LoadPatchFileList(m_exeDir + u"/" + u"patcher.lst")) {
        ShowMessage(kListLoadFailed, platform::kMbOk);
        EndDialog(ExitDataFileRefused);
        return;
    }
    if (ShowMessage(kConfirm, platform::kMbYesNo | platform::kMbDefButton2) != platform::kIdYes) {
        ShowMessage(kDeclined, platform::kMbOk);
        EndDialog(ExitDeclined);
        return;
    }
    if (!CopyPatchFiles()) {  // it has told the user and set the status
        EndDialog(m_copyFailure);
        return;
    }
    // The copies reach the disk before the log and the version say they are
    // there: "VERSION" is the commit point of the update.
    if (!platform::flushFileSystem(m_installDir) || !SaveUninstallLog(logPath)) {
        SetStatus(kStatusAborted);
        ShowMessage(kLogSaveFailed, platform::kMbOk);
        EndDialog(ExitUpdateFailed);
        return;
    }
    if (!WriteVersionFile(m_installDir + u"/" + u"VERSION", m_newVersionKey)) {
        SetStatus(kStatusAborted);
        ShowMessage(kVersionWriteFailed, platform::kMbOk);
        EndDialog(ExitUpdateFailed);
        return;
    }
    SetStatus(kStatusDone);
    ShowMessage(kCompleted, platform::kMbOk);
    EndDialog(ExitCompleted);
}
