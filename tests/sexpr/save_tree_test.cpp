#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <cstdio>
#include <filesystem>

#include "platform/file.h"
#include "sexpr/data_file.h"
#include "sexpr/reader.h"
#include "tests/sexpr/tree_text.h"
#include "tests/support/scratch_dir.h"

namespace {

class SaveTreeTest : public testing::Test {
protected:
    ScratchDir dir;

    std::u16string path(const std::string& name) { return widen(dir.file(name)); }

    std::string save(const std::string& text) {
        CellPool pool;
        EXPECT_TRUE(tokenizer::parseText(pool, widen(text)));
        testing::internal::CaptureStdout();
        const bool ok = saveTree(path("uninst.log"), pool.root);
        std::fflush(stdout);
        log = testing::internal::GetCapturedStdout();
        return ok ? readFile(dir.file("uninst.log")) : "FAIL";
    }

    std::size_t entries() {
        std::size_t count = 0;
        for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++count;
        }
        return count;
    }

    std::string log;
};

TEST_F(SaveTreeTest, WritesOneLineOfAnsiText) {
    EXPECT_EQ(save("(file (\"a\") (\"日本\")) (dir)"),
              "((file (\"a\") (\"\x93\xfa\x96\x7b\")) (dir))");
    EXPECT_EQ(save("(\"x\ny\")"), "((\"x\r\ny\"))");
    EXPECT_EQ(save("(\"a\xc3\xa9\")"), "((\"a \"))");
    EXPECT_EQ(save(""), "()");
    EXPECT_EQ(log, "");
    EXPECT_EQ(entries(), 1u);  // no file left beside it
}

// A character outside the code page that is a surrogate pair becomes one
// space, also where the text is converted in several pieces.
TEST_F(SaveTreeTest, LongTextKeepsSurrogatePairsWhole) {
    CellPool pool;
    for (std::size_t before : {65532u, 65533u, 65534u, 131068u}) {
        const std::u16string text = std::u16string(before, u'a') + u"\U0001F600b";
        tokenizer::Cell* root = tokenizer::makeCons(pool, tokenizer::makeString(pool, text), nullptr);
        ASSERT_TRUE(saveTree(path("uninst.log"), root));
        EXPECT_EQ(readFile(dir.file("uninst.log")), "(\"" + std::string(before, 'a') + " b\")")
            << before;
    }
}

TEST_F(SaveTreeTest, ReplacesAnExistingFile) {
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), std::string(100000, 'x')));
    EXPECT_EQ(save("(a)"), "((a))");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SaveTreeTest, FileHeldByAnotherOpenerStaysUntouched) {
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), "old"));
    for (platform::Share share : {platform::Share::DenyNone, platform::Share::DenyWrite}) {
        platform::File holder = platform::sharedOpen(path("uninst.log"), "rbS", share);
        ASSERT_TRUE(holder.isOpen());
        EXPECT_EQ(save("(a)"), "FAIL");
        EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;
        EXPECT_NE(log.find("ファイルの書き込みオープンに失敗(" + dir.file("uninst.log") + ")"),
                  std::string::npos)
            << log;
        holder.close();
        EXPECT_EQ(readFile(dir.file("uninst.log")), "old");
        EXPECT_EQ(entries(), 1u);
    }
}

// The write fails half way (the file size limit of the process): the old
// file keeps its content and the partial new file is removed.
TEST_F(SaveTreeTest, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), "(old)"));
    const std::string big = "(\"" + std::string(2000, 'x') + "\")";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string result = save(big);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, "FAIL");
    EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_NE(log.find("ファイルの書き込みに失敗(" + dir.file("uninst.log") + ",errno=" +
                       std::to_string(EFBIG) + ")"),
              std::string::npos)
        << log;
    EXPECT_EQ(readFile(dir.file("uninst.log")), "(old)");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SaveTreeTest, MissingFolderFailsWithTheOpenMessage) {
    CellPool pool;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveTree(path("no/such/folder/uninst.log"), pool.root));
    std::fflush(stdout);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ファイルの書き込みオープンに失敗("), std::string::npos) << log;
}

}  // namespace
