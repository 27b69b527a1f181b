/*
 * A console for the running program that sends results as UTF-8 to the chosen stream, and messages
 * and a one-line progress status to standard error. The status is drawn only when standard error
 * is a terminal. It is erased before any message or new status, so nothing is written over it.
 */
#include "tools/patchtool/terminal_console.h"

#include "platform/posix/utf8.h"
#include "platform/console.h"

TerminalConsole::TerminalConsole(std::FILE* results)
    : results_(results != nullptr ? results : stdout),
      terminal_(platform::standardErrorIsTerminal()) {}

void TerminalConsole::line(std::u16string_view text) {
    std::string narrow = platform::toUtf8(std::u16string(text));
    narrow.push_back('\n');
    bytes(narrow);
}

void TerminalConsole::bytes(std::string_view data) {
    // A failed write leaves the stream's error flag set, which resultsWritten reports later.
    if (data.empty()) return;
    std::fwrite(data.data(), 1, data.size(), results_);
}

void TerminalConsole::message(std::u16string_view text) {
    clearStatus();
    std::fflush(results_);  // results before the message, as they were made
    const std::string narrow = platform::toUtf8(std::u16string(text));
    std::fprintf(stderr, "%s\n", narrow.c_str());
    std::fflush(stderr);
}

void TerminalConsole::status(std::u16string_view text) {
    if (!terminal_) return;
    clearStatus();
    if (text.empty()) return;
    const std::string narrow = platform::toUtf8(std::u16string(text));
    std::fprintf(stderr, "%s", narrow.c_str());
    std::fflush(stderr);
    statusShown_ = true;
}

void TerminalConsole::clearStatus() {
    if (!statusShown_) return;
    std::fputs("\r\033[K", stderr);  // back to the line's start, erase it
    statusShown_ = false;
}

bool TerminalConsole::resultsWritten() {
    return std::fflush(results_) == 0 && std::ferror(results_) == 0;
}
