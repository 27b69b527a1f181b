// Standard error for a program that runs without a window (the updater's
// unattended run): whole lines for people and scripts, and a status line
// redrawn in place where a person watches a terminal.
#pragma once

#include <string>

namespace platform {

// Writes `line` and the system's line end to standard error in one piece,
// after clearing a status shown by showStandardErrorStatus. POSIX: UTF-8.
// Windows: a console gets the UTF-16 text, a file or pipe UTF-8. Nothing
// happens when the process has no standard error.
void writeStandardErrorLine(const std::u16string& line);

// True when standard error is a terminal (a console), where a status line
// can be redrawn in place.
bool standardErrorShowsStatus();

// Replaces the status line at the end of standard error with `text`, with
// no line end; an empty text clears it. Does nothing unless
// standardErrorShowsStatus(), so that files and pipes get nothing extra.
void showStandardErrorStatus(const std::u16string& text);

}  // namespace platform
