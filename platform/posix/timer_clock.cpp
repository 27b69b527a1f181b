// Linux offers no system timer resolution to raise; CLOCK_MONOTONIC serves
// as both the high-resolution counter and the millisecond clock.
#include "platform/timer_clock.h"

#include <ctime>

namespace platform {
namespace {

// Seconds times 10^9 plus nanoseconds; a signed 64-bit value holds about 292 years of that.
std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class MonotonicClocks final : public TimerClocks {
public:
    // One tick per nanosecond, so counter / frequency gives seconds.
    bool performanceFrequency(std::int64_t* frequency) override {
        *frequency = 1000000000;
        return true;
    }
    bool performanceCounter(std::int64_t* counter) override {
        *counter = monotonicNanoseconds();
        return true;
    }
    // Truncated to 32 bits, so it wraps about every 49.7 days; a difference taken in unsigned
    // 32-bit arithmetic stays right across the wrap.
    std::uint32_t millisecondClock() override {
        return static_cast<std::uint32_t>(monotonicNanoseconds() / 1000000);
    }
    bool timerPeriodRange(std::uint32_t* periodMin, std::uint32_t* periodMax) override {
        *periodMin = 1;
        *periodMax = 1000000;
        return true;
    }
    // Nothing to set, so both calls do nothing.
    void beginTimerPeriod(std::uint32_t) override {}
    void endTimerPeriod(std::uint32_t) override {}
};

}  // namespace

// One instance, created on the first call and shared by every caller.
TimerClocks& systemTimerClocks() {
    static MonotonicClocks clocks;
    return clocks;
}

}  // namespace platform
