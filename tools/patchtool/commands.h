// patchtool's subcommands. Each takes the arguments after its name, writes
// through `console` and returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "tools/patchtool/command_line.h"
#include "tools/patchtool/console.h"

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the work failed, or check found errors
constexpr int kExitUsage = 2;   // the command line is wrong

// The whole program: `args` without the program's name.
int runPatchtool(const std::vector<std::u16string>& args, Console& console);

int runMake(const std::vector<std::u16string>& args, Console& console);
int runCheck(const std::vector<std::u16string>& args, Console& console);
int runPack(const std::vector<std::u16string>& args, Console& console);
int runUnpack(const std::vector<std::u16string>& args, Console& console);
int runShow(const std::vector<std::u16string>& args, Console& console);
int runPlan(const std::vector<std::u16string>& args, Console& console);

// Reads a command's arguments. False when the command is done already:
// its help was shown (status 0) or the arguments are wrong (the error and
// a hint went to the console, status 2).
bool readArguments(const std::u16string& command, const CommandSyntax& syntax, const char16_t* help,
                   const std::vector<std::u16string>& args, Console& console, Arguments& parsed,
                   int& status);

// A failure message "patchtool COMMAND: TEXT"; returns kExitFailed.
int fail(Console& console, const std::u16string& command, const std::u16string& text);
