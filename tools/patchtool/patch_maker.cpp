/*
 * Builds a patch folder from the folders OLD and NEW. run scans both trees, checks that each new
 * file can be delivered and that no two names differ only in letter case, then compares contents
 * to choose the new and changed files. Any problem found stops it before anything is written, and
 * all problems are collected in result_.problems so they can be reported together. Writing goes
 * into a temporary sibling folder, which is moved to OUT only once it is complete, so a failure
 * leaves no OUT behind.
 */
#include "tools/patchtool/patch_maker.h"

#include <limits>
#include <map>

#include "platform/file_ops.h"
#include "platform/folder.h"
#include "tools/patchtool/file_io.h"
#include "tools/patchtool/patch_texts.h"
#include "tools/patchtool/path_rules.h"
#include "tools/patchtool/progress_bar.h"
#include "tools/patchtool/text_format.h"
#include "tools/patchtool/tree_scan.h"

namespace {

bool writtenByUpdater(const std::u16string& relative) {
    return relative == u"VERSION" || relative == u"uninst.log";
}

std::u16string folderOf(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

class PatchMaker {
public:
    PatchMaker(const MakeRequest& request, Console& console, MakeResult& result)
        : request_(request), console_(console), result_(result) {}

    bool run();

private:
    void scan(const std::u16string& root, TreeScan& tree);
    void deliverable(const std::u16string& relative, const TreeFile& file);
    bool compare();
    void notes();
    bool write();
    bool writeFolder(const std::u16string& folder);
    // Records the text and returns false, so a step can fail with a single return.
    bool problem(const std::u16string& text) {
        result_.problems.push_back(text);
        return false;
    }

    const MakeRequest& request_;
    Console& console_;
    MakeResult& result_;
    TreeScan old_, new_;
    // new_.files is an ordered map, so compare pushes the entries in path order, and the list is
    // written in that order.
    std::vector<ListEntry> entries_;  // in path order
};

bool PatchMaker::run() {
    // Everything is looked at before anything is refused, so that every
    // problem is told at once.
    scan(request_.oldDir, old_);
    scan(request_.newDir, new_);
    std::map<std::u16string, std::u16string> byCase;
    for (const auto& [relative, file] : new_.files) {
        deliverable(relative, file);
        // byCase keeps the first name for each upper-case form; a second name with the same
        // upper-case form is a problem, because both would be one file on Windows.
        const auto [it, added] = byCase.emplace(asciiUpper(relative), relative);
        if (!added) {
            problem(u"NEW holds both " + it->second + u" and " + relative +
                    u", one file on Windows, which does not tell letter case apart");
        }
    }
    // compare runs only when no problem has been found; notes and writing run only when compare
    // succeeded.
    if (!result_.problems.empty() || !compare()) return false;
    notes();
    return write();
}

void PatchMaker::scan(const std::u16string& root, TreeScan& tree) {
    std::u16string error;
    // The callback gets the running file count; the status line is cleared after the scan, whether
    // it worked or not.
    const auto progress = [&](std::size_t files) {
        console_.status(u"reading " + root + u": " + decimal(files) + u" files");
    };
    const bool read = scanTree(root, tree, error, progress);
    console_.status(u"");
    // The scan's own error and each problem it found with a file are all recorded; run still goes
    // on to scan the other tree.
    if (!read) problem(error);
    for (const std::u16string& text : tree.problems) problem(text);
}

// Whether the updater can deliver the new file as it is.
void PatchMaker::deliverable(const std::u16string& relative, const TreeFile& file) {
    // VERSION and uninst.log are never delivered, so their names and times are not checked.
    if (writtenByUpdater(relative)) return;
    for (const PathProblem& path : patchPathProblems(relative)) problem(file.path + u": " + path.message);
    if (!fitsCodePage(relative)) {
        problem(file.path + u": code page 932 cannot hold the characters \"" +
                charactersOutsideCodePage(relative) + u"\" of this name; rename it");
    }
    // The list holds times as signed 32-bit seconds (see the cast in compare), so a time outside
    // that range cannot be written.
    if (file.lastWriteSeconds < std::numeric_limits<std::int32_t>::min() ||
        file.lastWriteSeconds > std::numeric_limits<std::int32_t>::max()) {
        problem(file.path + u": last written " + utcTimeText(file.lastWriteSeconds) +
                u", a time the list cannot hold (1901-12-13 to 2038-01-19); set a time between");
    }
}

bool PatchMaker::compare() {
    ProgressBar bar(console_, u"comparing", new_.files.size());
    std::size_t done = 0;
    for (const auto& [relative, file] : new_.files) {
        bar.update(done++);
        if (writtenByUpdater(relative)) continue;
        const auto old = old_.files.find(relative);
        bool same = false;
        std::u16string error;
        // Contents are compared only for a file of the same path and size in OLD; a size
        // difference leaves same false, making it changed without reading it. A comparison error
        // ends the whole make.
        if (old != old_.files.end() && old->second.size == file.size &&
            !sameContent(old->second.path, file.path, same, error)) {
            return problem(error);
        }
        if (same) {
            ++result_.unchanged;
            continue;
        }
        // A file missing from OLD counts as added; a file present in OLD with other content counts
        // as changed.
        ++(old == old_.files.end() ? result_.added : result_.changed);
        // The cast keeps the value, because deliverable already refused times outside the 32-bit
        // range.
        entries_.push_back({relative, file.size, static_cast<std::int32_t>(file.lastWriteSeconds)});
    }
    return true;
}

void PatchMaker::notes() {
    for (const auto& [relative, file] : old_.files) {
        // Files that are gone from NEW only produce notes, because the patch cannot remove them.
        if (new_.files.count(relative) == 0 && !writtenByUpdater(relative)) {
            result_.notes.push_back(relative + u" is gone from NEW, but the updater cannot remove "
                                               u"files: it stays installed");
        }
    }
    for (const std::u16string& folder : new_.folders) {
        if (old_.folders.count(folder) != 0) continue;
        // The first file path at or after "folder/" starts with that prefix exactly when some file
        // lies below the folder, even several levels deep; for example, "data/sub/a.txt" counts
        // for "data", but "data2/x" does not.
        const auto below = new_.files.lower_bound(folder + u"/");
        if (below == new_.files.end() || below->first.compare(0, folder.size() + 1, folder + u"/") != 0) {
            result_.notes.push_back(folder + u" is a new folder without files: the updater makes "
                                             u"only folders that hold files");
        }
    }
}

bool PatchMaker::write() {
    // The temporary name sits beside OUT, so that the final move stays within one parent folder.
    const std::u16string temporary = platform::uniqueSiblingName(request_.outDir);
    const unsigned made = platform::createFolder(temporary);
    if (made != 0) return problem(request_.outDir + u" cannot be made: " + systemErrorText(made));
    if (!writeFolder(temporary)) {
        removeTree(temporary);
        return false;
    }
    // The move does not replace anything, so an OUT that appeared in the meantime is left alone
    // and the temporary folder is removed.
    const unsigned moved = platform::moveWithoutReplace(temporary, request_.outDir);
    if (moved != 0) {
        removeTree(temporary);
        return problem(request_.outDir + u" cannot be made: " + systemErrorText(moved));
    }
    return true;
}

bool PatchMaker::writeFolder(const std::u16string& folder) {
    const std::u16string root = folder + u"/" + request_.settings.patchRoot;
    // The patch root may hold several levels, so its parents are made too; since the temporary
    // folder is new, the root must be made now, and only success is accepted.
    const unsigned rootMade = platform::createDirectoryWithParents(root);
    if (rootMade != platform::kErrorSuccess) {
        return problem(root + u" cannot be made: " + systemErrorText(rootMade));
    }
    ProgressBar bar(console_, u"copying", entries_.size());
    std::size_t done = 0;
    for (const ListEntry& entry : entries_) {
        bar.update(done++);
        const std::u16string destination = root + u"/" + entry.path;
        const unsigned made = platform::createDirectoryWithParents(folderOf(destination));
        unsigned copied = 0;
        // Here "already exists" is accepted, because an earlier entry in the same folder has
        // already made it.
        if (made != platform::kErrorSuccess && made != platform::kErrorAlreadyExists) {
            return problem(folderOf(destination) + u" cannot be made: " + systemErrorText(made));
        }
        // copied receives the system error code when the copy fails; the source is the NEW file,
        // looked up by its relative path.
        if (!platform::copyFileOverwrite(new_.files[entry.path].path, destination, &copied)) {
            return problem(new_.files[entry.path].path + u" cannot be copied: " + systemErrorText(copied));
        }
    }
    const std::string list = fileListText(entries_, u"made by patchtool make: " +
                                                        request_.settings.oldVersion + u" -> " +
                                                        request_.settings.newVersion +
                                                        u"\nentry: path, size, last-write time "
                                                        u"(seconds since 1970 UTC), 0");
    // An empty list text means its writing failed for lack of memory; an empty list of entries
    // still produces a header.
    if (list.empty()) return problem(u"out of memory while writing patcher.lst");
    std::u16string error;
    // patcher.ini is written only after patcher.lst succeeded; either failure makes the caller
    // remove the whole temporary folder.
    if (!writeNewFile(folder + u"/patcher.lst", list, error) ||
        !writeNewFile(folder + u"/patcher.ini", settingsText(request_.settings), error)) {
        return problem(request_.outDir + u": " + error);
    }
    return true;
}

}  // namespace

bool makePatch(const MakeRequest& request, Console& console, MakeResult& result) {
    return PatchMaker(request, console, result).run();
}
