/*
 * Checks a patch's files on disk against the parsed file list and records what it finds in
 * `findings`. checkSources first calls rootPresent, which also resolves the patch folder's real
 * path into realPatchDir_. sourceProblem needs that path to judge links, so rootPresent must run
 * before any entry is checked. Group 0 entries, which the updater copies, yield errors, and
 * entries of other groups yield warnings. Last, files below the root that no group 0 entry names
 * yield warnings. SourceChecker holds references to the caller's strings and findings, so it lives
 * only for one checkSources call.
 */
#include "tools/patchtool/source_check.h"

#include <set>

#include "platform/folder.h"
#include "tools/patchtool/file_io.h"
#include "tools/patchtool/text_format.h"
#include "tools/patchtool/tree_scan.h"
#include "updater/update_messages.h"

namespace {

class SourceChecker {
public:
    SourceChecker(const std::u16string& patchDir, const std::u16string& patchRoot,
                  const std::u16string& listFile, Findings& findings)
        : patchDir_(patchDir), patchRoot_(patchRoot), listFile_(listFile), findings_(findings) {}

    bool rootPresent();
    void copied(const ListedFile& file);
    void notCopied(const ListedFile& file);
    void unlisted(const ListCheck& list);

private:
    // source is the file's real location under the patch folder; shown leaves out patchDir so
    // messages stay short, e.g. patch_root "files" and path "a/b.dat" show as "files/a/b.dat".
    std::u16string source(const ListedFile& file) const {
        return patchDir_ + u"/" + patchRoot_ + u"/" + file.path;
    }
    std::u16string shown(const ListedFile& file) const { return patchRoot_ + u"/" + file.path; }
    // What is wrong with the file's source; empty when nothing.
    std::u16string sourceProblem(const ListedFile& file);
    void add(Severity severity, const ListedFile& file, const char16_t* code,
             const std::u16string& message) {
        // Every finding about an entry points at the entry's line and column in the list file, not
        // at the file on disk.
        findings_.add(severity, listFile_, file.line, file.column, code, message);
    }

    const std::u16string& patchDir_;
    const std::u16string& patchRoot_;
    const std::u16string& listFile_;
    Findings& findings_;
    // Filled by rootPresent; empty until then.
    std::u16string realPatchDir_;
};

bool SourceChecker::rootPresent() {
    platform::EntryInfo info;
    const unsigned code = platform::entryInfo(patchDir_ + u"/" + patchRoot_, true, info);
    // Resolved here, before the kind check, so realPatchDir_ is set for every later sourceProblem
    // call.
    platform::resolvedPath(patchDir_, realPatchDir_);
    if (code == 0 && info.kind == platform::EntryKind::Folder) return true;
    findings_.error(patchRoot_, u"patch-root-missing",
                    u"the patch root folder (patch_root) is " +
                        (code == 0 ? std::u16string(u"not a folder") : systemErrorText(code)) +
                        u": the updater finds none of the patch's files");
    return false;
}

std::u16string SourceChecker::sourceProblem(const ListedFile& file) {
    platform::EntryInfo info;
    const unsigned code = platform::entryInfo(source(file), false, info);
    // A failed lookup becomes the whole message, e.g. "files/a.dat is " followed by the system's
    // text for the code.
    if (code != 0) return shown(file) + u" is " + systemErrorText(code);
    if (info.kind == platform::EntryKind::Link) {
        std::u16string target;
        if (!platform::resolvedPath(source(file), target)) return shown(file) + u" is a link that leads nowhere";
        // The target must begin with the real patch folder followed by "/": with realPatchDir_
        // "/p", "/p/x/a.bin" passes, while "/pq/a.bin" fails at the character after "/p".
        if (target.compare(0, realPatchDir_.size() + 1, realPatchDir_ + u"/") != 0) {
            return shown(file) + u" is a link to " + target + u", outside the patch folder: it does "
                                                              u"not travel with the patch";
        }
        // Read again following the link, so the kind and size checked below are the target's.
        platform::entryInfo(source(file), true, info);
    }
    if (info.kind != platform::EntryKind::File) return shown(file) + u" is not a file";
    // A wrong size is reported here on its own and still returns no problem, so the caller adds no
    // source-missing finding for it.
    if (static_cast<std::int64_t>(info.size) != file.size) {
        add(Severity::Error, file, u"entry-size",
            u"the list gives " + decimal(file.size) + u" as the size of \"" + file.path +
                u"\", but the file has " + decimal(info.size) + u" bytes");
    }
    return u"";
}

void SourceChecker::copied(const ListedFile& file) {
    if (!file.pathUsable) return;
    const std::u16string problem = sourceProblem(file);
    if (problem.empty()) return;
    add(Severity::Error, file, u"source-missing",
        problem + u": the updater stops at this file, after copying the ones before it (" +
            quotedFirstLine(kCopyFailed) + u")");
}

void SourceChecker::notCopied(const ListedFile& file) {
    if (!file.pathUsable) return;
    const std::u16string problem = sourceProblem(file);
    if (problem.empty()) return;
    // Entries of other groups are only warned about, since the updater does not copy them.
    add(Severity::Warning, file, u"source-missing-other-group",
        problem + u" (group " + decimal(file.group) + u", which the updater does not copy)");
}

void SourceChecker::unlisted(const ListCheck& list) {
    TreeScan scan;
    std::u16string error;
    // What the scan cannot take (links out, devices) matters only where an
    // entry names it, and each entry's file is checked on its own.
    if (!scanTree(patchDir_ + u"/" + patchRoot_, scan, error)) return;
    std::set<std::u16string> listed;
    // Only group 0 entries count, and paths are matched exactly, letter case included, against the
    // scan's relative paths.
    for (const ListedFile& file : list.copied) listed.insert(file.path);
    for (const auto& [relative, file] : scan.files) {
        if (listed.count(relative) != 0) continue;
        findings_.warning(patchRoot_ + u"/" + relative, u"source-unlisted",
                          u"no entry of group 0 names this file: the updater never copies it");
    }
}

}  // namespace

void checkSources(const std::u16string& patchDir, const std::u16string& patchRoot,
                  const ListCheck& list, const std::u16string& listFile, Findings& findings) {
    SourceChecker checker(patchDir, patchRoot, listFile, findings);
    if (!checker.rootPresent()) return;
    for (const ListedFile& file : list.copied) checker.copied(file);
    for (const ListedFile& file : list.notCopied) checker.notCopied(file);
    checker.unlisted(list);
}
