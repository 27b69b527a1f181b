// Appending lines on POSIX: O_APPEND, one write(2) a line.
#include "platform/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_path.h"
#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"

namespace platform {

struct LineFile::Impl {
    int fd;
};

void LineFile::Close::operator()(Impl* impl) const {
    ::close(impl->fd);
    delete impl;
}

bool LineFile::open(const std::u16string& path, unsigned* error) {
    impl_.reset();
    const int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (error != nullptr) *error = posix::windowsErrorFromErrno(errno, kErrorPathNotFound);
        return false;
    }
    impl_.reset(new Impl{fd});
    if (error != nullptr) *error = 0;
    return true;
}

bool LineFile::appendLine(const std::u16string& line) {
    if (impl_ == nullptr) return false;
    const std::string text = toUtf8(line) + "\n";
    // A short write is unlikely on a regular file; the rest goes after it.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(impl_->fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
