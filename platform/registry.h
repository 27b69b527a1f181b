// Read-only access to the system registry, shaped like the Windows calls
// RegOpenKeyExW / RegQueryValueExW / RegCloseKey so that a Windows backend
// passes straight through. Results are Windows error codes.
//
// The POSIX backend reads the registry file of a Wine prefix
// ($WINEPREFIX/system.reg, default ~/.wine): a 32-bit program's view, so in
// a 64-bit prefix HKLM\Software\... is looked up below
// Software\Wow6432Node. Nothing here ever writes the registry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/error_codes.h"

namespace platform {

// The registry calls give their codes as a signed long.
constexpr long kRegSuccess = kErrorSuccess;
constexpr long kRegNotFound = kErrorFileNotFound;
constexpr long kRegMoreData = kErrorMoreData;

// An open registry key. Closed by its destructor (RegCloseKey); moves,
// never copies.
class RegistryKey {
public:
    RegistryKey();
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool isOpen() const { return impl_ != nullptr; }
    // Closes now; the key is then like a default-constructed one.
    void close();

    struct Impl;
    explicit RegistryKey(std::unique_ptr<Impl> impl);
    const Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ, &key) in the view
// of a 32-bit program. Key names compare without regard to letter case.
// Returns kRegSuccess with `key` open, or an error code (kRegNotFound when
// the key, or the registry itself, is missing or unreadable) with `key`
// left closed.
long openLocalMachineKey(const std::u16string& subkey, RegistryKey& key);

// RegQueryValueExW(key, name, nullptr, nullptr, data, &size): the raw bytes
// of the value `name` ("" is the key's default value; names compare without
// regard to letter case). `size` is the capacity of `data` in bytes on
// entry. Results:
//   kRegSuccess   the bytes are in `data`, `size` = their count (string
//                 values include their terminating zero unit). With
//                 `data` null only `size` is set.
//   kRegMoreData  `data` too small; `size` = the bytes needed; the
//                 content of `data` is undefined.
//   kRegNotFound  no such value (or `key` is not open).
long queryValue(const RegistryKey& key, const std::u16string& name, void* data,
                std::uint32_t& size);

}  // namespace platform
