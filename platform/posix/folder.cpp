/*
 * Opens a folder once as an O_PATH directory descriptor, which Impl owns and closes when
 * destroyed. nativeName turns a name below such a folder into the UTF-8, forward-slash form the
 * system takes.
 */
#include "platform/posix/folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/posix/native_path.h"
#include "platform/posix/utf8.h"

namespace platform {

Folder::Impl::~Impl() {
    if (fd >= 0) ::close(fd);
}

Folder::Folder() = default;
Folder::~Folder() = default;
Folder::Folder(Folder&& other) noexcept = default;
Folder& Folder::operator=(Folder&& other) noexcept = default;

bool Folder::open(const std::u16string& path) {
    // Any folder opened before is dropped first, so a failed open leaves the object empty.
    impl_.reset();
    const int fd = ::open(nativePath(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    impl_ = std::make_unique<Impl>();
    impl_->fd = fd;
    return true;
}

std::string nativeName(const std::u16string& name) {
    std::u16string slashed = name;
    for (char16_t& unit : slashed) {
        if (unit == u'\\') unit = u'/';
    }
    return toUtf8(slashed);
}

}  // namespace platform
