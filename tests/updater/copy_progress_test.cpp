// The meter of long copies: quiet during a file's first second, then bytes
// and percent, redrawn a few times a second, cleared when the file is done;
// and the update run drawing it while it copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/posix/utf8.h"
#include "tests/support/sample_product.h"
#include "tests/updater/dialog_fixture.h"
#include "updater/copy_progress.h"

namespace {

using platform::fromUtf8;

// A meter on a recorded status line and a clock the test sets.
struct RecordedMeter {
    std::vector<std::u16string> shown;
    std::uint32_t now = 0;
    CopyProgressMeter meter{[this](const std::u16string& text) { shown.push_back(text); },
                            [this] { return now; }};
};

TEST(CopyProgressText, BytesAndPercent) {
    const struct {
        std::uint64_t copied, total;
        std::u16string text;
    } cases[] = {
        {0, 0, u"  0.0 MB / 0.0 MB (0%)"},
        {0, 975200000, u"  0.0 MB / 975.2 MB (0%)"},
        {52499999, 975200000, u"  52.4 MB / 975.2 MB (5%)"},  // cut, not rounded
        {975199999, 975200000, u"  975.1 MB / 975.2 MB (99%)"},
        {975200000, 975200000, u"  975.2 MB / 975.2 MB (100%)"},
        {2000000, 1000000, u"  2.0 MB / 1.0 MB (100%)"},     // a file that grew meanwhile
        {5000000000000, 10000000000000, u"  5000000.0 MB / 10000000.0 MB (50%)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::toUtf8(copyProgressText(c.copied, c.total)), platform::toUtf8(c.text))
            << c.copied << " of " << c.total;
    }
}

TEST(CopyProgressMeter, QuietForASecondThenAFewTimesASecondThenCleared) {
    RecordedMeter r;
    r.now = 5000;
    r.meter.begin();
    // (milliseconds since the start, bytes copied of 10 MB) -> drawn?
    const struct {
        std::uint32_t at;
        std::uint64_t copied;
        bool drawn;
    } steps[] = {
        {0, 1000000, false}, {999, 2000000, false},  // the first second
        {1000, 3000000, true},                        // then at once
        {1100, 4000000, false}, {1199, 5000000, false},  // not more often than every 200 ms
        {1200, 6000000, true}, {2500, 10000000, true},
    };
    std::size_t expectedShown = 0;
    for (const auto& s : steps) {
        r.now = 5000 + s.at;
        r.meter.update(s.copied, 10000000);
        if (s.drawn) ++expectedShown;
        ASSERT_EQ(r.shown.size(), expectedShown) << "at " << s.at;
        if (s.drawn) {
            EXPECT_EQ(r.shown.back(), copyProgressText(s.copied, 10000000));
        }
    }
    r.meter.end();
    EXPECT_EQ(r.shown.back(), u"");

    // The next file starts quiet again and, never drawn, clears nothing.
    r.shown.clear();
    r.meter.begin();
    r.now += 500;
    r.meter.update(1, 2);
    r.meter.end();
    EXPECT_TRUE(r.shown.empty());
}

TEST(CopyProgressMeter, TheClockMayWrapDuringACopy) {
    RecordedMeter r;
    r.now = 0xFFFFFF00u;
    r.meter.begin();
    r.now = 0x00000100u;  // 512 ms later
    r.meter.update(1, 2);
    EXPECT_TRUE(r.shown.empty());
    r.now = 0x00000400u;  // 1280 ms later
    r.meter.update(1, 2);
    EXPECT_EQ(r.shown.size(), 1u);
}

TEST(CopyProgressMeter, WithoutAStatusLineItIsOff) {
    CopyProgressMeter meter(nullptr, [] { return 0u; });
    EXPECT_FALSE(meter.on());
    meter.begin();
    meter.update(1, 2);
    meter.end();  // nothing to call, nothing fails
}

// The update run draws the meter while each file is copied and clears it
// before the next file's progress line.
TEST(CopyProgressMeter, TheUpdateRunDrawsItWhileCopying) {
    SampleProduct product;
    setenv("WINEPREFIX", product.prefix().c_str(), 1);
    product.writeList("(file (0 (\"big.dat\" 0 0 0) (\"small.dat\" 0 0 0)))");
    const std::size_t bigSize = 20 * 1000 * 1000;
    product.writePatchFile("big.dat", std::string(bigSize, 'b'));
    product.writePatchFile("small.dat", "s");

    ScriptedDialog d;
    d.dlg.m_exeDir = fromUtf8(product.patch());
    d.dlg.m_productKey = u"SampleKey";
    d.dlg.m_oldVersionKey = u"1.0";
    d.dlg.m_newVersionKey = u"1.1";
    d.dlg.m_patchRoot = u"files";
    // Every reading of the clock is a second later: every report is drawn.
    std::vector<std::pair<int, std::u16string>> shown;  // progress lines then, text
    std::uint32_t now = 0;
    d.dlg.m_copyMeter = CopyProgressMeter(
        [&](const std::u16string& text) { shown.emplace_back(d.window.progressLineCount(), text); },
        [&now] { return now += 1000; });
    d.window.answers = {platform::kIdYes};
    d.dlg.CheckInstallation();
    unsetenv("WINEPREFIX");

    ASSERT_EQ(d.dlg.exitStatus(), ExitCompleted);
    ASSERT_GE(shown.size(), 4u);  // at least one report per file, each file cleared
    // The big file: drawn while it is the last progress line, ending whole, cleared.
    EXPECT_EQ(shown[0].first, 1);
    const auto bigEnd = std::find(shown.begin(), shown.end(), std::make_pair(1, std::u16string()));
    ASSERT_NE(bigEnd, shown.end());
    EXPECT_EQ((bigEnd - 1)->second, copyProgressText(bigSize, bigSize));
    // Then the small file, cleared as well before the run ends.
    EXPECT_EQ((bigEnd + 1)->second, copyProgressText(1, 1));
    EXPECT_EQ(shown.back(), std::make_pair(2, std::u16string()));
}

}  // namespace
