/*
 * Builds a TreeScan of a folder. scanTree first requires the root to be a folder it can resolve to
 * a real path. TreeScanner then walks the tree with a stack of relative folder paths, where the
 * empty path stands for the root. Files go into scan.files under their relative path, and folders
 * go into scan.folders and onto the stack. Links are taken only when they resolve to a file inside
 * the real root. Any entry or folder that cannot be taken adds one message to scan.problems, and
 * the walk goes on.
 */
#include "tools/patchtool/tree_scan.h"

#include "platform/folder.h"
#include "tools/patchtool/file_io.h"

namespace {

constexpr std::size_t kProgressEvery = 256;

// True only for paths strictly below root: with root "/a", "/a/b" is inside but "/a" and "/ab" are
// not; a root ending in "/", such as "/", takes "/x".
bool inside(const std::u16string& path, const std::u16string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           (path[root.size()] == u'/' || root.back() == u'/');
}

class TreeScanner {
public:
    TreeScanner(const std::u16string& root, const std::u16string& realRoot, TreeScan& scan,
                const std::function<void(std::size_t)>& progress)
        : root_(root), realRoot_(realRoot), scan_(scan), progress_(progress) {}

    void run();

private:
    void entry(const std::u16string& relative, const platform::EntryInfo& info);
    void link(const std::u16string& relative);
    void addFile(const std::u16string& relative, const platform::EntryInfo& info);
    std::u16string full(const std::u16string& relative) const { return root_ + u"/" + relative; }

    const std::u16string& root_;
    const std::u16string& realRoot_;
    TreeScan& scan_;
    const std::function<void(std::size_t)>& progress_;
    std::vector<std::u16string> pending_;  // folders still to read, relative
};

void TreeScanner::run() {
    std::vector<platform::FolderEntry> entries;
    pending_.push_back(u"");
    // Last in, first out: each folder's subtree is read before the siblings still on the stack,
    // and the map in TreeScan sorts the result regardless.
    while (!pending_.empty()) {
        const std::u16string folder = pending_.back();
        pending_.pop_back();
        const unsigned error = platform::listFolder(folder.empty() ? root_ : full(folder), entries);
        if (error != 0) {
            scan_.problems.push_back(u"the folder " + full(folder) + u" cannot be read: " +
                                     systemErrorText(error));
            continue;
        }
        for (const platform::FolderEntry& child : entries) {
            // The root's children keep their bare names; deeper ones get "folder/name".
            entry(folder.empty() ? child.name : folder + u"/" + child.name, child.info);
        }
    }
}

void TreeScanner::entry(const std::u16string& relative, const platform::EntryInfo& info) {
    switch (info.kind) {
    case platform::EntryKind::File: addFile(relative, info); break;
    case platform::EntryKind::Folder:
        scan_.folders.insert(relative);
        pending_.push_back(relative);
        break;
    case platform::EntryKind::Link: link(relative); break;
    case platform::EntryKind::Other:
        scan_.problems.push_back(full(relative) + u" is neither a file nor a folder");
        break;
    }
}

void TreeScanner::link(const std::u16string& relative) {
    std::u16string target;
    platform::EntryInfo info;
    if (!platform::resolvedPath(full(relative), target) ||
        platform::entryInfo(full(relative), true, info) != 0) {
        scan_.problems.push_back(full(relative) + u" is a link that leads nowhere");
    } else if (!inside(target, realRoot_)) {
        scan_.problems.push_back(full(relative) + u" is a link to " + target +
                                 u", outside the tree; copy the file in instead");
    } else if (info.kind != platform::EntryKind::File) {
        scan_.problems.push_back(full(relative) + u" is a link to a folder, which is not followed; "
                                                  u"copy the folder in instead");
    } else {
        // The file is recorded under the link's own path, with the target's size and time.
        addFile(relative, info);
    }
}

void TreeScanner::addFile(const std::u16string& relative, const platform::EntryInfo& info) {
    scan_.files[relative] = {full(relative), info.size, info.lastWriteSeconds};
    // Called at 256, 512 and so on, so a tree of fewer than 256 files gets no call.
    if (progress_ && scan_.files.size() % kProgressEvery == 0) progress_(scan_.files.size());
}

}  // namespace

bool scanTree(const std::u16string& root, TreeScan& scan, std::u16string& error,
              const std::function<void(std::size_t)>& progress) {
    platform::EntryInfo info;
    const unsigned code = platform::entryInfo(root, true, info);
    std::u16string realRoot;
    if (code != 0 || info.kind != platform::EntryKind::Folder || !platform::resolvedPath(root, realRoot)) {
        // The system's error text is added only when the lookup itself failed; a file, or a folder
        // that cannot be resolved, gives just "is not a folder".
        error = root + u" is not a folder" + (code != 0 ? u": " + systemErrorText(code) : u"");
        return false;
    }
    // scan is not emptied first, so whatever it held before stays in it.
    TreeScanner(root, realRoot, scan, progress).run();
    return true;
}
