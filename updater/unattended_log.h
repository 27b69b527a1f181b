// The lines of an unattended run: each gets a time stamp and goes to
// standard error and, once a log file is open, to the end of that file.
#pragma once

#include <ctime>
#include <string>

#include "platform/line_file.h"

class UnattendedLog {
public:
    // Opens `path` for appending (-log=FILE). False when it cannot be
    // opened, with the text that says so and why in `failure`.
    bool openFile(const std::u16string& path, std::u16string& failure);

    // `line` after the current time stamp and a space, to standard error
    // and to the file. A file that fails to take a line is told once, on
    // standard error; the run goes on, since the update matters more.
    void writeLine(const std::u16string& line);

private:
    platform::LineFile file_;
    bool fileFailed_ = false;
};

// `time` in local time with its offset from UTC, "2025-01-02 03:04:05
// +09:00": unambiguous wherever the log is read.
std::u16string timeStamp(std::time_t time);
