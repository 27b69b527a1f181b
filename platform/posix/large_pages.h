// Asking the system to back large buffers with large pages, where it does
// so only on request: a buffer of many megabytes then costs a few page
// faults instead of one every 4 KiB, which counts where each fault is dear
// (virtual machines). Internal to the POSIX backend.
#pragma once

#include <cstddef>

namespace platform {

// Advises large pages for the whole large-page extents inside
// [block, block + bytes), before they are first touched. Does nothing for
// blocks too small to hold one, and ignores refusal: it only saves time.
void preferLargePages(void* block, std::size_t bytes);

}  // namespace platform
