// The seam between a backend's entry point and a program. The backend owns
// the entry the system calls (main on POSIX, wWinMain on Windows), turns the
// command line into UTF-16 arguments and calls programMain.
#pragma once

#include <string>
#include <vector>

// Defined by each program. `arguments` are the command-line arguments after
// the program's name; the result is the process's exit status.
int programMain(const std::vector<std::u16string>& arguments);
