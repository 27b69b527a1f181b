// The system registry, read only, in the program's own view (a 32-bit
// program on 64-bit Windows sees the 32-bit view).
#include "platform/registry.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

// The Impl owns the key, so it is closed when the RegistryKey is destroyed, moved over or closed.
struct RegistryKey::Impl {
    HKEY key;
    ~Impl() { RegCloseKey(key); }
};

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&& other) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept = default;
RegistryKey::RegistryKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

void RegistryKey::close() { impl_.reset(); }

// On failure the system's code is returned and key is left as it was; on success key is replaced,
// closing any key it held.
long openLocalMachineKey(const std::u16string& subkey, RegistryKey& key) {
    HKEY handle = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, win32::wide(subkey), 0, KEY_READ, &handle);
    if (result != ERROR_SUCCESS) return result;
    key = RegistryKey(std::unique_ptr<RegistryKey::Impl>(new RegistryKey::Impl{handle}));
    return kRegSuccess;
}

// size is in bytes both ways: on success it becomes the bytes written, and on ERROR_MORE_DATA the
// size needed.
long queryValue(const RegistryKey& key, const std::u16string& name, void* data,
                std::uint32_t& size) {
    // A closed key answers kRegNotFound without calling the system.
    if (!key.isOpen()) return kRegNotFound;
    DWORD bytes = size;
    const LONG result = RegQueryValueExW(key.impl()->key, win32::wide(name), nullptr, nullptr,
                                         static_cast<BYTE*>(data), &bytes);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) size = bytes;
    return result;
}

}  // namespace platform
