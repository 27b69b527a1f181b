// One updater at a time per installation: a lock that every run of ours
// takes on the installation folder before it reads what it will rewrite.
#pragma once

#include <memory>
#include <string>

namespace platform {

// A held lock; released by its destructor, and by the system when the
// process ends, however it ends. Moves, never copies.
class FolderLock {
public:
    FolderLock();
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isHeld() const { return impl_ != nullptr; }

    struct Impl;
    explicit FolderLock(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// Takes the lock of the folder `folder`, waiting up to `waitMilliseconds`
// while another process holds it. The lock is the same whatever letter
// case or separators name the folder. False (`lock` left empty) when the
// holder did not let go in time, or the folder cannot be locked at all.
// POSIX: an exclusive flock() on the folder itself, so that it holds for
// every user and leaves nothing behind; Windows: a named mutex made from
// the folder's full path.
bool lockFolder(const std::u16string& folder, unsigned waitMilliseconds, FolderLock& lock);

}  // namespace platform
