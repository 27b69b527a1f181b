/*
 * Scans the leading dash arguments for -silent and -log=FILE, leaving every other switch to its
 * own scan.
 */
#include "updater/unattended_options.h"

namespace {

constexpr char16_t kLogSwitch[] = u"-log=";
// The switch's length without its terminating zero, which is 5.
constexpr std::size_t kLogSwitchLength = sizeof(kLogSwitch) / sizeof(kLogSwitch[0]) - 1;

}  // namespace

UnattendedOptions scanUnattendedOptions(const std::vector<std::u16string>& arguments) {
    UnattendedOptions options;
    for (const std::u16string& argument : arguments) {
        if (argument.empty() || argument[0] != u'-') break;
        if (argument == u"-silent") {
            options.silent = true;
        } else if (argument.compare(0, kLogSwitchLength, kLogSwitch) == 0) {
            options.logRequested = true;
            options.logPath = argument.substr(kLogSwitchLength);
        }
    }
    return options;
}
