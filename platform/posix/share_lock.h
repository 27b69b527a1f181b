// Windows share modes between every opener of a file, in this process and
// in others, on Linux open-file-description locks. Internal to the POSIX
// backend: sharedOpen and the file operations of the update run use it.
//
// Each opener marks what it does and what it forbids with shared locks on
// four bytes far beyond any real data (has read access, has write access,
// denies read, denies write). An open conflicts when an existing opener
// forbids our access or holds an access that we forbid. The check and the
// marking run under an exclusive flock() of the file, so that two openers
// cannot both pass the check; flock() is used for that guard because it
// works on descriptors open for reading only, where an exclusive byte lock
// would not.
#pragma once

#include <fcntl.h>

#include <string>

#include "platform/file.h"

namespace platform {

struct ShareRequest {
    bool readAccess = false;
    bool writeAccess = false;
    Share share = Share::DenyNone;
};

// Checks `request` against every other opener of the file behind `fd` and,
// when it fits, marks it on `fd`'s open file description, where it stays
// until the description is closed. `fd` must be open for reading (shared
// byte locks need that). Returns 0, EACCES for a sharing conflict, or the
// error of the lock calls.
int acquireShare(int fd, const ShareRequest& request);

// A descriptor of a file that carries share marks while it is held; closed
// by the destructor.
class ShareHold {
public:
    ShareHold() = default;
    ~ShareHold();
    ShareHold(const ShareHold&) = delete;
    ShareHold& operator=(const ShareHold&) = delete;

    // Opens `name` (UTF-8, native; below the directory descriptor `folder`
    // when it is relative) with `flags` (O_RDONLY or O_RDWR, and more); 0 or
    // the open's error number.
    int open(const std::string& name, int flags, int folder = AT_FDCWD);
    // Takes `request` on the open file: 0, EACCES for a sharing conflict,
    // or the error of the lock calls.
    int take(const ShareRequest& request) { return acquireShare(fd_, request); }
    int fd() const { return fd_; }
    // Gives the marks up (closes the descriptor).
    void close();

private:
    int fd_ = -1;
};

}  // namespace platform
