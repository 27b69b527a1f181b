/*
 * Shows the launcher's window as text lines on `out` and reads its commands from a raw input
 * descriptor. The constructor opens a second, unbuffered stream on a dup of that descriptor and
 * hands it to the Yes/No boxes. waitForCommand reads the original descriptor one byte at a time.
 * Neither reader buffers ahead, so each takes only the bytes of its own line. Nothing is printed
 * until show; after that, setTitle prints the title again.
 */
#include "platform/posix/terminal_menu_window.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/posix/utf8.h"

namespace platform {

namespace {

// Unbuffered, so that a box takes no more of the input than its own line.
std::FILE* unbufferedInput(int fd) {
    // Duplicated so that the destructor's fclose closes the copy and leaves `inFd` open.
    const int copy = ::dup(fd);
    std::FILE* in = copy >= 0 ? ::fdopen(copy, "r") : nullptr;
    if (in != nullptr) {
        std::setvbuf(in, nullptr, _IONBF, 0);
    } else {
        // When fdopen fails, its copy is closed here. The /dev/null stream then gives an immediate
        // end of input, so boxes answer No. If that open fails as well, `answers_` stays null.
        if (copy >= 0) ::close(copy);
        in = std::fopen("/dev/null", "r");
    }
    return in;
}

}  // namespace

TerminalMenuWindow::TerminalMenuWindow(int inFd, std::FILE* out)
    : inFd_(inFd), out_(out), answers_(unbufferedInput(inFd)), boxes_(out, answers_) {}

TerminalMenuWindow::~TerminalMenuWindow() {
    if (answers_ != nullptr) std::fclose(answers_);
}

int TerminalMenuWindow::messageBox(const std::u16string& caption, const std::u16string& text,
                                   unsigned style) {
    // With no answer stream, a Yes/No box is answered No without being shown; other box types
    // still print.
    if (answers_ == nullptr && (style & kMbTypeMask) == kMbYesNo) return kIdNo;
    return boxes_.messageBox(caption, text, style);
}

void TerminalMenuWindow::setTitle(const std::u16string& title) {
    title_ = title;
    // Before show, the title is only stored; show prints it.
    if (visible_) std::fprintf(out_, "[title] %s\n", toUtf8(title_).c_str());
}

void TerminalMenuWindow::show() {
    // Prints the window only once; later calls do nothing.
    if (visible_) return;
    visible_ = true;
    std::fprintf(out_, "[title] %s\n", toUtf8(title_).c_str());
    if (picture_ != nullptr) {
        std::fprintf(out_, "[picture] %d x %d\n", picture_->width(), picture_->height());
    } else {
        std::fprintf(out_, "[picture] none (standard background)\n");
    }
    std::fprintf(out_, "[button] 実行%s\n", shield_ ? " (administrator)" : "");
    std::fflush(out_);
}

bool TerminalMenuWindow::readLine(std::string* line) {
    line->clear();
    for (;;) {
        char ch = 0;
        // One byte per read, so nothing past this line's newline is consumed.
        const ssize_t got = ::read(inFd_, &ch, 1);
        if (got < 0 && errno == EINTR) continue;
        // At end of input or on an error, a partial last line still counts as a line; an empty one
        // counts as the end.
        if (got <= 0) return !line->empty();
        if (ch == '\n') return true;
        line->push_back(ch);
    }
}

MenuWindow::Command TerminalMenuWindow::waitForCommand() {
    for (;;) {
        std::fprintf(out_, "Enter: 実行, q: close> ");
        std::fflush(out_);
        std::string line;
        const bool gotLine = readLine(&line);
        // Drops the carriage return of a CRLF line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!gotLine || line == "q") {
            std::fprintf(out_, "-> close\n");
            return Command::Cancel;
        }
        // Any other non-empty line, such as "x", prompts again.
        if (line.empty()) {
            std::fprintf(out_, "-> 実行\n");
            return Command::Ok;
        }
    }
}

}  // namespace platform

namespace platform {

std::unique_ptr<MenuWindow> createMenuWindow() { return std::make_unique<TerminalMenuWindow>(); }

}  // namespace platform
