// A progress bar in the console's status line, for work over many files:
// "copying [########............] 1200/5000". Shown only on a terminal and
// redrawn only when the bar moves.
#pragma once

#include <cstddef>
#include <string>

#include "tools/patchtool/console.h"

class ProgressBar {
public:
    ProgressBar(Console& console, std::u16string label, std::size_t total);
    ~ProgressBar();  // clears the bar
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` of the total are finished.
    void update(std::size_t done);

private:
    Console& console_;
    std::u16string label_;
    std::size_t total_;
    std::size_t drawn_ = static_cast<std::size_t>(-1);  // marks shown last time
};
