/*
 * Opens a folder once as an O_PATH directory descriptor and keeps it, with its native path, in a
 * heap-allocated Impl. Folder owns Impl, moves transfer it, and Impl's destructor closes the
 * descriptor. nativeName turns a name into the spelling to use below that folder.
 */
#include "platform/posix/update_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/posix/letter_case.h"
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
    // Reset first, so that a failed open leaves the Folder closed instead of still holding the
    // previous folder.
    impl_.reset();
    std::string native = nativePath(path);
    const int fd = ::open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    impl_ = std::make_unique<Impl>();
    impl_->fd = fd;
    impl_->path = std::move(native);
    return true;
}

std::string nativeName(const Folder& folder, const std::u16string& name) {
    std::u16string slashed = name;
    for (char16_t& unit : slashed) {
        if (unit == u'\\') unit = u'/';
    }
    const std::string native = toUtf8(slashed);
    // A name with a separator, such as "Sub\\a.txt" (now "Sub/a.txt"), is used as given. Only a
    // single name is matched against the folder's entries.
    if (native.find('/') != std::string::npos) return native;
    // impl() is used without a check, so the folder must have been opened successfully.
    return posix::spellingIn(folder.impl()->path, native);
}

}  // namespace platform
