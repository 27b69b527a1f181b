// The installation lock as a named mutex made from the folder's full path,
// letter case folded, so that every name of one folder gives one lock.
#include "platform/folder_lock.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The folder's full path in capitals with "\\" and no trailing separator.
std::wstring canonicalFolder(const std::u16string& folder) {
    const std::u16string path = win32::backslashed(folder);
    wchar_t full[32768];
    const DWORD length = GetFullPathNameW(win32::wide(path), 32768, full, nullptr);
    std::wstring name = length > 0 && length < 32768 ? std::wstring(full, length)
                                                      : std::wstring(path.begin(), path.end());
    while (name.size() > 3 && name.back() == L'\\') name.pop_back();
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

// A mutex name may not hold "\\" and is limited in length: the path's
// FNV-1a hash stands for it.
std::wstring mutexName(const std::wstring& folder) {
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t unit : folder) {
        hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789abcdef"[hash & 0xF];
    digits[16] = L'\0';
    return std::wstring(L"Global\\tamblor-installation-") + digits;
}

}  // namespace

struct FolderLock::Impl {
    HANDLE mutex;
    ~Impl() {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
};

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;
FolderLock::FolderLock(FolderLock&& other) noexcept = default;
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept = default;
FolderLock::FolderLock(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

bool lockFolder(const std::u16string& folder, unsigned waitMilliseconds, FolderLock& lock) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName(canonicalFolder(folder)).c_str());
    if (mutex == nullptr) return false;
    const DWORD waited = WaitForSingleObject(mutex, waitMilliseconds);
    // An abandoned mutex: its holder died; the lock is ours now.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return false;
    }
    lock = FolderLock(std::unique_ptr<FolderLock::Impl>(new FolderLock::Impl{mutex}));
    return true;
}

}  // namespace platform
