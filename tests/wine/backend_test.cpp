// The Win32 backend's own test program, run under Wine.
#include <gtest/gtest.h>

#include <string>

#include "tests/wine/wine_fixture.h"

namespace {

// The Win32 test program is run under Wine and is given 300 to finish. It passes only if it exits
// with 0 and Wine's error log shows a PASSED summary with no FAILED line.
TEST_F(WineTest, TheWin32BackendPassesItsTests) {
    const std::string tests = windowsProgram("tests/platform/win32/win32_platform_tests.exe");
    // An empty path fails the test before Wine is started.
    ASSERT_FALSE(tests.empty());
    WineProgram run = wine.start(tests);
    EXPECT_EQ(run.wait(300), 0) << wine.errorLog();
    EXPECT_NE(wine.errorLog().find("[  PASSED  ]"), std::string::npos) << wine.errorLog();
    EXPECT_EQ(wine.errorLog().find("[  FAILED  ]"), std::string::npos) << wine.errorLog();
}

}  // namespace
