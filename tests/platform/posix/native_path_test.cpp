/*
 * Tests how Windows paths become POSIX paths. It checks that the Wine prefix comes from WINEPREFIX
 * or falls back to HOME, that nativePath translates drive letters and separators, and that
 * sharedOpen reaches a file through a fake prefix's dosdevices link. EnvironmentOverride changes
 * one variable for a scope, so each test sees a known environment and leaves the process as it
 * found it.
 */
#include "platform/posix/native_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/file.h"
#include "tests/support/scratch_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv or unsetenv, because the pointer getenv returned
        // may not survive either call. A variable that was unset leaves old_ empty, so the
        // destructor unsets it again instead of setting it to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which is how a test forces the HOME fallback.
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // The name pointer is kept as given, not copied, so the string must outlive the override; the
    // tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NativePath, WinePrefixComesFromTheEnvironmentOrHome) {
    {
        EnvironmentOverride prefix("WINEPREFIX", "/srv/prefix");
        EXPECT_EQ(platform::winePrefix(), "/srv/prefix");
    }
    // Overrides in one scope are destroyed in reverse order, so the one made on the empty line
    // below goes first and this one then restores the value WINEPREFIX had before the test.
    EnvironmentOverride prefix("WINEPREFIX", nullptr);
    EnvironmentOverride home("HOME", "/home/someone");
    EXPECT_EQ(platform::winePrefix(), "/home/someone/.wine");
    // An empty WINEPREFIX counts as missing and still falls back to HOME.
    EnvironmentOverride empty("WINEPREFIX", "");
    EXPECT_EQ(platform::winePrefix(), "/home/someone/.wine");
}

struct Case {
    const char* name;
    std::u16string path;
    std::string native;
};

TEST(NativePath, MapsDriveLettersThroughTheWinePrefix) {
    EnvironmentOverride prefix("WINEPREFIX", "/p");
    // Only a letter followed by a colon is a drive: it is lowered and put under the prefix's
    // dosdevices, with backslashes turned into slashes. A drive-relative path gets a slash after
    // the colon, doubled separators are kept, and paths without a drive are only re-separated and
    // encoded as UTF-8.
    const Case cases[] = {
        {"backslashes", u"C:\\Program Files\\Game\\VERSION", "/p/dosdevices/c:/Program Files/Game/VERSION"},
        {"forward slashes, lower case drive", u"d:/a/b", "/p/dosdevices/d:/a/b"},
        {"drive only", u"C:", "/p/dosdevices/c:"},
        {"drive root", u"C:\\", "/p/dosdevices/c:/"},
        {"drive-relative", u"C:rel\\x", "/p/dosdevices/c:/rel/x"},
        {"doubled separator kept", u"C:/a//b", "/p/dosdevices/c:/a//b"},
        {"posix path", u"/tmp/a\\b", "/tmp/a/b"},
        {"relative path", u"rel\\x.dat", "rel/x.dat"},
        {"digit is no drive", u"1:/x", "1:/x"},
        {"japanese name in UTF-8", u"/tmp/状態", "/tmp/\xE7\x8A\xB6\xE6\x85\x8B"},
        {"empty", u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::nativePath(c.path), c.native);
    }
}

TEST(NativePath, OpensFilesInAFakePrefix) {
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("drive_c/Game/VERSION"), "1.0"));
    ASSERT_EQ(mkdir(dir.file("dosdevices").c_str(), 0755), 0);
    // dosdevices/c: points relatively at drive_c, as a prefix's drive link does, so
    // C:\Game\VERSION reaches the written file; no d: link exists, so the D: open must fail.
    ASSERT_EQ(symlink("../drive_c", dir.file("dosdevices/c:").c_str()), 0);
    EnvironmentOverride prefix("WINEPREFIX", dir.path().c_str());

    platform::File f = platform::sharedOpen(u"C:\\Game\\VERSION", "rbS", platform::Share::DenyWrite);
    ASSERT_TRUE(f.isOpen());
    char buffer[8] = {};
    EXPECT_EQ(f.read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "1.0");
    EXPECT_FALSE(platform::sharedOpen(u"D:/Game/VERSION", "rbS", platform::Share::DenyWrite).isOpen());
}

}  // namespace
