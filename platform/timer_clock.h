// The clocks and the timer resolution control of the timer service, with
// the Windows API's contracts, so that a test can put in its own clocks.
#pragma once

#include <cstdint>

namespace platform {

class TimerClocks {
public:
    // QueryPerformanceFrequency: counter ticks per second into *frequency;
    // false when there is no high-resolution counter.
    virtual bool performanceFrequency(std::int64_t* frequency) = 0;
    // QueryPerformanceCounter: the counter's current value.
    virtual bool performanceCounter(std::int64_t* counter) = 0;
    // timeGetTime: milliseconds of the multimedia clock, wrapping at 2^32.
    virtual std::uint32_t millisecondClock() = 0;
    // timeGetDevCaps: the finest and coarsest timer periods in ms; false
    // (fields untouched) when they cannot be read.
    virtual bool timerPeriodRange(std::uint32_t* periodMin, std::uint32_t* periodMax) = 0;
    // timeBeginPeriod / timeEndPeriod; a period of 0 is refused without effect.
    virtual void beginTimerPeriod(std::uint32_t period) = 0;
    virtual void endTimerPeriod(std::uint32_t period) = 0;

protected:
    ~TimerClocks() = default;
};

// The system's clocks. POSIX: both clocks read CLOCK_MONOTONIC (the counter
// in nanoseconds), and the timer resolution cannot be set, so the period
// calls do nothing.
TimerClocks& systemTimerClocks();

}  // namespace platform
