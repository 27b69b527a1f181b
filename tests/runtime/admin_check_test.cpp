/*
 * Tests the two steps of the administrator check: placing the running system in a generation class
 * from one or two version answers, and looking for the Administrators group in the process token.
 * The token side runs through a TokenFunctionLoader over ScriptedTokenFunctions, which lays out a
 * group list in memory the way the system query does and counts each load, open, query, SID test
 * and close, so the tests can check the order and number of calls as well as the answer. The last
 * two tests run the same checks on the system's own token functions.
 */
#include "runtime/admin_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::OsVersion;

// Only platform, major and minor are set; every other field of the OsVersion keeps its default.
OsVersion version(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor) {
    OsVersion v;
    v.platformId = platformId;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

constexpr std::uint32_t k9x = platform::kVerPlatformWin32Windows;
constexpr std::uint32_t kNt = platform::kVerPlatformWin32Nt;

TEST(OsGeneration, ClassTable) {
    struct Case {
        const char* name;
        OsVersion basic;
        OsVersion extended;
        bool asksAgain;
        OsGenerationClass expected;
    };
    // A default OsVersion: rows that do not ask again pass it as the unused second answer, and
    // "second refused" uses it as a second answer that says nothing.
    const OsVersion none;
    // Worked from the rows: on the 9x platform 4.0 is Windows 95 while 4.10 and 4.90 are 98/Me; on
    // NT a major below 4 is Other and 4.x is NT4 whatever the second answer holds; from major 5
    // the second answer alone decides (5.0 is 2000, 5.1 and 5.2 are XP, 6 and up Vista or later,
    // below 5 or nothing is Other); any other platform is Other.
    const Case cases[] = {
        {"Win32s", version(platform::kVerPlatformWin32s, 3, 10), none, false, OsOther},
        {"unknown platform", version(7, 10, 0), version(kNt, 10, 0), false, OsOther},
        {"Windows 95", version(k9x, 4, 0), none, false, OsWindows95},
        {"Windows 98", version(k9x, 4, 10), none, false, OsWindows98Me},
        {"Windows Me", version(k9x, 4, 90), none, false, OsWindows98Me},
        {"NT 3.51", version(kNt, 3, 51), none, false, OsOther},
        {"NT 2.0", version(kNt, 2, 0), none, false, OsOther},
        {"NT 0.0", version(kNt, 0, 0), none, false, OsOther},
        {"NT 4.0", version(kNt, 4, 0), none, false, OsWindowsNT4},
        {"NT 4.5", version(kNt, 4, 5), version(kNt, 6, 0), false, OsWindowsNT4},
        {"Windows 2000", version(kNt, 5, 0), version(kNt, 5, 0), true, OsWindows2000},
        {"Windows XP", version(kNt, 5, 1), version(kNt, 5, 1), true, OsWindowsXp},
        {"Server 2003", version(kNt, 5, 2), version(kNt, 5, 2), true, OsWindowsXp},
        {"Vista", version(kNt, 6, 0), version(kNt, 6, 0), true, OsVistaOrLater},
        {"Windows 10", version(kNt, 10, 0), version(kNt, 10, 0), true, OsVistaOrLater},
        // The second answer decides once the first says 5 or higher.
        {"second says 2000", version(kNt, 6, 2), version(kNt, 5, 0), true, OsWindows2000},
        {"second says XP", version(kNt, 5, 0), version(kNt, 5, 1), true, OsWindowsXp},
        {"second says Vista", version(kNt, 5, 1), version(kNt, 6, 1), true, OsVistaOrLater},
        {"second refused", version(kNt, 6, 0), none, true, OsOther},
        {"second says 4", version(kNt, 5, 0), version(kNt, 4, 0), true, OsOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // needsExtendedVersion looks only at the first answer; in this table it is true exactly
        // for NT with a major version of 5 or more.
        EXPECT_EQ(needsExtendedVersion(c.basic), c.asksAgain);
        EXPECT_EQ(classifyOsVersion(c.basic, c.extended), c.expected);
    }
}

TEST(OsGeneration, ThisSystemIsACurrentOne) {
    // Holds only on a machine running Vista or later.
    EXPECT_EQ(GetOsGenerationClass(), OsVistaOrLater);
}

// Scripted token functions: a group list whose "SIDs" are one byte each,
// 1 standing for the Administrators group.
class ScriptedTokenFunctions : public platform::TokenFunctions {
public:
    // Each switch decides whether its step succeeds; a failing step changes nothing but its
    // counter.
    bool loadSucceeds = true;
    bool openSucceeds = true;
    bool querySucceeds = true;
    std::vector<std::pair<unsigned char, std::uint32_t>> groups;  // SID byte, attributes

    // Counters that the tests compare; accessAsked and bufferSizeGiven keep the argument of the
    // latest call.
    int loadCalls = 0;
    int openCalls = 0;
    int closeCalls = 0;
    int queryCalls = 0;
    std::uint32_t accessAsked = 0;
    std::uint32_t bufferSizeGiven = 0;
    int sidTests = 0;

    bool load() override {
        ++loadCalls;
        return loadSucceeds;
    }
    // The handle given out is this object's own address, so the query and close can tell their own
    // token from any other.
    bool openProcessToken(std::uint32_t access, platform::TokenHandle* token) override {
        ++openCalls;
        accessAsked = access;
        if (!openSucceeds) return false;
        *token = this;
        return true;
    }
    // Only this object's token with the token-groups class succeeds, and a refused query returns
    // false before writing any length.
    bool getTokenInformation(platform::TokenHandle token, int infoClass, void* buffer,
                             std::uint32_t size, std::uint32_t* returnLength) override {
        ++queryCalls;
        bufferSizeGiven = size;
        if (token != this || infoClass != platform::kTokenGroupsClass || !querySucceeds) return false;
        // Layout: the group count as a uint32 at offset 0, the entries from
        // kTokenGroupsFirstEntry, then one byte per SID right after the last entry, each entry's
        // sid pointing at its byte; so N groups need kTokenGroupsFirstEntry + N *
        // sizeof(SidAndAttributes) + N bytes.
        const std::size_t entriesEnd =
            platform::kTokenGroupsFirstEntry + groups.size() * sizeof(platform::SidAndAttributes);
        const std::size_t needed = entriesEnd + groups.size();
        // The needed length is reported before the size check, so a caller with too small a buffer
        // still learns how much is wanted.
        if (returnLength != nullptr) *returnLength = static_cast<std::uint32_t>(needed);
        if (needed > size) return false;
        auto* bytes = static_cast<unsigned char*>(buffer);
        const auto count = static_cast<std::uint32_t>(groups.size());
        std::memcpy(bytes, &count, sizeof count);
        auto* entries = reinterpret_cast<platform::SidAndAttributes*>(bytes + platform::kTokenGroupsFirstEntry);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            bytes[entriesEnd + i] = groups[i].first;
            entries[i].sid = bytes + entriesEnd + i;
            entries[i].attributes = groups[i].second;
        }
        return true;
    }
    // Only a SID whose single byte is 1, tested as the built-in Administrators type, matches.
    bool isWellKnownSid(const void* sid, int type) override {
        ++sidTests;
        return type == platform::kWinBuiltinAdministratorsSid &&
               *static_cast<const unsigned char*>(sid) == 1;
    }
    // Only closes of the handle this object gave out are counted.
    void closeToken(platform::TokenHandle token) override {
        if (token == this) ++closeCalls;
    }
};

constexpr std::uint32_t kEnabled = platform::kSeGroupEnabled | platform::kSeGroupMandatory;

// Gives count entries with SID byte 2; adminLast makes the final one byte 1, so the walk must pass
// every other entry before it matches.
std::vector<std::pair<unsigned char, std::uint32_t>> groupsOfSize(std::size_t count, bool adminLast) {
    std::vector<std::pair<unsigned char, std::uint32_t>> groups(count, {2, kEnabled});
    if (adminLast) groups.back().first = 1;
    return groups;
}

// How many entries fit into the 972-byte group buffer with one-byte SIDs.
constexpr std::size_t kFittingGroups =
    (972 - platform::kTokenGroupsFirstEntry) / (sizeof(platform::SidAndAttributes) + 1);

TEST(TokenTest, Table) {
    struct Case {
        const char* name;
        bool load, open, query;
        std::vector<std::pair<unsigned char, std::uint32_t>> groups;
        bool expected;
        int expectedOpens;
        int expectedSidTests;
    };
    // The walk stops at the first Administrators match, so sidTests counts the entries up to and
    // including it; the group attributes are never looked at, as the disabled and deny-only rows
    // show. One group more than kFittingGroups needs more than 972 bytes, so the query fails and
    // no SID is tested.
    const Case cases[] = {
        {"load fails", false, true, true, {{1, kEnabled}}, false, 0, 0},
        {"open fails", true, false, true, {{1, kEnabled}}, false, 1, 0},
        {"query fails", true, true, false, {{1, kEnabled}}, false, 1, 0},
        {"list too large", true, true, true, groupsOfSize(kFittingGroups + 1, true), false, 1, 0},
        {"largest list that fits", true, true, true, groupsOfSize(kFittingGroups, true), true, 1,
         static_cast<int>(kFittingGroups)},
        {"no groups", true, true, true, {}, false, 1, 0},
        {"no admin group", true, true, true, {{2, kEnabled}, {3, kEnabled}}, false, 1, 2},
        {"admin first", true, true, true, {{1, kEnabled}, {2, kEnabled}}, true, 1, 1},
        {"admin at a later entry", true, true, true, {{2, kEnabled}, {3, kEnabled}, {1, kEnabled}},
         true, 1, 3},
        {"admin disabled still counts", true, true, true, {{2, kEnabled}, {1, 0}}, true, 1, 2},
        {"admin deny-only still counts", true, true, true,
         {{1, platform::kSeGroupUseForDenyOnly}}, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTokenFunctions functions;
        functions.loadSucceeds = c.load;
        functions.openSucceeds = c.open;
        functions.querySucceeds = c.query;
        functions.groups = c.groups;
        TokenFunctionLoader loader(functions);
        EXPECT_EQ(tokenHasAdministrators(loader), c.expected);
        EXPECT_EQ(functions.openCalls, c.expectedOpens);
        // Whenever the open succeeded the token is closed exactly once, also when the query fails
        // or the list is too large.
        EXPECT_EQ(functions.closeCalls, c.open ? c.expectedOpens : 0);
        EXPECT_EQ(functions.sidTests, c.expectedSidTests);
        if (c.expectedOpens > 0) {
            EXPECT_EQ(functions.accessAsked, platform::kTokenRead);
        }
        if (functions.queryCalls > 0) {
            // The last size given is still 972 bytes, so a list that overflows that buffer is not
            // read again with a larger one.
            EXPECT_EQ(functions.bufferSizeGiven, 972u);
        }
    }
}

// A failed load is kept: the underlying load runs once, later calls return false without retrying
// even after the script would let it succeed, and the check then answers false without opening a
// token.
TEST(TokenTest, FailedLoadIsFinal) {
    ScriptedTokenFunctions functions;
    functions.loadSucceeds = false;
    functions.groups = {{1, kEnabled}};
    TokenFunctionLoader loader(functions);
    EXPECT_FALSE(loader.load());
    functions.loadSucceeds = true;  // the library would be there by now
    EXPECT_FALSE(loader.load());
    EXPECT_FALSE(tokenHasAdministrators(loader));
    EXPECT_EQ(functions.loadCalls, 1);
    EXPECT_EQ(functions.openCalls, 0);
}

// A successful load is kept across checks, while each check opens and closes a token of its own.
TEST(TokenTest, SuccessfulLoadIsKept) {
    ScriptedTokenFunctions functions;
    functions.groups = {{1, kEnabled}};
    TokenFunctionLoader loader(functions);
    EXPECT_TRUE(tokenHasAdministrators(loader));
    EXPECT_TRUE(tokenHasAdministrators(loader));
    EXPECT_EQ(functions.loadCalls, 1);
    EXPECT_EQ(functions.openCalls, 2);
    EXPECT_EQ(functions.closeCalls, 2);
}

// The scripted groups hold no Administrators entry, so a check that ran would say false; a true
// answer with no load shows that OsOther, 95 and 98/Me skip the token test altogether.
TEST(TokenTest, ClassesOutsideTheNtRangePassWithoutATest) {
    struct Case {
        OsGenerationClass generation;
        bool tested;
    };
    const Case cases[] = {
        {OsOther, false},       {OsWindows95, false}, {OsWindows98Me, false}, {OsWindows2000, true},
        {OsWindowsNT4, true},   {OsWindowsXp, true},  {OsVistaOrLater, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.generation));
        ScriptedTokenFunctions functions;  // no admin group: a test would say false
        functions.groups = {{2, kEnabled}};
        TokenFunctionLoader loader(functions);
        EXPECT_EQ(isUserAdministratorFor(c.generation, loader), !c.tested);
        EXPECT_EQ(functions.loadCalls, c.tested ? 1 : 0);
    }
}

// Loading the system's functions twice succeeds twice; on a real token only agreement between two
// runs can be asserted.
TEST(SystemTokenFunctions, LoadIsStableAndTheTestRuns) {
    EXPECT_TRUE(LoadTokenFunctions());
    EXPECT_TRUE(LoadTokenFunctions());
    // The process's own groups: the answer depends on the user, but the
    // query and the group walk must work and agree with a second run.
    EXPECT_EQ(IsUserAdministrator(), IsUserAdministrator());
}

// Checks the layout the scripted functions copy against a real token: the count at offset 0, the
// entries at kTokenGroupsFirstEntry and every SID pointer inside the bytes the query says it
// needs.
TEST(SystemTokenFunctions, GroupListHasTheWindowsLayout) {
    platform::TokenFunctions& functions = platform::systemTokenFunctions();
    ASSERT_TRUE(functions.load());
    platform::TokenHandle token = nullptr;
    ASSERT_TRUE(functions.openProcessToken(platform::kTokenRead, &token));
    // Aligned for SidAndAttributes so the entries read from kTokenGroupsFirstEntry are properly
    // aligned.
    alignas(platform::SidAndAttributes) unsigned char buffer[4096] = {};
    std::uint32_t needed = 0;
    ASSERT_TRUE(functions.getTokenInformation(token, platform::kTokenGroupsClass, buffer,
                                              sizeof buffer, &needed));
    std::uint32_t count = 0;
    std::memcpy(&count, buffer, sizeof count);
    ASSERT_GE(count, 1u);
    const auto* entries =
        reinterpret_cast<const platform::SidAndAttributes*>(buffer + platform::kTokenGroupsFirstEntry);
    bool administrators = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* sid = static_cast<const unsigned char*>(entries[i].sid);
        ASSERT_GE(sid, buffer);
        ASSERT_LT(sid, buffer + needed);
        EXPECT_EQ(sid[0], 1);  // SID revision
        administrators = administrators ||
                         functions.isWellKnownSid(sid, platform::kWinBuiltinAdministratorsSid);
    }
    // Walking the entries by hand must reach the same answer as IsUserAdministrator.
    EXPECT_EQ(administrators, IsUserAdministrator());

    // One byte short of what it needs: the query fails and says how much.
    std::uint32_t neededAgain = 0;
    EXPECT_FALSE(functions.getTokenInformation(token, platform::kTokenGroupsClass, buffer,
                                               needed - 1, &neededAgain));
    EXPECT_EQ(neededAgain, needed);
    functions.closeToken(token);
}

}  // namespace
