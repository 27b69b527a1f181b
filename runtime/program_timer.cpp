// The instance lives at namespace scope so that static initialisation makes
// it before the application starts its work and the exit handlers end it
// after the application has finished.
#include "runtime/timer_manager.h"

namespace {
win32TimerManager theTimerManager(platform::systemTimerClocks());
}  // namespace

TimerManager& programTimerManager() { return theTimerManager; }
