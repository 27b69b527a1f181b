// The security services on POSIX. The version reported is that of a current
// Windows (NT platform, 10.0), so the programs make no administrator test.
// The token is a snapshot of the process's groups in the Windows layout:
// each group as the SID S-1-22-2-<gid>, and the built-in Administrators
// group S-1-5-32-544 when the effective user is root or the process is in
// group "sudo", "wheel" or "admin".
#include "platform/security.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform {

OsVersion queryOsVersion() {
    OsVersion version;
    version.majorVersion = 10;
    version.minorVersion = 0;
    version.platformId = kVerPlatformWin32Nt;
    return version;
}

OsVersion queryOsVersionEx() { return queryOsVersion(); }

namespace {

// A SID in its binary form: revision 1, sub-authority count, a 48-bit
// identifier authority (big-endian), then the sub-authorities.
using Sid = std::vector<unsigned char>;

Sid makeSid(unsigned char authority, std::initializer_list<std::uint32_t> subAuthorities) {
    Sid sid = {1, static_cast<unsigned char>(subAuthorities.size()), 0, 0, 0, 0, 0, authority};
    for (std::uint32_t sub : subAuthorities) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&sub);
        sid.insert(sid.end(), bytes, bytes + sizeof sub);
    }
    return sid;
}

const Sid& administratorsSid() {
    static const Sid sid = makeSid(5, {32, 544});
    return sid;
}

struct Group {
    Sid sid;
    std::uint32_t attributes;
};

struct PosixToken {
    std::vector<Group> groups;
};

constexpr std::uint32_t kPresentGroup = kSeGroupMandatory | kSeGroupEnabledByDefault | kSeGroupEnabled;

bool isAdministrativeGroupName(const char* name) {
    return std::strcmp(name, "sudo") == 0 || std::strcmp(name, "wheel") == 0 ||
           std::strcmp(name, "admin") == 0;
}

bool groupHasAdministrativeName(gid_t gid) {
    std::vector<char> scratch(16384);
    for (;;) {
        struct group entry;
        struct group* found = nullptr;
        const int error = getgrgid_r(gid, &entry, scratch.data(), scratch.size(), &found);
        if (error == ERANGE && scratch.size() < (1u << 20)) {
            scratch.resize(scratch.size() * 2);
            continue;
        }
        return error == 0 && found != nullptr && isAdministrativeGroupName(found->gr_name);
    }
}

std::vector<gid_t> processGroups() {
    std::vector<gid_t> gids(1, getegid());
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> supplementary(static_cast<std::size_t>(count));
        const int got = getgroups(count, supplementary.data());
        for (int i = 0; i < got; ++i) {
            if (std::find(gids.begin(), gids.end(), supplementary[i]) == gids.end()) {
                gids.push_back(supplementary[i]);
            }
        }
    }
    return gids;
}

void snapshotGroups(PosixToken& token) {
    bool administrator = geteuid() == 0;
    for (gid_t gid : processGroups()) {
        token.groups.push_back({makeSid(22, {2, static_cast<std::uint32_t>(gid)}), kPresentGroup});
        if (!administrator && groupHasAdministrativeName(gid)) administrator = true;
    }
    if (administrator) token.groups.push_back({administratorsSid(), kPresentGroup});
}

std::size_t groupListSize(const PosixToken& token) {
    std::size_t size = kTokenGroupsFirstEntry + token.groups.size() * sizeof(SidAndAttributes);
    for (const Group& group : token.groups) size += group.sid.size();
    return size;
}

// Writes the group list as TOKEN_GROUPS: count, entries, then the SIDs the
// entries point at.
void writeGroupList(const PosixToken& token, unsigned char* buffer) {
    const auto count = static_cast<std::uint32_t>(token.groups.size());
    std::memcpy(buffer, &count, sizeof count);
    unsigned char* sids = buffer + kTokenGroupsFirstEntry + count * sizeof(SidAndAttributes);
    auto* entries = reinterpret_cast<SidAndAttributes*>(buffer + kTokenGroupsFirstEntry);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Sid& sid = token.groups[i].sid;
        std::memcpy(sids, sid.data(), sid.size());
        entries[i].sid = sids;
        entries[i].attributes = token.groups[i].attributes;
        sids += sid.size();
    }
}

class PosixTokenFunctions : public TokenFunctions {
public:
    bool load() override { return true; }

    bool openProcessToken(std::uint32_t, TokenHandle* token) override {
        auto* snapshot = new (std::nothrow) PosixToken;
        if (snapshot == nullptr) return false;
        snapshotGroups(*snapshot);
        *token = snapshot;
        return true;
    }

    bool getTokenInformation(TokenHandle handle, int infoClass, void* buffer,
                             std::uint32_t bufferSize, std::uint32_t* returnLength) override {
        if (handle == nullptr || infoClass != kTokenGroupsClass) return false;
        const PosixToken& token = *static_cast<const PosixToken*>(handle);
        const std::size_t needed = groupListSize(token);
        if (returnLength != nullptr) *returnLength = static_cast<std::uint32_t>(needed);
        if (needed > bufferSize || buffer == nullptr) return false;
        writeGroupList(token, static_cast<unsigned char*>(buffer));
        return true;
    }

    bool isWellKnownSid(const void* sid, int wellKnownSidType) override {
        if (sid == nullptr || wellKnownSidType != kWinBuiltinAdministratorsSid) return false;
        const Sid& wanted = administratorsSid();
        // The sub-authority count first: it tells how long `sid` is.
        const auto* bytes = static_cast<const unsigned char*>(sid);
        return bytes[1] == wanted[1] && std::memcmp(bytes, wanted.data(), wanted.size()) == 0;
    }

    void closeToken(TokenHandle token) override { delete static_cast<PosixToken*>(token); }
};

}  // namespace

TokenFunctions& systemTokenFunctions() {
    static PosixTokenFunctions functions;
    return functions;
}

}  // namespace platform
