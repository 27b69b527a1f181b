#include "updater/version_file.h"

#include <vector>

#include "platform/file.h"
#include "platform/file_replacement.h"
#include "sexpr/data_file.h"

bool ReadVersionFile(const std::u16string& path, std::u16string& out) {
    platform::File file = platform::sharedOpen(path, "rbS", platform::Share::DenyWrite);
    if (!file.isOpen()) return false;
    const long long size = file.size64();
    if (size <= 0 || size > kMaxVersionFileBytes) return false;
    ByteArray bytes(static_cast<std::size_t>(size));
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return false;
    out = bytesToWide(bytes);
    return true;
}

bool WriteVersionFile(const std::u16string& path, const std::u16string& text) {
    const std::string bytes = wideToAnsi(text);
    // Truncating the old file first would lose the installed version on a
    // failed write: the new file takes its place only once it is complete.
    platform::FileReplacement replacement;
    if (!replacement.open(path, "wbS")) return false;
    platform::File& file = replacement.file();
    return file.write(bytes.data(), bytes.size()) == bytes.size() && replacement.commit();
}
