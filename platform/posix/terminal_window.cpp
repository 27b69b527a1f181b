/*
 * Implements the terminal message boxes and the progress window's line output. messageBox prints
 * the caption, an optional icon name and the text. Only a Yes/No box reads a line from the input
 * stream to pick its result. The progress window writes each tag and text as one "[tag] text"
 * line. Every write is flushed, so it is visible before any wait for input.
 */
#include "platform/posix/terminal_window.h"

#include <cctype>
#include <string>

#include "platform/posix/utf8.h"

namespace platform {

namespace {

// Reads one line (without its line end); false at the end of input.
bool readLine(std::FILE* in, std::string& line) {
    line.clear();
    int ch;
    // Reads through stdio, so how much input is taken beyond the line depends on the stream's
    // buffering.
    while ((ch = std::fgetc(in)) != EOF) {
        if (ch == '\n') return true;
        line.push_back(static_cast<char>(ch));
    }
    // A last line without a newline still counts; nothing read before the end gives false.
    return !line.empty();
}

bool isYes(std::string answer) {
    // Only trailing blanks, including a CR, are removed, so " y" is still No.
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) {
        answer.pop_back();
    }
    for (char& ch : answer) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return answer == "y" || answer == "yes";
}

const char* iconName(unsigned style) {
    // Only the icon bits are compared; any other icon value prints no name.
    switch (style & kMbIconMask) {
        case kMbIconError: return "error";
        case kMbIconQuestion: return "question";
        case kMbIconWarning: return "warning";
        default: return nullptr;
    }
}

}  // namespace

int TerminalMessageBoxes::messageBox(const std::u16string& caption, const std::u16string& text,
                                     unsigned style) {
    const char* icon = iconName(style);
    // With caption "A" and the error icon this prints "--- A --- (error)", then the text on the
    // next line.
    std::fprintf(out_, "\n--- %s ---%s%s%s\n%s\n", toUtf8(caption).c_str(), icon ? " (" : "",
                 icon ? icon : "", icon ? ")" : "", toUtf8(text).c_str());
    // Every type other than Yes/No returns kIdOk without reading input.
    if ((style & kMbTypeMask) != kMbYesNo) {
        std::fprintf(out_, "[OK]\n");
        std::fflush(out_);
        return kIdOk;
    }
    std::fprintf(out_, "[y/N] ");
    std::fflush(out_);
    std::string answer;
    const bool gotLine = readLine(in_, answer);
    const int result = gotLine && isYes(answer) ? kIdYes : kIdNo;
    std::fprintf(out_, "%s\n", result == kIdYes ? "-> Yes" : "-> No");
    std::fflush(out_);
    return result;
}

void TerminalProgressWindow::writeLine(const char16_t* tag, const std::u16string& text) {
    std::fprintf(out_, "[%s] %s\n", toUtf8(tag).c_str(), toUtf8(text).c_str());
    std::fflush(out_);
}

}  // namespace platform

namespace platform {

std::unique_ptr<ProgressWindow> createProgressWindow() {
    return std::make_unique<TerminalProgressWindow>();
}

}  // namespace platform
