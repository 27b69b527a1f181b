#include "platform/message_box.h"
#include "updater/patcher_dlg.h"

// The installation check is not built yet: say so and end, never pretend.
void CPatcherDlg::CheckInstallation() {
    ShowMessage(u"インストールの確認はまだ実装されていません。終了します。", platform::kMbOk);
    EndDialog();
}
