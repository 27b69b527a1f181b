// File and folder operations of the update run and of saving a data file
// safely. Each stands for a Windows call and gives its kind of result, so
// that a Windows backend passes them straight through.
//
// Paths may use "/" or "\\" as separator. Every operation respects the
// sharing of files opened through sharedOpen (file.h), in any process.
// "Read-only" is the Windows attribute; on POSIX a file is read-only when
// its owner write bit is clear, and that refuses writing even for root.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/error_codes.h"

namespace platform {

// SHCreateDirectoryExW without a window: creates the folder `path` and every
// missing folder above it. Returns kErrorSuccess when it created the folder,
// kErrorAlreadyExists when the folder existed already, otherwise a Windows
// error code; folders made before a failure stay. Codes:
//   3   ERROR_PATH_NOT_FOUND        a part of the path vanished or cannot be
//                                   resolved
//   5   ERROR_ACCESS_DENIED         no permission, read-only file system
//   80  ERROR_FILE_EXISTS           a file (not a folder) has the name itself
//   112 ERROR_DISK_FULL             no space or quota left
//   161 ERROR_BAD_PATHNAME          empty or relative path
//   206 ERROR_FILENAME_EXCED_RANGE  the path or a name is too long
//   267 ERROR_DIRECTORY             a file stands where a parent folder
//                                   should be
//   1921 ERROR_CANT_RESOLVE_FILENAME too many symbolic links
//   31  ERROR_GEN_FAILURE           anything else
unsigned createDirectoryWithParents(const std::u16string& path);

// CopyFileW(source, destination, FALSE): the destination (new or
// overwritten) gets the source's content, permission bits (so also its
// read-only state) and last-write time. Fails, leaving any existing
// destination as it was, when the source is missing (2), a folder or not a
// plain file (a device, a FIFO: 5) or held by an opener that denies reading
// or is writing it (32); when the destination's folder is missing (3);
// when the destination is a folder, read-only or not writable by the
// caller (5) or held by an opener that denies writing (32); or when the
// copy cannot be completed (112 disk full, 5, 31 ...). The data goes to a
// new file beside the destination, which replaces the destination in one
// step only once it is complete; a failed copy, or a process killed during
// it, leaves no cut file under the destination's name. Nothing is flushed
// to the disk. On failure `error` (when given) receives the Windows error
// code, on success 0.
bool copyFileOverwrite(const std::u16string& source, const std::u16string& destination,
                       unsigned* error = nullptr);

// A folder opened once for the update run's copies out of it or into it,
// so that each copy resolves only the file's own name below it (a
// directory descriptor on POSIX; the folder's path on Windows). Closed by
// its destructor; moves, never copies.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens the existing folder `path` ("/" or "\\" between its parts),
    // closing the one held before; false when it cannot be opened.
    bool open(const std::u16string& path);
    bool isOpen() const { return impl_ != nullptr; }

    struct Impl;
    const Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// The update run's three steps for one file at once: copyFileOverwrite
// from `sourceName` in `sourceFolder` to `destinationName` in
// `destinationFolder` (the same checks, results and codes; both folders
// open), then what setFileAttributesNormal and setFileTimes(fileTime) do
// to the copy, whose results the run does not look at. The copy gets its
// attributes and times before it replaces the destination, where no opener
// can come between, so those two steps need no checks of their own.
// `progress` (when given) is called after each piece of the data with the
// bytes copied so far and the source's size, for showing a long copy; a
// backend whose window shows the copy file by file never calls it (Win32).
using CopyProgress = std::function<void(std::uint64_t copied, std::uint64_t total)>;
bool copyFileForUpdate(const Folder& sourceFolder, const std::u16string& sourceName,
                       const Folder& destinationFolder, const std::u16string& destinationName,
                       std::uint64_t fileTime, unsigned* error = nullptr,
                       const CopyProgress& progress = {});

// SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL): clears read-only. POSIX
// has no hidden, system or archive attribute to clear. False when the file
// does not exist or its mode cannot be changed.
bool setFileAttributesNormal(const std::u16string& path);

// Sets the last-access and last-write time of the existing file `path` to
// `fileTime`, a Windows FILETIME (100 ns units since 1601-01-01 UTC), to
// the full precision the file system keeps; times before 1970 work. Like
// CreateFileW(GENERIC_WRITE, no sharing) + SetFileTime: false when the file
// is missing, a folder, read-only, or open by anyone through sharedOpen.
// A fileTime of 0 changes nothing (SetFileTime's "leave as it is") and
// succeeds; one beyond 2^63 - 1 is invalid (false).
// POSIX cannot set a file's creation (birth) time: it stays as it is.
bool setFileTimes(const std::u16string& path, std::uint64_t fileTime);

// DeleteFileW: removes the file `path`, also a read-only one. False when it
// does not exist, is a folder, or is held open by anyone through sharedOpen.
bool removeFile(const std::u16string& path);

// A name in the folder of `path` that no file has at the moment of the
// call: `path` + ".tmp" + the process id + "." + a counter. For temporary
// files that later replace `path`; the caller creates the file itself and
// must expect that another process may take the name first.
std::u16string uniqueSiblingName(const std::u16string& path);

// Removes, in the folder `folder` only, the files that a killed run of
// ours left with a temporary name (".tamblor-<pid>-<n>.tmp"); nothing else
// is ever removed. Call it only while no other run works on the folder.
// True when none is left (also when the folder does not exist).
bool removeStaleTemporaries(const std::u16string& folder);

// Pushes every written file of the file system that holds `path` to the
// disk (Linux: syncfs). Windows flushes each copy before it takes its place
// and the volume's buffers here where the system can. False when the
// system reports a failure.
bool flushFileSystem(const std::u16string& path);

}  // namespace platform
