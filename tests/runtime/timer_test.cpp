/*
 * Tests win32TimerManager over TimerClocks that the test sets by hand. The manager takes the
 * performance counter when its frequency can be read and otherwise the 32-bit millisecond clock,
 * keeping frequency (0 without a counter) and the start reading. It raises the timer period to the
 * finest one from timerPeriodRange, or 0 when that cannot be read, for its lifetime and ends it on
 * destruction. elapsedMilliseconds turns counter ticks into milliseconds truncated, or takes the
 * clock difference modulo 2^32.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/timer_clock.h"
#include "runtime/timer_manager.h"

namespace {

// Clocks that the test sets by hand, and a record of the period requests.
class ScriptedClocks : public platform::TimerClocks {
public:
    // Defaults: a 1 MHz counter, so 1000 ticks per millisecond, and a finest period of 1.
    bool hasCounter = true;
    std::int64_t counterFrequency = 1000000;
    std::int64_t counter = 0;
    std::uint32_t milliseconds = 0;
    bool hasCaps = true;
    std::uint32_t periodMin = 1;
    std::vector<std::uint32_t> begun;
    std::vector<std::uint32_t> ended;
    // The counter and clock values when the first period request came.
    std::int64_t counterAtBegin = -1;
    std::uint32_t millisecondsAtBegin = 0;

    bool performanceFrequency(std::int64_t* frequency) override {
        if (hasCounter) *frequency = counterFrequency;
        return hasCounter;
    }
    // The counter is written even when hasCounter is false; only the result says whether it
    // counts.
    bool performanceCounter(std::int64_t* value) override {
        *value = counter;
        return hasCounter;
    }
    std::uint32_t millisecondClock() override { return milliseconds; }
    bool timerPeriodRange(std::uint32_t* min, std::uint32_t* max) override {
        if (!hasCaps) return false;
        *min = periodMin;
        *max = 1000000;
        return true;
    }
    void beginTimerPeriod(std::uint32_t period) override {
        if (begun.empty()) {
            counterAtBegin = counter;
            millisecondsAtBegin = milliseconds;
        }
        begun.push_back(period);
    }
    void endTimerPeriod(std::uint32_t period) override { ended.push_back(period); }
};

// At 1 MHz, 999 ticks give 0 ms and 1,234,567 ticks give 1234 ms; 100 days are 8,640,000,000,000
// ticks, which must come out exact at 8,640,000,000 ms.
TEST(TimerManager, CountsMillisecondsOnTheCounter) {
    ScriptedClocks clocks;
    clocks.counter = 5000;
    win32TimerManager timer(clocks);
    EXPECT_TRUE(timer.useHighResolution);
    EXPECT_EQ(timer.frequency, 1000000);
    EXPECT_EQ(timer.start, 5000);
    const struct {
        std::int64_t counter;
        std::int64_t elapsed;
    } cases[] = {
        {5000, 0},
        {5999, 0},  // below one millisecond
        {6000, 1},
        {6999, 1},  // truncated, not rounded
        {5000 + 1234567, 1234},
        {5000 + 86400LL * 1000000 * 100, 86400LL * 1000 * 100},  // 100 days
    };
    for (const auto& c : cases) {
        clocks.counter = c.counter;
        EXPECT_EQ(timer.elapsedMilliseconds(), c.elapsed) << c.counter;
    }
}

TEST(TimerManager, CountsOnTheMillisecondClockWithoutACounterAndWraps) {
    ScriptedClocks clocks;
    clocks.hasCounter = false;
    clocks.milliseconds = 0xFFFFFF00u;
    win32TimerManager timer(clocks);
    EXPECT_FALSE(timer.useHighResolution);
    // A frequency of 0 marks the millisecond branch.
    EXPECT_EQ(timer.frequency, 0);
    EXPECT_EQ(timer.start, 0xFFFFFF00LL);
    const struct {
        std::uint32_t now;
        std::int64_t elapsed;
    } cases[] = {
        {0xFFFFFF00u, 0},
        {0xFFFFFFFFu, 0xFF},
        {0x00000100u, 0x200},         // across the wrap
        {0xFFFFFEFFu, 0xFFFFFFFFLL},  // the longest span, never negative
    };
    for (const auto& c : cases) {
        clocks.milliseconds = c.now;
        EXPECT_EQ(timer.elapsedMilliseconds(), c.elapsed) << c.now;
    }
}

TEST(TimerManager, TakesTheStartBeforeOrAfterRaisingTheResolution) {
    ScriptedClocks withCounter;
    withCounter.counter = 77;
    win32TimerManager a(withCounter);
    // The counter stands at 77 when the period is raised, and the start is taken from it.
    EXPECT_EQ(withCounter.counterAtBegin, 77);

    // Without a counter the clock is read after the period request: a clock
    // that moved in between shows in the start.
    struct MovingClocks : ScriptedClocks {
        void beginTimerPeriod(std::uint32_t period) override {
            ScriptedClocks::beginTimerPeriod(period);
            milliseconds += 3;
        }
    } without;
    without.hasCounter = false;
    without.milliseconds = 10;
    win32TimerManager b(without);
    // Start 13 rather than 10: the clock moved by 3 inside beginTimerPeriod and was read after it.
    EXPECT_EQ(b.start, 13);
}

// The period begun is the finest one, 2.
TEST(TimerManager, RaisesTheFinestPeriodForItsLifetime) {
    ScriptedClocks clocks;
    clocks.periodMin = 2;
    {
        win32TimerManager timer(clocks);
        EXPECT_EQ(clocks.begun, std::vector<std::uint32_t>{2});
        EXPECT_TRUE(clocks.ended.empty());
        // The period to end is read again at the end, not remembered.
        clocks.periodMin = 3;
    }
    // The destructor reads the range again and ends period 3, not the 2 it began.
    EXPECT_EQ(clocks.ended, std::vector<std::uint32_t>{3});
}

TEST(TimerManager, UnreadableCapabilitiesAskForPeriodZero) {
    ScriptedClocks clocks;
    clocks.hasCaps = false;
    { win32TimerManager timer(clocks); }
    // With the range unreadable both the begin and the end use period 0.
    EXPECT_EQ(clocks.begun, std::vector<std::uint32_t>{0});
    EXPECT_EQ(clocks.ended, std::vector<std::uint32_t>{0});
}

// The system's clocks with the counter hidden, for the millisecond branch.
class MillisecondOnlyClocks final : public platform::TimerClocks {
public:
    bool performanceFrequency(std::int64_t*) override { return false; }
    bool performanceCounter(std::int64_t*) override { return false; }
    std::uint32_t millisecondClock() override { return system.millisecondClock(); }
    bool timerPeriodRange(std::uint32_t* min, std::uint32_t* max) override {
        return system.timerPeriodRange(min, max);
    }
    void beginTimerPeriod(std::uint32_t period) override { system.beginTimerPeriod(period); }
    void endTimerPeriod(std::uint32_t period) override { system.endTimerPeriod(period); }

private:
    // Every call except the counter goes on to the system's clocks.
    platform::TimerClocks& system = platform::systemTimerClocks();
};

TEST(TimerManager, MeasuresAtLeastTheTimeSleptOnBothSystemClocks) {
    MillisecondOnlyClocks millisecondOnly;
    win32TimerManager onCounter(platform::systemTimerClocks());
    win32TimerManager onMilliseconds(millisecondOnly);
    // The test machine must have a performance counter, while the wrapper forces the millisecond
    // branch.
    EXPECT_TRUE(onCounter.useHighResolution);
    EXPECT_FALSE(onMilliseconds.useHighResolution);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(onCounter.elapsedMilliseconds(), 30);
    EXPECT_GE(onMilliseconds.elapsedMilliseconds(), 30);
    // The program-wide manager must also have counted at least the 30 ms slept.
    EXPECT_GE(programTimerManager().elapsedMilliseconds(), 30);
}

}  // namespace
