// The progress a POSIX copy reports: ascending, each with the source's
// size, the last one the whole file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(CopyProgressReports, AscendToTheWholeFile) {
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {{"empty", 0}, {"small", 10}, {"several pieces", 20 * 1024 * 1024 + 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ASSERT_TRUE(writeFile(dir.file("source"), std::string(c.size, 'x')));
        platform::Folder folder;
        ASSERT_TRUE(folder.open(platform::fromUtf8(dir.path())));
        std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
        unsigned error = 1;
        EXPECT_TRUE(platform::copyFileForUpdate(
            folder, u"source", folder, u"copy", 0, &error,
            [&reports](std::uint64_t copied, std::uint64_t total) { reports.emplace_back(copied, total); }));
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(readFile(dir.file("copy")).size(), c.size);
        if (c.size == 0) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().first, c.size);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].second, c.size);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
        // A large file reports more than once, so that a person sees it move.
        if (c.size > 16 * 1024 * 1024) {
            EXPECT_GE(reports.size(), 3u);
        }
    }
}

}  // namespace
