// The version queries and the token functions of advapi32.dll, which is
// loaded at run time: a system without them only fails the token test.
#include "platform/security.h"

#include <windows.h>

namespace platform {
namespace {

// GetVersionExW into a zero-filled record of the given kind.
template <class Record>
OsVersion askVersion() {
    // The size field tells the system which record form is being filled, basic or extended.
    Record record{};
    record.dwOSVersionInfoSize = sizeof record;
    OsVersion version;
    // On failure the default OsVersion comes back unchanged.
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record))) return version;
    version.majorVersion = record.dwMajorVersion;
    version.minorVersion = record.dwMinorVersion;
    version.buildNumber = record.dwBuildNumber;
    version.platformId = record.dwPlatformId;
    return version;
}

static_assert(sizeof(OSVERSIONINFOW) == 276 && sizeof(OSVERSIONINFOEXW) == 284,
              "the version records have the sizes the system expects");

using OpenProcessTokenFunction = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using GetTokenInformationFunction = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD,
                                                 PDWORD);
using IsWellKnownSidFunction = BOOL(WINAPI*)(PSID, WELL_KNOWN_SID_TYPE);

// The cast goes through void* to turn GetProcAddress's result into the given pointer type.
template <class Function>
Function entryPoint(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Calls advapi32 through pointers found by load(); the other methods need a load that returned
// true first.
class AdvapiTokenFunctions final : public TokenFunctions {
public:
    // True only when all three entry points are found.
    bool load() override {
        // The library stays loaded until the process ends.
        HMODULE library = LoadLibraryW(L"advapi32.dll");
        if (library == nullptr) return false;
        openProcessToken_ = entryPoint<OpenProcessTokenFunction>(library, "OpenProcessToken");
        getTokenInformation_ =
            entryPoint<GetTokenInformationFunction>(library, "GetTokenInformation");
        isWellKnownSid_ = entryPoint<IsWellKnownSidFunction>(library, "IsWellKnownSid");
        return openProcessToken_ != nullptr && getTokenInformation_ != nullptr &&
               isWellKnownSid_ != nullptr;
    }

    bool openProcessToken(std::uint32_t desiredAccess, TokenHandle* token) override {
        HANDLE handle = nullptr;
        // *token is written only on success.
        if (!openProcessToken_(GetCurrentProcess(), desiredAccess, &handle)) return false;
        *token = handle;
        return true;
    }

    bool getTokenInformation(TokenHandle token, int infoClass, void* buffer,
                             std::uint32_t bufferSize, std::uint32_t* returnLength) override {
        // needed is passed back even on failure, so a caller can learn the size a too-small buffer
        // lacked.
        DWORD needed = 0;
        const BOOL ok = getTokenInformation_(
            token, static_cast<TOKEN_INFORMATION_CLASS>(infoClass), buffer, bufferSize, &needed);
        if (returnLength != nullptr) *returnLength = needed;
        return ok != FALSE;
    }

    bool isWellKnownSid(const void* sid, int wellKnownSidType) override {
        // The system call takes a non-const SID pointer.
        return isWellKnownSid_(const_cast<void*>(sid),
                               static_cast<WELL_KNOWN_SID_TYPE>(wellKnownSidType)) != FALSE;
    }

    void closeToken(TokenHandle token) override { CloseHandle(token); }

private:
    OpenProcessTokenFunction openProcessToken_ = nullptr;
    GetTokenInformationFunction getTokenInformation_ = nullptr;
    IsWellKnownSidFunction isWellKnownSid_ = nullptr;
};

}  // namespace

// The basic record; the extended one adds fields the NT family needs.
OsVersion queryOsVersion() { return askVersion<OSVERSIONINFOW>(); }

OsVersion queryOsVersionEx() { return askVersion<OSVERSIONINFOEXW>(); }

// One instance for the whole process, so entry points loaded by one caller serve all.
TokenFunctions& systemTokenFunctions() {
    static AdvapiTokenFunctions functions;
    return functions;
}

}  // namespace platform
