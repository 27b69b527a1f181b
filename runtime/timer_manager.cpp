/*
 * Measures elapsed time with the performance counter when the system reports a frequency,
 * otherwise with the 32-bit millisecond clock, and keeps the finest timer period raised from
 * construction to destruction.
 */
#include "runtime/timer_manager.h"

win32TimerManager::win32TimerManager(platform::TimerClocks& clocks) : clocks_(clocks) {
    frequency = 0;
    const bool haveCounter = clocks_.performanceFrequency(&frequency);
    if (haveCounter) {
        useHighResolution = true;
        clocks_.performanceCounter(&start);
    }
    // A failed capabilities query asks for period 0, which the system refuses.
    clocks_.beginTimerPeriod(finestPeriod());
    if (!haveCounter) {
        useHighResolution = false;
        start = clocks_.millisecondClock();
    }
}

win32TimerManager::~win32TimerManager() { clocks_.endTimerPeriod(finestPeriod()); }

std::uint32_t win32TimerManager::finestPeriod() {
    std::uint32_t periodMin = 0;
    std::uint32_t periodMax = 0;
    clocks_.timerPeriodRange(&periodMin, &periodMax);
    return periodMin;
}

std::int64_t win32TimerManager::elapsedMilliseconds() {
    if (useHighResolution) {
        std::int64_t now = 0;
        clocks_.performanceCounter(&now);
        const double ticks = static_cast<double>(now - start);
        return static_cast<std::int64_t>(ticks / static_cast<double>(frequency) * 1000.0);
    }
    // Only the low 32 bits of start matter, because the subtraction in uint32 stays right across
    // one wrap: start 0xFFFFFFF0 and a clock of 0x10 give 32.
    const std::uint32_t startMs = static_cast<std::uint32_t>(start);
    return static_cast<std::uint32_t>(clocks_.millisecondClock() - startMs);
}
