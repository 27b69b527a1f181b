/*
 * Defines the texts the updater shows and the setup every Wine test starts from. SetUp skips when
 * the Windows build or the run's prefix is missing, or fails instead when REQUIRE_WINE_TESTS is
 * set. It then copies the sample patch folder and the two Windows programs into the test's scratch
 * folder, lays down a fresh sample installation under drive C and registers its uninstall key. The
 * installation sits inside the prefix that all Wine tests share, while the patch folder belongs to
 * one test, so installSample runs for every test and undoes what an earlier one changed.
 */
#include "tests/wine/wine_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

const char16_t kConfirm[] = u"アップデートを開始しますか？";
const char16_t kCompleted[] = u"アップデートを完了しました。終了します。";
const char16_t kDeclined[] = u"アップデートを中断します。";
const char16_t kWrongVersion[] =
    u"このパッチは、インストールされているバージョン用ではありません。\n終了します。";
const char16_t kTitle[] = u"サンプルゲーム アップデータ";

namespace {

// The sample tree in the sources: its patch subfolder becomes the patch folder, and its
// prefix/drive_c copy of the install folder becomes the installation.
const std::string kSample = std::string(TEST_SOURCE_DIR) + "/examples/sample";

}  // namespace

void WineTest::SetUp() {
    const bool required = std::getenv("REQUIRE_WINE_TESTS") != nullptr;
    if (windowsProgram("updater/tamblor.exe").empty() || winePrefixOfTheRun().empty()) {
        // FAIL() returns from SetUp at once, so when the tests are required the skip below is
        // never reached.
        if (required) FAIL() << "the Windows build or the Wine prefix is missing";
        GTEST_SKIP() << "no Windows build in " << WINDOWS_BUILD_DIR << " or no Wine prefix";
    }
    // The session's constructor only records what went wrong, so a missing Xvfb or scratch folder
    // stops the test here, before any file is copied.
    ASSERT_EQ(wine.failure(), "");
    fs::copy(kSample + "/patch", patch(), fs::copy_options::recursive);
    fs::copy_file(windowsProgram("updater/tamblor.exe"), patch("tamblor.exe"));
    fs::copy_file(windowsProgram("launcher/veskin.exe"), patch("veskin.exe"));
    installSample();
    registerProduct();
}

std::string WineTest::install(const std::string& relative) const {
    return wine.driveC(kInstallFolder) + (relative.empty() ? "" : "/" + relative);
}

std::string WineTest::patch(const std::string& relative) const {
    return dir.file("patch") + (relative.empty() ? "" : "/" + relative);
}

void WineTest::installSample() {
    std::error_code ignored;
    // The error_code overload makes a missing folder, as on the first test of a run, no error.
    fs::remove_all(install(), ignored);
    // Only the parent is created; the recursive copy below then makes the install folder itself.
    fs::create_directories(fs::path(install()).parent_path());
    fs::copy(kSample + "/prefix/drive_c/" + kInstallFolder, install(), fs::copy_options::recursive);
}

void WineTest::registerProduct(const std::string& location) {
    const std::string key =
        std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProductKey;
    // ASSERT_* in a void method returns from it, so a failed first value leaves the second
    // unwritten.
    ASSERT_TRUE(wine.addLocalMachineString(key, "InstallLocation", location));
    ASSERT_TRUE(wine.addLocalMachineString(key, "UninstallString",
                                           "C:\\Program Files (x86)\\Sample\\uninstall.exe"));
}

std::string WineTest::screenshotFolder() {
    const std::string folder = std::string(TEST_BINARY_DIR) + "/screenshots";
    fs::create_directories(folder);
    return folder;
}
