// The update run: folders first, then every file of group 0, each copy with
// plain attributes and the list's time, recorded in the uninstall log.
#include "updater/copy_patch_files.h"

#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "runtime/path_form.h"
#include "updater/copy_progress.h"
#include "updater/patcher_dlg.h"
#include "updater/update_messages.h"

namespace {

const char16_t kStatusCopying[] = u"状態：ファイルのコピー中";
const char16_t kStatusAborted[] = u"状態：中断";

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;


// The progress list scrolls only once it holds more lines than this.
constexpr int kVisibleLines = 10;

bool isSeparator(char16_t ch) { return ch == u'/' || ch == u'\\'; }

}  // namespace

std::int64_t fileTimeValue(std::int32_t fileTime) {
    return (static_cast<std::int64_t>(fileTime) + kEpochDifference) * kTicksPerSecond;
}

bool SetFileTimes(const std::u16string& path, std::int32_t fileTime) {
    return platform::setFileTimes(withBackslashes(path),
                                  static_cast<std::uint64_t>(fileTimeValue(fileTime)));
}

bool leavesInstallFolder(const std::u16string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        if (path.compare(start, i - start, u"..") == 0) return true;
        start = i + 1;
    }
    return false;
}

std::set<std::u16string> folderPrefixes(const PatchGroup& group) {
    std::set<std::u16string> folders;
    for (const PatchFileEntry& entry : group) {
        for (std::size_t i = entry.path.find(u'/'); i != std::u16string::npos;
             i = entry.path.find(u'/', i + 1)) {
            folders.insert(entry.path.substr(0, i));
        }
    }
    return folders;
}

bool CPatcherDlg::CopyPatchFiles() {
    SetStatus(kStatusCopying);
    // Our own reference: the group stays alive for the whole run.
    const PatchGroupHandle group = m_fileList.find(0);
    bool listSound = group != nullptr;
    for (std::size_t i = 0; listSound && i < group->size(); ++i)
        listSound = !leavesInstallFolder((*group)[i].path);
    if (!listSound) {
        SetStatus(kStatusAborted);
        ShowMessage(kListError, platform::kMbOk);
        m_copyFailure = ExitDataFileRefused;
        return false;
    }

    for (const std::u16string& prefix : folderPrefixes(*group)) {
        const std::u16string folder = m_installDir + u"/" + prefix;
        const unsigned result = platform::createDirectoryWithParents(withBackslashes(folder));
        if (result != platform::kErrorSuccess && result != platform::kErrorAlreadyExists) {
            SetStatus(kStatusAborted);
            ShowMessage(kFolderFailed + withBackslashes(folder), platform::kMbOk);
            m_copyFailure = ExitUpdateFailed;
            return false;
        }
        m_uninstallLog.addDir(folder);
    }

    for (const PatchFileEntry& entry : *group) {
        m_window.addProgressLine(withBackslashes(entry.path));
        const std::u16string source = m_exeDir + u"/" + m_patchRoot + u"/" + entry.path;
        const std::u16string destination = m_installDir + u"/" + entry.path;
        if (!copyFileShowingProgress(source, destination, m_copyMeter)) {
            SetStatus(kStatusAborted);
            ShowMessage(kCopyFailed + source + u"\n" + destination, platform::kMbOk);
            m_copyFailure = ExitUpdateFailed;
            return false;
        }
        platform::setFileAttributesNormal(destination);
        m_uninstallLog.addFile(destination);
        SetFileTimes(destination, entry.fileTime);
        const int lines = m_window.progressLineCount();
        if (lines > kVisibleLines) m_window.setTopIndex(lines - 1);
        m_window.repaint();
    }
    return true;
}
