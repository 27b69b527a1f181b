// Appending lines on Windows: FILE_APPEND_DATA, one WriteFile a line.
#include "platform/line_file.h"

#include <windows.h>

#include "platform/win32/utf8_bytes.h"
#include "platform/win32/wide_text.h"

namespace platform {

struct LineFile::Impl {
    HANDLE handle;
};

void LineFile::Close::operator()(Impl* impl) const {
    CloseHandle(impl->handle);
    delete impl;
}

bool LineFile::open(const std::u16string& path, unsigned* error) {
    impl_.reset();
    // Others may read the log while it grows, and append to it as well.
    HANDLE file = CreateFileW(win32::wide(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error != nullptr) *error = GetLastError();
        return false;
    }
    impl_.reset(new Impl{file});
    if (error != nullptr) *error = 0;
    return true;
}

bool LineFile::appendLine(const std::u16string& line) {
    if (impl_ == nullptr) return false;
    const std::string bytes = win32::utf8Bytes(line) + "\r\n";
    DWORD written = 0;
    return WriteFile(impl_->handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace platform
