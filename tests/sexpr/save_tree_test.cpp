#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>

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

// A character beyond the BMP becomes two spaces, one for each half of its
// surrogate pair, also where the text is converted in several pieces.
TEST_F(SaveTreeTest, LongTextKeepsSurrogatePairsWhole) {
    CellPool pool;
    for (std::size_t before : {65532u, 65533u, 65534u, 131068u}) {
        const std::u16string text = std::u16string(before, u'a') + u"\U0001F600b";
        tokenizer::Cell* root = tokenizer::makeCons(pool, tokenizer::makeString(pool, text), nullptr);
        ASSERT_TRUE(saveTree(path("uninst.log"), root));
        EXPECT_EQ(readFile(dir.file("uninst.log")), "(\"" + std::string(before, 'a') + "  b\")")
            << before;
    }
}

TEST_F(SaveTreeTest, ReplacesAnExistingFile) {
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), std::string(100000, 'x')));
    EXPECT_EQ(save("(a)"), "((a))");
    EXPECT_EQ(entries(), 1u);
}

// A file held open by another opener, or a read-only one, cannot be
// replaced: the save fails with the write-open message and the file keeps
// its content.
TEST_F(SaveTreeTest, FileThatCannotBeReplacedStaysUntouched) {
    const std::string name = dir.file("uninst.log");
    const struct {
        const char* what;
        bool held;
        platform::Share share;
    } cases[] = {
        {"held, others may write", true, platform::Share::DenyNone},
        {"held, others may read", true, platform::Share::DenyWrite},
        {"read-only", false, platform::Share::DenyNone},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(name, "old"));
        platform::File holder;
        if (c.held) {
            holder = platform::sharedOpen(path("uninst.log"), "rbS", c.share);
            ASSERT_TRUE(holder.isOpen()) << c.what;
        } else {
            ASSERT_EQ(chmod(name.c_str(), 0444), 0);
        }
        EXPECT_EQ(save("(a)"), "FAIL") << c.what;
        EXPECT_NE(log.find("[ERROR]"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find("ファイルの書き込みオープンに失敗(" + name + ")"), std::string::npos)
            << c.what << ": " << log;
        holder.close();
        chmod(name.c_str(), 0644);
        EXPECT_EQ(readFile(name), "old") << c.what;
        EXPECT_EQ(entries(), 1u) << c.what;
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

// A text that the printer's buffer cannot hold (the address space of the
// process is limited) fails the save with the write message and ENOMEM;
// nothing is written and the old file stays.
TEST_F(SaveTreeTest, TextTooLargeForMemoryLeavesTheOldFile) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SAVE_TREE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SAVE_TREE_TEST_ASAN)
    GTEST_SKIP() << "the address sanitizer cannot run under an address space limit";
#endif
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), "(old)"));
    CellPool pool;
    // One string of 16 MiB shared by 64 elements: 1 GiB of text.
    tokenizer::Token* big = tokenizer::makeString(pool, std::u16string(8 << 20, u'x'));
    tokenizer::Cell* root = nullptr;
    for (int i = 0; i < 64; ++i) root = tokenizer::makeCons(pool, big, root);
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    ASSERT_TRUE(statm >> pages);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = pages * sysconf(_SC_PAGESIZE) + (128u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    testing::internal::CaptureStdout();
    const bool ok = saveTree(path("uninst.log"), root);
    std::fflush(stdout);
    setrlimit(RLIMIT_AS, &saved);
    log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("ファイルの書き込みに失敗(" + dir.file("uninst.log") + ",errno=" +
                       std::to_string(ENOMEM) + ")"),
              std::string::npos)
        << log;
    EXPECT_TRUE(readFile(dir.file("uninst.log")) == "(old)");  // no 1 GiB dump on failure
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
