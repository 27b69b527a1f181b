// Runs a real program for end-to-end tests and collects what it printed.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int exitStatus = -1;  // the exit code, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

struct ProgramRun {
    std::string program;
    std::vector<std::string> arguments;
    std::string input;                          // fed to standard input, then closed
    std::string workingDir;                     // empty: the test's own
    std::map<std::string, std::string> env;     // added to / replacing the test's environment
    int timeoutSeconds = 60;                    // killed after that
    int killAfterMilliseconds = -1;             // killed (SIGKILL) then, when not negative
};

ProgramResult runProgram(const ProgramRun& run);

// Where the built programs are.
std::string builtTamblor();
std::string builtVeskin();
std::string builtPatchtool();
