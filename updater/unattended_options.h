// The switches of an unattended run. They are found by the same scan as
// "-debugbreak": the arguments after the program's name, in order, while
// they begin with "-"; everything else stays ignored.
#pragma once

#include <string>
#include <vector>

struct UnattendedOptions {
    // "-silent" exactly: no window and no box; the confirmation is
    // answered Yes; what would have been shown goes out as lines.
    bool silent = false;
    // "-log=FILE" (the last one counts): with -silent, the lines are also
    // appended to FILE. `logPath` is FILE as given, possibly empty.
    bool logRequested = false;
    std::u16string logPath;
};

UnattendedOptions scanUnattendedOptions(const std::vector<std::u16string>& arguments);
