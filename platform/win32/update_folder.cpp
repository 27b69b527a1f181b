/*
 * Opens a Folder by checking that the path, with its slashes turned into backslashes, names an
 * existing directory, and then keeps that path in the Impl.
 */
#include "platform/win32/update_folder.h"

#include <windows.h>

#include <utility>

#include "platform/win32/wide_text.h"

namespace platform {

Folder::Folder() = default;
Folder::~Folder() = default;
Folder::Folder(Folder&& other) noexcept = default;
Folder& Folder::operator=(Folder&& other) noexcept = default;

// impl_ is cleared first, so a failed open leaves the folder closed rather than pointing at an
// earlier path.
bool Folder::open(const std::u16string& path) {
    impl_.reset();
    std::u16string backslashed = win32::backslashed(path);
    const DWORD attributes = GetFileAttributesW(win32::wide(backslashed));
    // A missing path and a path naming a file both fail here.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    impl_ = std::make_unique<Impl>();
    impl_->path = std::move(backslashed);
    return true;
}

}  // namespace platform
