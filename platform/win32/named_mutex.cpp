// Named mutexes of the system (CreateMutexW with initial ownership).
#include "platform/mutex.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

struct NamedMutex::Impl {
    HANDLE handle;
    ~Impl() { CloseHandle(handle); }
};

NamedMutex::NamedMutex() = default;
NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&& other) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept = default;
NamedMutex::NamedMutex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

void NamedMutex::close() { impl_.reset(); }

NamedMutex createNamedMutex(const std::u16string& name, unsigned* lastError) {
    HANDLE handle = CreateMutexW(nullptr, TRUE, win32::wide(name));
    // Read at once: nothing may call the system between the two.
    const DWORD error = GetLastError();
    if (lastError != nullptr) *lastError = error;
    if (handle == nullptr) return NamedMutex();
    return NamedMutex(std::unique_ptr<NamedMutex::Impl>(new NamedMutex::Impl{handle}));
}

}  // namespace platform
