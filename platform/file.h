// Shared file open in the manner of the C run time's _wfsopen: a mode string
// and a sharing flag. Every opener of a file in this system goes through
// here, so the sharing rules hold between all of them, also across processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Who else may open the file while this handle is open.
enum class Share {
    DenyNone,       // others may read and write
    DenyWrite,      // others may read, nobody may write
    DenyReadWrite,  // nobody else may open the file at all
};

// An open file. Closed by its destructor; moves, never copies.
//
// Modes: "rbS", "rtS" (read an existing file), "wbS", "wtS" (create or
// truncate, then write). "b" passes bytes unchanged. "t" is text mode:
// reading turns CR LF into LF and stops for good at a byte 0x1A; writing
// turns every LF into CR LF. "S" (sequential access) is only a hint.
// Writing a file opened for reading, or reading one opened for writing,
// fails with EBADF.
class File {
public:
    File();
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return impl_ != nullptr; }

    // Reads up to `count` bytes; returns how many were delivered (after
    // text translation in text mode). Fewer than asked means end of file
    // or an error; error() tells which.
    std::size_t read(void* buffer, std::size_t count);

    // Like fgets: reads at most count - 1 bytes, stopping after the first
    // LF, and stores a terminating NUL. Returns false at end of input or on
    // an error, with nothing read.
    bool readLine(char* buffer, std::size_t count);

    // Writes all `count` bytes (LF as CR LF in text mode); returns how many
    // bytes of the caller's block were written. The bytes have reached the
    // system when it returns (no buffering between calls), so a short count
    // is the only report of a write error; close() finds none later.
    std::size_t write(const void* data, std::size_t count);

    // Size of the open file in bytes, or -1 when it cannot be had.
    std::int64_t size64() const;

    // Pushes written data to the disk (fsync); false on failure.
    bool flushToDisk();

    // Closes now; false when the close reported an error (e.g. a deferred
    // write error). A closed File is like a default-constructed one.
    bool close();

    // The C library's error number of the last failed operation, 0 if none.
    int error() const;

    struct Impl;
    explicit File(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// Opens `path` with `mode` and `share`. On failure the result is not open
// and `errorNumber` (when given) receives the C library's error number;
// a sharing conflict gives EACCES, as _wfsopen does. A write mode refused
// for any reason leaves an existing file's content untouched. Further
// failures: a mode other than the four above gives EINVAL, a folder
// EISDIR, and a write mode on a read-only file (POSIX: owner write bit
// clear) EACCES even for an administrator or root. `errorNumber` is 0 on
// success.
//
// POSIX: the sharing holds between all users of sharedOpen and of the file
// operations (file_ops.h), in every process; other programs are not kept
// out. Write modes need read permission as well.
File sharedOpen(const std::u16string& path, const char* mode, Share share,
                int* errorNumber = nullptr);

}  // namespace platform
