/*
 * Takes an exclusive flock on a folder, retrying every 50 ms until the wait runs out. The lock
 * lasts as long as the FolderLock that owns the descriptor.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/posix/native_path.h"

namespace platform {

struct FolderLock::Impl {
    int fd;
    ~Impl() { ::close(fd); }  // closing gives the lock up
};

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;
FolderLock::FolderLock(FolderLock&& other) noexcept = default;
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept = default;
FolderLock::FolderLock(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

bool lockFolder(const std::u16string& folder, unsigned waitMilliseconds, FolderLock& lock) {
    const int fd = ::open(nativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // The descriptor is owned from here, so every early return below closes it.
    std::unique_ptr<FolderLock::Impl> impl(new FolderLock::Impl{fd});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    // With a wait of 0 the deadline is already reached, so one refused try returns false.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a held lock or an interrupted call is retried; any other error ends the attempt.
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    lock = FolderLock(std::move(impl));
    return true;
}

}  // namespace platform
