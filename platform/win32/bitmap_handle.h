// What a loaded picture is on Windows; the launcher's window paints it.
// Internal to this backend.
#pragma once

#include <windows.h>

#include "platform/bitmap.h"

namespace platform {

struct Bitmap::Impl {
    HBITMAP handle = nullptr;
    int width = 0;
    int height = 0;
    ~Impl() {
        if (handle != nullptr) DeleteObject(handle);
    }
};

}  // namespace platform
