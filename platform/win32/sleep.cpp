/*
 * Blocks the calling thread for the given milliseconds with the system Sleep call.
 */
#include "platform/sleep.h"

#include <windows.h>

namespace platform {

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace platform
