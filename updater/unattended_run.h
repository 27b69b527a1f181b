// The updater run unattended (-silent): no window at all, the lines of
// unattended_window.h on standard error and, with -log=FILE, in that file.
#pragma once

#include <string>
#include <vector>

#include "updater/unattended_options.h"

// Runs the whole program as CTamblorApp::InitInstance does, on an
// UnattendedWindow; `arguments` excludes the program name. A log file that
// cannot be opened is told on standard error and ends the run with
// ExitOther before anything is read or touched. Returns the exit status.
int runUnattended(const std::vector<std::u16string>& arguments, const UnattendedOptions& options);
