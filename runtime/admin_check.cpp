/*
 * Decides whether the current user counts as an administrator. The system is classed from the
 * GetVersionExW records; for the Windows 2000 to Vista-or-later classes the process token's groups
 * are read and searched for the built-in Administrators SID, while every other class counts as
 * administrator without a check. The token functions are loaded once per process through one
 * shared TokenFunctionLoader, and AdministratorGatePasses lets Vista or later through without the
 * token test.
 */
#include "runtime/admin_check.h"

#include <cstring>

namespace {

// The group list buffer: room for a typical token, and nothing more. A
// larger list fails the query, and the user then counts as no administrator.
constexpr std::uint32_t kGroupBufferSize = 972;

// Closes the token on every path.
class TokenHolder {
public:
    // Holds a reference to the functions, which must outlive the holder.
    explicit TokenHolder(platform::TokenFunctions& functions) : functions_(functions) {}
    ~TokenHolder() {
        if (open_) functions_.closeToken(token_);
    }
    TokenHolder(const TokenHolder&) = delete;
    TokenHolder& operator=(const TokenHolder&) = delete;

    // open_ records success, so the destructor closes only a token that was really opened.
    bool open(std::uint32_t access) {
        open_ = functions_.openProcessToken(access, &token_);
        return open_;
    }
    platform::TokenHandle get() const { return token_; }

private:
    platform::TokenFunctions& functions_;
    platform::TokenHandle token_ = nullptr;
    bool open_ = false;
};

// The buffer starts with the group count, read by memcpy, and the entries start at
// kTokenGroupsFirstEntry; room is how many whole entries fit in the rest of the buffer.
bool anyGroupIsAdministrators(platform::TokenFunctions& functions, const unsigned char* groups) {
    std::uint32_t count;
    std::memcpy(&count, groups, sizeof count);
    const std::size_t room =
        (kGroupBufferSize - platform::kTokenGroupsFirstEntry) / sizeof(platform::SidAndAttributes);
    // A count beyond what the buffer can hold would be a broken answer.
    if (count > room) count = static_cast<std::uint32_t>(room);
    // Each entry's sid is passed to isWellKnownSid; the first match ends the search.
    const auto* entries = reinterpret_cast<const platform::SidAndAttributes*>(
        groups + platform::kTokenGroupsFirstEntry);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (functions.isWellKnownSid(entries[i].sid, platform::kWinBuiltinAdministratorsSid)) {
            return true;
        }
    }
    return false;
}

// Both LoadTokenFunctions and IsUserAdministrator use this one loader, so a load made by either
// serves the other.
TokenFunctionLoader& systemLoader() {
    // Process-wide and never reset, like the library it stands for.
    static TokenFunctionLoader loader(platform::systemTokenFunctions());
    return loader;
}

}  // namespace

// Only NT-family systems of major version 5 or above need the extended record; 9x and NT 4 are
// classed from the basic one.
bool needsExtendedVersion(const platform::OsVersion& basic) {
    return basic.platformId == platform::kVerPlatformWin32Nt && basic.majorVersion >= 5;
}

// Examples: Win32Windows with minor 0 gives OsWindows95, minor 10 gives OsWindows98Me; NT major 4
// gives OsWindowsNT4; NT 5 with extended 5.0 gives OsWindows2000, 5.1 gives OsWindowsXp; extended
// major 6 or more gives OsVistaOrLater; NT 5 with extended major 0 (a failed query) gives OsOther.
OsGenerationClass classifyOsVersion(const platform::OsVersion& basic,
                                    const platform::OsVersion& extended) {
    if (basic.platformId == platform::kVerPlatformWin32Windows) {
        return basic.minorVersion == 0 ? OsWindows95 : OsWindows98Me;
    }
    if (basic.platformId != platform::kVerPlatformWin32Nt) return OsOther;
    if (basic.majorVersion == 4) return OsWindowsNT4;
    if (basic.majorVersion < 5) return OsOther;
    if (extended.majorVersion == 5) {
        return extended.minorVersion == 0 ? OsWindows2000 : OsWindowsXp;
    }
    return extended.majorVersion >= 6 ? OsVistaOrLater : OsOther;
}

// The extended record is asked for only when the basic one calls for it; otherwise a default
// OsVersion stands in for the extended argument.
OsGenerationClass GetOsGenerationClass() {
    const platform::OsVersion basic = platform::queryOsVersion();
    if (!needsExtendedVersion(basic)) return classifyOsVersion(basic, platform::OsVersion());
    return classifyOsVersion(basic, platform::queryOsVersionEx());
}

// The first result is cached: later calls return it without calling load again, even when the
// first attempt failed.
bool TokenFunctionLoader::load() {
    if (attempted_) return loaded_;
    attempted_ = true;
    loaded_ = functions_.load();
    return loaded_;
}

// Any failure along the way, whether loading, opening the token or querying its groups, answers
// false.
bool tokenHasAdministrators(TokenFunctionLoader& loader) {
    if (!loader.load()) return false;
    platform::TokenFunctions& functions = loader.functions();
    TokenHolder token(functions);
    if (!token.open(platform::kTokenRead)) return false;

    // Pointer-aligned and zero-filled: the entries hold SID pointers.
    alignas(platform::SidAndAttributes) unsigned char groups[kGroupBufferSize] = {};
    std::uint32_t needed = 0;
    if (!functions.getTokenInformation(token.get(), platform::kTokenGroupsClass, groups,
                                       kGroupBufferSize, &needed)) {
        return false;
    }
    return anyGroupIsAdministrators(functions, groups);
}

// Relies on the enum order: classes below OsWindows2000 or above OsVistaOrLater, such as
// OsWindows98Me or OsOther, count as administrator without a token check.
bool isUserAdministratorFor(OsGenerationClass generation, TokenFunctionLoader& loader) {
    if (generation < OsWindows2000 || generation > OsVistaOrLater) return true;
    return tokenHasAdministrators(loader);
}

bool LoadTokenFunctions() { return systemLoader().load(); }

bool IsUserAdministrator() {
    return isUserAdministratorFor(GetOsGenerationClass(), systemLoader());
}

// Vista or later passes at once; other systems pass only when IsUserAdministrator says so.
bool AdministratorGatePasses() {
    return GetOsGenerationClass() == OsVistaOrLater || IsUserAdministrator();
}

// UTF-16 text, the form the platform layer takes; the "\n" splits it into two lines.
const char16_t kAdministratorRequiredMessage[] =
    u"セットアップを続行するには、Administator権限が必要です。\n終了します";
