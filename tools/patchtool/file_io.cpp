/*
 * Reads and writes whole files for patchtool through the platform layer and turns error codes into
 * short English texts. Reads deny writers for their duration and are capped at kMaxDataFileSize.
 * writeNewFile writes into a unique sibling name, flushes it to disk and moves it to the target
 * without replacing anything, removing the sibling on any failure. sameContent compares two files
 * block by block, and removeTree and nameTaken look entries up with entryInfo before acting.
 */
#include "tools/patchtool/file_io.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/folder.h"
#include "tools/patchtool/text_format.h"

namespace {

// Maps the error numbers from opening, reading or writing; any other number is shown as is.
std::u16string openErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return u"not found";
    case EACCES: return u"access denied, or in use by another program";
    case EISDIR: return u"a folder, not a file";
    case EEXIST: return u"exists already";
    case ENOSPC: return u"the disk is full";
    default: return u"system error " + decimal(errorNumber);
    }
}

// Lets callers set the error and return false in one statement.
bool fail(std::u16string& error, const std::u16string& text) {
    error = text;
    return false;
}

bool writeAndFlush(const std::u16string& path, std::string_view data, std::u16string& error) {
    int errorNumber = 0;
    // Opened with reads and writes of others denied, so no one sees the file while it is only
    // partly written.
    platform::File file =
        platform::sharedOpen(path, "wbS", platform::Share::DenyReadWrite, &errorNumber);
    if (!file.isOpen()) return fail(error, u"cannot be created: " + openErrorText(errorNumber));
    // A short write counts as a failure, and flush and close must both succeed too; the error text
    // comes from the file's last error.
    if (file.write(data.data(), data.size()) != data.size() || !file.flushToDisk() ||
        !file.close()) {
        return fail(error, u"cannot be written: " + openErrorText(file.error()));
    }
    return true;
}

}  // namespace

// Serves codes returned by platform calls such as moveWithoutReplace; codes 80 and 183 both read
// as "exists already".
std::u16string systemErrorText(unsigned code) {
    switch (code) {
    case 2: return u"not found";
    case 3: return u"a folder on the way is missing";
    case 5: return u"access denied";
    case 17: return u"on another file system";
    case 32: return u"in use by another program";
    case 80:
    case 183: return u"exists already";
    case 112: return u"the disk is full";
    case 206: return u"the name is too long";
    case 267: return u"not a folder";
    case 1921: return u"a link that leads nowhere";
    default: return u"system error " + decimal(code);
    }
}

bool readWholeFile(const std::u16string& path, ByteArray& bytes, std::u16string& error) {
    int errorNumber = 0;
    platform::File file = platform::sharedOpen(path, "rbS", platform::Share::DenyWrite, &errorNumber);
    if (!file.isOpen()) return fail(error, u"cannot be opened: " + openErrorText(errorNumber));
    const std::int64_t size = file.size64();
    // A negative size means the size could not be found.
    if (size < 0) return fail(error, u"cannot be read: its size is unknown");
    if (static_cast<std::uint64_t>(size) > kMaxDataFileSize) {
        return fail(error, u"is larger than 1 GiB, more than the updater reads");
    }
    try {
        // A size close to the cap may not be allocatable; bad_alloc is caught and becomes an error
        // text.
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return fail(error, u"cannot be read: out of memory");
    }
    // An empty file skips reading; otherwise any read short of the full size is an error.
    if (size != 0 && file.read(bytes.data(), bytes.size()) != bytes.size()) {
        return fail(error, u"cannot be read: " + openErrorText(file.error()));
    }
    return true;
}

bool writeNewFile(const std::u16string& path, std::string_view data, std::u16string& error) {
    // Checked first for a clear message; moveWithoutReplace still refuses a name that appears
    // between the check and the move.
    if (nameTaken(path)) return fail(error, u"exists already; it is not replaced");
    const std::u16string temporary = platform::uniqueSiblingName(path);
    if (!writeAndFlush(temporary, data, error)) {
        platform::removeFile(temporary);
        return false;
    }
    // Zero means moved; any other value is a system error code for systemErrorText.
    const unsigned moved = platform::moveWithoutReplace(temporary, path);
    if (moved != 0) {
        platform::removeFile(temporary);
        return fail(error, u"cannot be created: " + systemErrorText(moved));
    }
    return true;
}

bool sameContent(const std::u16string& a, const std::u16string& b, bool& same,
                 std::u16string& error) {
    int errorNumber = 0;
    platform::File first = platform::sharedOpen(a, "rbS", platform::Share::DenyWrite, &errorNumber);
    if (!first.isOpen()) return fail(error, a + u" cannot be opened: " + openErrorText(errorNumber));
    platform::File second = platform::sharedOpen(b, "rbS", platform::Share::DenyWrite, &errorNumber);
    if (!second.isOpen()) return fail(error, b + u" cannot be opened: " + openErrorText(errorNumber));
    // Two 64 KiB buffers, one per file, read in step.
    std::vector<char> left(1 << 16), right(1 << 16);
    for (;;) {
        const std::size_t got = first.read(left.data(), left.size());
        const std::size_t other = second.read(right.data(), right.size());
        if (first.error() != 0 || second.error() != 0) return fail(error, u"a file cannot be read");
        // Counts that differ mean the lengths differ, e.g. one file ended while the other still
        // gave bytes.
        if (got != other || !std::equal(left.begin(), left.begin() + got, right.begin())) {
            same = false;
            return true;
        }
        // Both reads gave nothing at once, so both files ended after equal content.
        if (got == 0) {
            same = true;
            return true;
        }
    }
}

bool removeTree(const std::u16string& path) {
    platform::EntryInfo info;
    // A name that cannot be looked up counts as already gone and as removed.
    if (platform::entryInfo(path, false, info) != 0) return true;  // gone already
    if (info.kind != platform::EntryKind::Folder) return platform::removeFile(path);
    std::vector<platform::FolderEntry> entries;
    platform::listFolder(path, entries);
    bool removed = true;
    for (const platform::FolderEntry& entry : entries) {
        // removeTree is called before the && test, so every child is tried even after one failed.
        removed = removeTree(path + u"/" + entry.name) && removed;
    }
    // The folder is removed last, after its content, and the result is false if anything inside
    // stayed.
    return platform::removeEmptyFolder(path) && removed;
}

bool nameTaken(const std::u16string& path) {
    platform::EntryInfo info;
    return platform::entryInfo(path, false, info) == 0;
}
