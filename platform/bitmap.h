// Pictures loaded from Windows bitmap files (".bmp").
#pragma once

#include <memory>
#include <string>

namespace platform {

// A loaded picture (an HBITMAP on Windows). Moves, never copies.
class Bitmap {
public:
    Bitmap();
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    bool isLoaded() const { return impl_ != nullptr; }
    // The picture's own size in pixels; 0 when nothing is loaded.
    int width() const;
    int height() const;

    struct Impl;
    explicit Bitmap(std::unique_ptr<Impl> impl);
    // The backend's own form of the picture; null when nothing is loaded.
    const Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// Loads the bitmap file at `path` ("\\" or "/" separators) in its own size,
// as LoadImageW with LR_LOADFROMFILE does. A missing file, or one that is
// not a well-formed bitmap (file header "BM", an info header of 40 bytes or
// a later version, one plane, 1/4/8/16/24/32 bits, palette and pixels inside
// the file), gives a Bitmap that is not loaded; nothing is reported.
Bitmap loadBitmapFile(const std::u16string& path);

}  // namespace platform
