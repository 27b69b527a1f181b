// The timer service: raises the system timer resolution for as long as it
// exists and measures the milliseconds since it was made.
#pragma once

#include <cstdint>

#include "platform/timer_clock.h"

// The abstract service; its one operation is the elapsed time. Instances
// are never deleted through this type, so the destructor is not virtual.
class TimerManager {
public:
    // Milliseconds since construction.
    virtual std::int64_t elapsedMilliseconds() = 0;

protected:
    ~TimerManager() = default;
};

// The service on the Windows timer API (performance counter, multimedia
// clock, timeBeginPeriod). The clocks are passed in: the system's own in the
// programs, scripted ones in tests. On POSIX the backend's monotonic clock
// answers both clock calls.
class win32TimerManager : public TimerManager {
public:
    // Takes the start time and raises the timer resolution to the finest
    // period the system offers. With a counter the start is read before the
    // resolution is raised, without one after.
    explicit win32TimerManager(platform::TimerClocks& clocks);
    // Ends the raised period, for the finest period the system reports now.
    ~win32TimerManager();
    win32TimerManager(const win32TimerManager&) = delete;
    win32TimerManager& operator=(const win32TimerManager&) = delete;

    // With the counter: (now - start) / frequency * 1000, truncated; below
    // one millisecond gives 0. Without: the millisecond clock's difference
    // in unsigned 32 bits, so it wraps after 2^32 ms (about 49.7 days).
    std::int64_t elapsedMilliseconds() override;

    bool useHighResolution = false;
    std::int64_t frequency = 0;
    std::int64_t start = 0;

private:
    std::uint32_t finestPeriod();

    platform::TimerClocks& clocks_;
};

// The program's one timer service, made during static initialisation on the
// system's clocks and ended at exit. A program links it in by calling this.
TimerManager& programTimerManager();
