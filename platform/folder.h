// Folders and what is in them, for tools that walk, make and remove trees.
// Shaped like the Windows calls named, and giving Windows error codes, so
// that a Windows backend passes them straight through.
//
// Paths may use "/" or "\\" as separator, as in file_ops.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class EntryKind {
    File,
    Folder,
    Link,   // a symbolic link (a reparse point on Windows), not followed
    Other,  // devices, pipes, sockets
};

struct EntryInfo {
    EntryKind kind = EntryKind::Other;
    std::uint64_t size = 0;           // bytes, for files
    std::int64_t lastWriteSeconds = 0;  // seconds since 1970-01-01 UTC, rounded down
    bool readOnly = false;            // the read-only attribute (file_ops.h)
};

struct FolderEntry {
    std::u16string name;  // the entry's own name, no folder
    EntryInfo info;
};

// GetFileAttributesExW: what `path` is. With `followLinks` a link counts as
// what it leads to (GetFileAttributesExW on the target); without it, as
// a Link. Returns 0, or a Windows code: 2 missing, 3 a folder on the way
// missing, 5 no access, 1921 a link that leads nowhere.
unsigned entryInfo(const std::u16string& path, bool followLinks, EntryInfo& info);

// FindFirstFileW/FindNextFileW: the entries of the folder `path` except
// "." and "..", in no particular order, links not followed. Returns 0, or
// 2/3 missing, 5 no access, 267 not a folder; `entries` is then empty.
unsigned listFolder(const std::u16string& path, std::vector<FolderEntry>& entries);

// GetFullPathNameW: `path` made absolute against the working folder, "."
// and ".." parts and doubled separators removed by the text alone (links
// are not resolved), "/" as separator. Empty when the working folder is
// unknown.
std::u16string fullPath(const std::u16string& path);

// GetFinalPathNameByHandleW: the absolute path of the existing `path` with
// every link resolved, "/" as separator. False when it does not exist or a
// link on the way leads nowhere.
bool resolvedPath(const std::u16string& path, std::u16string& resolved);

// CreateDirectoryW: makes the one folder `path`; its parent must exist.
// Returns 0, or 183 when something of that name exists, 3 when the parent
// is missing, 5 no access, ...
unsigned createFolder(const std::u16string& path);

// RemoveDirectoryW: removes the empty folder `path`. False when it is
// missing, not empty, not a folder or may not be removed.
bool removeEmptyFolder(const std::u16string& path);

// MoveFileExW without MOVEFILE_REPLACE_EXISTING: renames the file or
// folder `source` to `target` in one step on one file system. Returns 0,
// or 183 when `target` exists (nothing is replaced, also no empty folder),
// 17 (ERROR_NOT_SAME_DEVICE) across file systems, 5 no access, ...
unsigned moveWithoutReplace(const std::u16string& source, const std::u16string& target);

}  // namespace platform
