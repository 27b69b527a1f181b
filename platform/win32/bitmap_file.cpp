// Pictures from bitmap files, loaded by the system in their own size.
#include "platform/bitmap.h"

#include <windows.h>

#include "platform/win32/bitmap_handle.h"
#include "platform/win32/wide_text.h"

namespace platform {

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&& other) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept = default;
Bitmap::Bitmap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A Bitmap without an Impl (default, moved from, or a failed load) reports 0 by 0.
int Bitmap::width() const { return impl_ ? impl_->width : 0; }
int Bitmap::height() const { return impl_ ? impl_->height : 0; }

Bitmap loadBitmapFile(const std::u16string& path) {
    // Sizes 0 and 0 with LR_LOADFROMFILE load the picture in the size the file gives; a null
    // result becomes an empty Bitmap.
    HANDLE image = LoadImageW(nullptr, win32::wide(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (image == nullptr) return Bitmap();
    auto impl = std::make_unique<Bitmap::Impl>();
    impl->handle = static_cast<HBITMAP>(image);
    BITMAP info{};
    // When GetObjectW fails the handle is still kept, and width and height keep the values the new
    // Impl started with.
    if (GetObjectW(impl->handle, sizeof info, &info) != 0) {
        impl->width = info.bmWidth;
        impl->height = info.bmHeight;
    }
    return Bitmap(std::move(impl));
}

}  // namespace platform
