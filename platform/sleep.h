// Waiting.
#pragma once

namespace platform {

// Suspends the calling thread for at least `milliseconds`.
void sleepMilliseconds(unsigned milliseconds);

}  // namespace platform
