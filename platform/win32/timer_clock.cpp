// The performance counter and the multimedia timer.
#include "platform/timer_clock.h"

#include <windows.h>
#include <mmsystem.h>

namespace platform {
namespace {

// Wraps the performance counter and the multimedia timer; each query writes its outputs only on
// success.
class SystemClocks final : public TimerClocks {
public:
    bool performanceFrequency(std::int64_t* frequency) override {
        LARGE_INTEGER value{};
        if (!QueryPerformanceFrequency(&value)) return false;
        *frequency = value.QuadPart;
        return true;
    }
    bool performanceCounter(std::int64_t* counter) override {
        LARGE_INTEGER value{};
        if (!QueryPerformanceCounter(&value)) return false;
        *counter = value.QuadPart;
        return true;
    }
    // timeGetTime counts milliseconds in 32 bits and wraps after about 49.7 days.
    std::uint32_t millisecondClock() override { return timeGetTime(); }
    // The timer's smallest and largest periods, in milliseconds.
    bool timerPeriodRange(std::uint32_t* periodMin, std::uint32_t* periodMax) override {
        TIMECAPS caps{};
        if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return false;
        *periodMin = caps.wPeriodMin;
        *periodMax = caps.wPeriodMax;
        return true;
    }
    // Each beginTimerPeriod needs a later endTimerPeriod with the same period.
    void beginTimerPeriod(std::uint32_t period) override { timeBeginPeriod(period); }
    void endTimerPeriod(std::uint32_t period) override { timeEndPeriod(period); }
};

}  // namespace

// One instance for the whole process.
TimerClocks& systemTimerClocks() {
    static SystemClocks clocks;
    return clocks;
}

}  // namespace platform
