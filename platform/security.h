// The system's version and the groups of the process's access token: what
// the administrator check needs. Values and record layouts are those of the
// Windows API, so that a Windows backend passes them through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Platform identifiers of the version record.
constexpr std::uint32_t kVerPlatformWin32s = 0;
constexpr std::uint32_t kVerPlatformWin32Windows = 1;  // the Windows 9x family
constexpr std::uint32_t kVerPlatformWin32Nt = 2;

// The fields of the system's version record that matter here.
struct OsVersion {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0;
};

// The basic version query (GetVersionExW with a zero-filled OSVERSIONINFOW
// of 276 bytes). When the system refuses, every field is 0.
OsVersion queryOsVersion();

// The extended version query (GetVersionExW with a zero-filled
// OSVERSIONINFOEXW of 284 bytes). When the system refuses, every field is 0.
OsVersion queryOsVersionEx();

// Token access and information classes, well-known SID types.
constexpr std::uint32_t kTokenRead = 0x20008;
constexpr int kTokenGroupsClass = 2;
constexpr int kWinBuiltinAdministratorsSid = 26;

// Group attribute bits of a token group entry.
constexpr std::uint32_t kSeGroupMandatory = 0x1;
constexpr std::uint32_t kSeGroupEnabledByDefault = 0x2;
constexpr std::uint32_t kSeGroupEnabled = 0x4;
constexpr std::uint32_t kSeGroupUseForDenyOnly = 0x10;

// Layout of a token's group list (TOKEN_GROUPS): a group count followed by
// that many entries; the SIDs the entries point at lie behind them in the
// same buffer.
struct SidAndAttributes {
    const void* sid;
    std::uint32_t attributes;
};
struct TokenGroupsHeader {
    std::uint32_t groupCount;
    SidAndAttributes groups[1];  // groupCount entries in truth
};

// Offset of the first group entry in a group list buffer.
constexpr std::size_t kTokenGroupsFirstEntry = offsetof(TokenGroupsHeader, groups);

using TokenHandle = void*;

// The token functions of the system's security library, which is loaded at
// run time (advapi32.dll on Windows) so that a system without them only
// fails the administrator test. Tests put a scripted implementation in.
class TokenFunctions {
public:
    virtual ~TokenFunctions() = default;

    // Loads the library and takes "OpenProcessToken", "GetTokenInformation"
    // and "IsWellKnownSid" from it; false when the library or any of the
    // three is missing. The library stays loaded until the process ends.
    // Only valid after a true result: the other operations.
    virtual bool load() = 0;

    // Opens the current process's token with `desiredAccess`; on success
    // `token` must be closed with closeToken.
    virtual bool openProcessToken(std::uint32_t desiredAccess, TokenHandle* token) = 0;

    // Copies token information of class `infoClass` into `buffer` of
    // `bufferSize` bytes; `returnLength` receives the size needed. False
    // (nothing usable in `buffer`) when the information needs more room.
    virtual bool getTokenInformation(TokenHandle token, int infoClass, void* buffer,
                                     std::uint32_t bufferSize, std::uint32_t* returnLength) = 0;

    // True when `sid` is the well-known SID of type `wellKnownSidType`.
    virtual bool isWellKnownSid(const void* sid, int wellKnownSidType) = 0;

    // Closes a token handle from openProcessToken.
    virtual void closeToken(TokenHandle token) = 0;
};

// The system's token functions (one process-wide instance).
TokenFunctions& systemTokenFunctions();

}  // namespace platform
