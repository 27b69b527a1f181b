// The update run: folders first, then every file of group 0, each copy with
// plain attributes and the list's time, recorded in the uninstall log.
#include "updater/copy_patch_files.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "runtime/path_form.h"
#include "sexpr/reader.h"
#include "updater/copy_progress.h"
#include "updater/patcher_dlg.h"
#include "updater/update_messages.h"
#include "updater/unit_order.h"

namespace {

const char16_t kStatusCopying[] = u"状態：ファイルのコピー中";
const char16_t kStatusAborted[] = u"状態：中断";

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;


// The progress list scrolls only once it holds more lines than this.
constexpr int kVisibleLines = 10;

bool isSeparator(char16_t ch) { return ch == u'/' || ch == u'\\'; }

// The source and destination folders of the entries being copied, opened
// once for all the entries in one folder.
class EntryFolders {
public:
    EntryFolders(const std::u16string& sourceBase, const std::u16string& destinationBase)
        : sourceBase_(sourceBase), destinationBase_(destinationBase) {}

    // Opens the folders of the entry with path `path` unless they are
    // open already; its name in them is what follows the last "/".
    void enter(std::u16string_view path) {
        const std::size_t slash = path.rfind(u'/');
        const std::u16string_view prefix =
            slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash + 1);
        if (entered_ && prefix == prefix_) return;
        entered_ = true;
        prefix_.assign(prefix);
        source.open(folderPath(sourceBase_));
        destination.open(folderPath(destinationBase_));
    }

    platform::Folder source;
    platform::Folder destination;

private:
    // `base` + "/" + the prefix without its last "/": the entry's path
    // joined to `base` stops there.
    std::u16string folderPath(const std::u16string& base) const {
        if (prefix_.empty()) return base;
        return base + u"/" + prefix_.substr(0, prefix_.size() - 1);
    }

    std::u16string sourceBase_;
    std::u16string destinationBase_;
    bool entered_ = false;
    std::u16string prefix_;  // up to and with the last "/"; empty for none
};

// What follows the last "/" of an entry's path: the file's name in its folder.
std::u16string nameIn(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::int64_t fileTimeValue(std::int32_t fileTime) {
    return (static_cast<std::int64_t>(fileTime) + kEpochDifference) * kTicksPerSecond;
}

bool SetFileTimes(const std::u16string& path, std::int32_t fileTime) {
    return platform::setFileTimes(withBackslashes(path),
                                  static_cast<std::uint64_t>(fileTimeValue(fileTime)));
}

bool readableInLog(const std::u16string& loggedPath) {
    return loggedPath.size() <= tokenizer::kMaxStringLength &&
           loggedPath.find(u'"') == std::u16string::npos;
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

// Gathered as views into the paths, sorted once, then made into strings.
std::set<std::u16string> folderPrefixes(const PatchGroup& group) {
    std::vector<std::u16string_view> prefixes;
    for (const PatchFileEntry& entry : group) {
        const std::u16string_view path = entry.path;
        for (std::size_t i = path.find(u'/'); i != std::u16string_view::npos; i = path.find(u'/', i + 1)) {
            prefixes.push_back(path.substr(0, i));
        }
    }
    std::sort(prefixes.begin(), prefixes.end(), UnitsLess());
    std::set<std::u16string> folders;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (i == 0 || prefixes[i] != prefixes[i - 1]) folders.emplace_hint(folders.end(), prefixes[i]);
    }
    return folders;
}

bool CPatcherDlg::CopyPatchFiles() {
    SetStatus(kStatusCopying);
    // Our own reference: the group stays alive for the whole run.
    const PatchGroupHandle group = m_fileList.find(0);
    bool listSound = group != nullptr;
    for (std::size_t i = 0; listSound && i < group->size(); ++i) {
        const std::u16string& path = (*group)[i].path;
        listSound = !leavesInstallFolder(path) && readableInLog(m_installDir + u"/" + path);
    }
    if (!listSound) {
        SetStatus(kStatusAborted);
        ShowMessage(kListError, platform::kMbOk);
        m_copyFailure = ExitDataFileRefused;
        return false;
    }

    const std::set<std::u16string> prefixes = folderPrefixes(*group);
    std::vector<std::u16string> existing;  // folders that were there before: they may hold leftovers
    for (const std::u16string& prefix : prefixes) {
        const std::u16string folder = m_installDir + u"/" + prefix;
        const unsigned result = platform::createDirectoryWithParents(withBackslashes(folder));
        if (result != platform::kErrorSuccess && result != platform::kErrorAlreadyExists) {
            SetStatus(kStatusAborted);
            ShowMessage(kFolderFailed + withBackslashes(folder), platform::kMbOk);
            m_copyFailure = ExitUpdateFailed;
            return false;
        }
        if (result == platform::kErrorAlreadyExists) existing.push_back(folder);
        m_uninstallLog.addDir(folder);
    }

    // What a killed run of ours left in the folders it writes goes first.
    platform::removeStaleTemporaries(m_installDir);
    for (const std::u16string& folder : existing) platform::removeStaleTemporaries(folder);

    // Each folder is looked up once for all its files; each copy gets its
    // plain attributes and the list's time with it.
    EntryFolders folders(m_exeDir + u"/" + m_patchRoot, m_installDir);
    for (const PatchFileEntry& entry : *group) {
        m_window.addProgressLine(withBackslashes(entry.path));
        folders.enter(entry.path);
        const std::u16string name = nameIn(entry.path);
        const std::u16string destination = m_installDir + u"/" + entry.path;
        const bool copied = platform::copyFileForUpdate(
            folders.source, name, folders.destination, name,
            static_cast<std::uint64_t>(fileTimeValue(entry.fileTime)), nullptr, m_copyMeter.begin());
        m_copyMeter.end();
        if (!copied) {
            const std::u16string source = m_exeDir + u"/" + m_patchRoot + u"/" + entry.path;
            SetStatus(kStatusAborted);
            ShowMessage(kCopyFailed + source + u"\n" + destination, platform::kMbOk);
            m_copyFailure = ExitUpdateFailed;
            return false;
        }
        m_uninstallLog.addFile(destination);
        const int lines = m_window.progressLineCount();
        if (lines > kVisibleLines) m_window.setTopIndex(lines - 1);
        m_window.repaint();
    }
    return true;
}
