// The progress bar draws only on a terminal and only when it moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/patchtool/progress_bar.h"

namespace {

// Keeps only the status texts; showsStatus answers as a terminal would when built with true.
class RecordingConsole : public Console {
public:
    explicit RecordingConsole(bool terminal) : terminal_(terminal) {}
    void line(std::u16string_view) override {}
    void bytes(std::string_view) override {}
    void message(std::u16string_view) override {}
    void status(std::u16string_view text) override { statuses.emplace_back(text); }
    bool showsStatus() const override { return terminal_; }
    bool resultsWritten() override { return true; }

    std::vector<std::u16string> statuses;

private:
    bool terminal_;
};

TEST(ProgressBar, DrawsWhenTheBarMovesAndClearsAtTheEnd) {
    RecordingConsole console(true);
    {
        // The bar lives in its own block so the clearing status its destruction sends is recorded
        // before the checks.
        ProgressBar bar(console, u"copying", 60);
        // Across 61 updates the bar goes from 0 to 30 marks, so only 31 of them move it and are
        // drawn.
        for (std::size_t done = 0; done <= 60; ++done) bar.update(done);
    }
    ASSERT_EQ(console.statuses.size(), 32u);  // 0 to 30 marks, then the clearing
    EXPECT_EQ(console.statuses.front(), u"copying [..............................] 0/60");
    // statuses[30] is the last drawing, with all 30 marks.
    EXPECT_EQ(console.statuses[30], u"copying [##############################] 60/60");
    EXPECT_EQ(console.statuses.back(), u"");
}

TEST(ProgressBar, NothingWhereNoStatusIsShown) {
    RecordingConsole console(false);
    {
        ProgressBar bar(console, u"copying", 10);
        // Without a terminal the update draws nothing, yet the empty clearing status is still sent
        // at the end.
        bar.update(5);
    }
    EXPECT_EQ(console.statuses, std::vector<std::u16string>{u""});
}

}  // namespace
