// Loading and saving the dialog's uninstall log.
#include "runtime/debug_log.h"
#include "sexpr/data_file.h"
#include "updater/load_data_tree.h"
#include "updater/patcher_dlg.h"

bool CPatcherDlg::LoadUninstallLog(const std::u16string& path) {
    return loadUninstallLog(path, m_uninstallLog);
}

bool loadUninstallLog(const std::u16string& path, UninstallLog& log) {
    CellPool pool;
    if (!LoadDataTree(path, pool)) return false;
    // The log keeps its strings where the reader left them, in the text.
    log.shareText(pool.sourceText());
    // The first datum is the log; further data are ignored.
    tokenizer::Cell* first = nullptr;
    if (pool.root != nullptr && pool.root->kind == tokenizer::Pair)
        first = static_cast<tokenizer::Cons*>(pool.root)->car;
    if (!log.fromTree(first)) {
        debugLog(LOG_WARN, u"ファイルの解析に失敗(%s)\n", path.c_str());
        return false;
    }
    return true;
}

bool CPatcherDlg::SaveUninstallLog(const std::u16string& path) {
    CellPool pool;
    tokenizer::Cell* datum = m_uninstallLog.toTree(pool);
    if (datum == nullptr) {
        // An incomplete tree would drop entries from the log: write nothing.
        debugLog(LOG_ERROR, u"ファイルの書き込みに失敗(%s,errno=%d)\n", path.c_str(), 12);
        return false;
    }
    return saveTree(path, datum);
}
