// The registry of a Wine prefix, read from its system.reg. The file is read
// afresh at every open, and the key's values are copied into the key object,
// so a key sees one consistent state of the file.
#include "platform/registry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"
#include "platform/posix/wine_registry_file.h"

namespace platform {

struct RegistryKey::Impl {
    std::vector<wine::RegistryValue> values;
};

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&& other) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept = default;
RegistryKey::RegistryKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

void RegistryKey::close() { impl_.reset(); }

namespace {

// A real system.reg is a few MiB; anything far beyond is not one.
constexpr off_t kMaxRegistryFileBytes = 256 * 1024 * 1024;

std::string registryFilePath() { return winePrefix() + "/system.reg"; }

bool readWholeFile(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size <= kMaxRegistryFileBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);  // a file that shrank meanwhile is read as it is
    }
    ::close(fd);
    return ok;
}

bool sameNameNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x -= 32;
        if (y >= u'a' && y <= u'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

long openLocalMachineKey(const std::u16string& subkey, RegistryKey& key) {
    key.close();
    std::string text;
    if (!readWholeFile(registryFilePath(), text)) return kRegNotFound;
    std::u16string path = wine::declaresWin64(text) ? wine::wow64Path(subkey) : subkey;
    auto impl = std::make_unique<RegistryKey::Impl>();
    if (!wine::findKey(text, path, impl->values)) return kRegNotFound;
    key = RegistryKey(std::move(impl));
    return kRegSuccess;
}

long queryValue(const RegistryKey& key, const std::u16string& name, void* data,
                std::uint32_t& size) {
    if (key.impl() == nullptr) return kRegNotFound;
    for (const wine::RegistryValue& value : key.impl()->values) {
        if (!sameNameNoCase(value.name, name)) continue;
        std::uint32_t needed = static_cast<std::uint32_t>(value.data.size());
        bool fits = size >= needed;
        size = needed;
        if (data == nullptr) return kRegSuccess;
        if (!fits) return kRegMoreData;
        if (needed != 0) std::memcpy(data, value.data.data(), needed);
        return kRegSuccess;
    }
    return kRegNotFound;
}

}  // namespace platform
