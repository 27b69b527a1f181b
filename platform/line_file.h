// A file that text lines are appended to, for logs that scripts read: the
// updater's run log (-log=FILE).
#pragma once

#include <memory>
#include <string>

namespace platform {

// Closed by its destructor; moves, never copies.
class LineFile {
public:
    // Opens `path` for appending, creating a missing file; what it holds
    // already stays. False with the Windows error code in `error` when it
    // cannot be opened (a missing folder 3, a folder or no permission 5,
    // ...); an open file is closed first.
    bool open(const std::u16string& path, unsigned* error);
    bool isOpen() const { return impl_ != nullptr; }

    // Appends `line` as UTF-8 and the system's line end ("\n" on POSIX,
    // "\r\n" on Windows) in one write, so that lines of several writers do
    // not mix. False when the file is not open or the write fails.
    bool appendLine(const std::u16string& line);

    struct Impl;

private:
    // The backend's handle, closed by the backend.
    struct Close {
        void operator()(Impl* impl) const;
    };
    std::unique_ptr<Impl, Close> impl_;
};

}  // namespace platform
