// Standard error on POSIX: UTF-8 through stdio, so that these lines keep
// their order with the rest of the program's output there.
#include "platform/standard_error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/utf8.h"

namespace platform {
namespace {

bool statusShown = false;

void clearStatus() {
    if (!statusShown) return;
    std::fputs("\r\033[K", stderr);  // back to the line's start, erase it
    statusShown = false;
}

}  // namespace

void writeStandardErrorLine(const std::u16string& line) {
    clearStatus();
    const std::string text = toUtf8(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool standardErrorShowsStatus() { return isatty(STDERR_FILENO) == 1; }

void showStandardErrorStatus(const std::u16string& text) {
    if (!standardErrorShowsStatus()) return;
    clearStatus();
    if (!text.empty()) {
        std::fputs(toUtf8(text).c_str(), stderr);
        statusShown = true;
    }
    std::fflush(stderr);
}

}  // namespace platform
