#include "platform/posix/letter_case.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>

#include <cwctype>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/posix/utf8.h"

namespace platform::posix {
namespace {

// Upper case of every UTF-16 unit in the C.UTF-8 locale, whatever locale
// the program set: names compare as Wine compares them, unit by unit.
std::u16string folded(const std::string& name) {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u16string text = fromUtf8(name);
    for (char16_t& unit : text) {
        if (unit < 0x80) {
            if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 0x20);
        } else if (locale != static_cast<locale_t>(0) && (unit < 0xD800 || unit > 0xDFFF)) {
            unit = static_cast<char16_t>(towupper_l(unit, locale));
        }
    }
    return text;
}

// The names of one folder by their folded form; the first spelling wins.
using Listing = std::map<std::u16string, std::string>;

class Listings {
public:
    // The name on disk (or handed out before) for `name` in `folder`;
    // `name` itself, remembered, when there is none.
    std::string spelling(const std::string& folder, const std::string& name) {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = listings_.find(folder);
        if (found == listings_.end()) found = listings_.emplace(folder, read(folder)).first;
        return found->second.emplace(folded(name), name).first->second;
    }

private:
    static Listing read(const std::string& folder) {
        Listing listing;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return listing;
        while (const dirent* entry = readdir(dir)) listing.emplace(folded(entry->d_name), entry->d_name);
        closedir(dir);
        return listing;
    }

    std::mutex lock_;
    std::unordered_map<std::string, Listing> listings_;
};

Listings& listings() {
    static Listings* instance = new Listings;  // never freed: used until exit
    return *instance;
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string spellingIn(const std::string& folder, const std::string& name) {
    return listings().spelling(folder, name);
}

std::string resolveLetterCase(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || exists(path)) return path;
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end - 1);
    const std::string name = path.substr(slash + 1, end - slash - 1);
    if (name.empty() || name == "." || name == "..") return path;
    const std::string parent = resolveLetterCase(slash == 0 ? "/" : path.substr(0, slash));
    if (!exists(parent)) return parent + "/" + path.substr(slash + 1);
    const std::string joined = parent == "/" ? "/" : parent + "/";
    return joined + listings().spelling(parent, name) + path.substr(end);
}

}  // namespace platform::posix
