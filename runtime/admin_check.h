// The administrator gate shared by both programs: which generation of
// Windows runs, and whether the process's token holds the built-in
// Administrators group. Neither operation shows anything to the user.
#pragma once

#include "platform/security.h"

// Operating-system generation classes. The numbers are not in version order
// (3 is Windows 2000, 4 is NT 4.0); 3 to 6 are exactly the NT-family
// systems recognised.
enum OsGenerationClass {
    OsOther = 0,         // another platform, or NT older than 4.0
    OsWindows95 = 1,     // 9x platform, minor version 0
    OsWindows98Me = 2,   // 9x platform, any other minor version
    OsWindows2000 = 3,   // NT 5.0
    OsWindowsNT4 = 4,    // NT 4.x
    OsWindowsXp = 5,     // NT 5.x, x > 0
    OsVistaOrLater = 6,  // NT 6.0 and later
};

// True when `basic` (the basic version query's answer) leaves the class to
// the extended query: NT platform with major version 5 or higher.
bool needsExtendedVersion(const platform::OsVersion& basic);

// The class for the answers of the two version queries. `extended` is only
// looked at when needsExtendedVersion(basic); then it alone decides.
OsGenerationClass classifyOsVersion(const platform::OsVersion& basic,
                                    const platform::OsVersion& extended);

// Asks the system (the extended query only when needed) and classifies;
// nothing is cached.
OsGenerationClass GetOsGenerationClass();

// Loads a set of token functions once: the first call's outcome, success or
// failure, is the answer of every later call on the same loader.
class TokenFunctionLoader {
public:
    explicit TokenFunctionLoader(platform::TokenFunctions& functions) : functions_(functions) {}

    // True when the token functions are available.
    bool load();

    platform::TokenFunctions& functions() { return functions_; }

private:
    platform::TokenFunctions& functions_;
    bool attempted_ = false;
    bool loaded_ = false;
};

// The token test: true when a group of the process token is the built-in
// Administrators group, whatever its attributes (disabled or deny-only
// entries count). False when the functions cannot be loaded, the token
// cannot be opened or its group list (SIDs included) needs more than 972
// bytes.
bool tokenHasAdministrators(TokenFunctionLoader& loader);

// The whole check for a given class: classes outside 3..6 (Windows 9x, old
// NT, other platforms) pass without a test; the others run the token test.
bool isUserAdministratorFor(OsGenerationClass generation, TokenFunctionLoader& loader);

// LoadTokenFunctions on the system's token functions; a failed load is final
// for the process.
bool LoadTokenFunctions();

// isUserAdministratorFor(GetOsGenerationClass()) on the system's token
// functions.
bool IsUserAdministrator();

// The gate both programs pass at start-up: from Windows Vista on no test is
// made (the updater's manifest has the system elevate it), before that the
// user must be in the Administrators group.
bool AdministratorGatePasses();

// What both programs tell a user refused by the gate.
extern const char16_t kAdministratorRequiredMessage[];
