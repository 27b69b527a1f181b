// Reading the real registry: a key of the test's own under HKLM, made and
// removed by the test with the system's calls (the programs never write the
// registry).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "updater/registry_string.h"

namespace {

// Created under HKEY_LOCAL_MACHINE with full access before each test and deleted after it, so
// every test starts from a key holding only the values it sets itself.
const wchar_t kKey[] = L"SOFTWARE\\TamblorPlatformTest";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        // The result is not checked; the tests add values but no subkeys to this key.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
    }
    // Stores the string with its terminating NUL, so the byte count is (length + 1) *
    // sizeof(wchar_t); for "0123456789" that is 11 * 2 = 22 bytes.
    void setString(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
};

TEST_F(RegistryTest, ReadsStringValuesOfAnyLength) {
    const std::wstring longValue(2000, L'x');
    setString(L"InstallLocation", L"C:\\Program Files (x86)\\Sample\\");
    setString(L"Long", longValue);
    setString(L"Expand", L"%WINDIR%\\x", REG_EXPAND_SZ);
    setString(L"Japanese", L"サンプル");

    platform::RegistryKey key;
    // The path is in lower case, yet it opens the key made in SetUp because registry key names are
    // matched without regard to case.
    ASSERT_EQ(platform::openLocalMachineKey(u"software\\tamblorplatformtest", key), platform::kRegSuccess);
    struct Case {
        const char16_t* name;
        std::u16string expected;
    };
    // Value names are matched without regard to case too, so "installlocation" finds
    // InstallLocation; the REG_EXPAND_SZ value comes back with %WINDIR% unexpanded.
    const Case cases[] = {
        {u"InstallLocation", u"C:\\Program Files (x86)\\Sample\\"},
        {u"installlocation", u"C:\\Program Files (x86)\\Sample\\"},
        {u"Long", std::u16string(2000, u'x')},
        {u"Expand", u"%WINDIR%\\x"},  // the type is not looked at
        {u"Japanese", u"サンプル"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        // A failing case prints the first unit of its name as a number, since the char16_t name
        // does not print directly.
        EXPECT_EQ(ReadRegistryString(key, c.name, out), 0) << static_cast<int>(c.name[0]);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(RegistryTest, MissingKeysAndValuesGiveTheSystemsCode) {
    platform::RegistryKey key;
    // Opening a key that does not exist gives the not-found code and leaves the RegistryKey
    // closed.
    EXPECT_EQ(platform::openLocalMachineKey(u"SOFTWARE\\NoSuchKeyOfOurs", key), platform::kRegNotFound);
    EXPECT_FALSE(key.isOpen());
    ASSERT_EQ(platform::openLocalMachineKey(u"SOFTWARE\\TamblorPlatformTest", key), platform::kRegSuccess);
    std::u16string out = u"untouched";
    // A missing value gives the same not-found code and leaves the output string as it was.
    EXPECT_EQ(ReadRegistryString(key, u"Missing", out), platform::kRegNotFound);
    EXPECT_EQ(out, u"untouched");
}

TEST_F(RegistryTest, ASmallBufferAsksForMoreData) {
    setString(L"Value", L"0123456789");
    platform::RegistryKey key;
    ASSERT_EQ(platform::openLocalMachineKey(u"SOFTWARE\\TamblorPlatformTest", key), platform::kRegSuccess);
    char buffer[4];
    std::uint32_t size = sizeof buffer;
    // A 4-byte buffer for the 22-byte value: queryValue reports more data and rewrites size with
    // the full byte count, terminating NUL included.
    EXPECT_EQ(platform::queryValue(key, u"Value", buffer, size), platform::kRegMoreData);
    EXPECT_EQ(size, 22u);
}

}  // namespace
