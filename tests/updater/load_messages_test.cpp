// The debug log lines of a failed load of the uninstall log or the patch's
// file list: one warning line naming the cause and the file.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"
#include "tests/updater/dialog_fixture.h"

namespace {

using platform::fromUtf8;

struct Case {
    const char* name;
    bool patchList;       // else the uninstall log
    const char* content;  // null: no file
    std::string message;  // the line after its prefix, "%s" standing for the path
};

std::string withPath(std::string message, const std::string& path) {
    return message.replace(message.find("%s"), 2, path);
}

TEST(LoadMessages, OneWarningNamingCauseAndFile) {
    const Case cases[] = {
        {"log missing", false, nullptr, "ファイルが見つからない(%s)\n"},
        {"list missing", true, nullptr, "ファイルが見つからない(%s)\n"},
        {"log empty", false, "", "ファイルが０バイト(%s)\n"},
        {"list empty", true, "", "ファイルが０バイト(%s)\n"},
        {"log syntax", false, "((file)", "ファイルの解析に失敗:unbalanced parenthesis(%s)\n"},
        {"list syntax", true, "(. a)", "ファイルの解析に失敗:dot must appear inter tokens(%s)\n"},
        {"log schema", false, "((file (1)))", "ファイルの解析に失敗(%s)\n"},
        {"list schema", true, "(file (0)) 5", "ファイルの解析に失敗(%s)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string file = dir.file(c.patchList ? "patcher.lst" : "uninst.log");
        if (c.content != nullptr) {
            ASSERT_TRUE(writeFile(file, c.content));
        }
        ScriptedDialog d;
        testing::internal::CaptureStdout();
        const bool loaded = c.patchList ? d.dlg.LoadPatchFileList(fromUtf8(file))
                                        : d.dlg.LoadUninstallLog(fromUtf8(file));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded);
        // "[WARN ] [" ten digits "] " and the message: the only line.
        ASSERT_EQ(out.rfind("[WARN ] [", 0), 0u) << out;
        ASSERT_GT(out.size(), 21u);
        EXPECT_EQ(out.substr(21), withPath(c.message, file));
    }
}

}  // namespace
