// The updater's window on a terminal. Title, status changes, progress lines
// and message boxes go to standard error (standard output belongs to the
// debug log); a Yes/No box reads its answer from standard input.
#pragma once

#include <cstdio>
#include <string>

#include "platform/line_progress_window.h"

namespace platform {

// Message boxes on the terminal. A Yes/No box reads one line: "y" or "yes"
// in any letter case is Yes; anything else, an empty line or the end of
// input is No (the default button). An OK box waits for nothing.
class TerminalMessageBoxes : public MessageBoxes {
public:
    TerminalMessageBoxes(std::FILE* out = stderr, std::FILE* in = stdin) : out_(out), in_(in) {}
    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override;

private:
    std::FILE* out_;
    std::FILE* in_;
};

class TerminalProgressWindow : public LineProgressWindow {
public:
    TerminalProgressWindow(std::FILE* out = stderr, std::FILE* in = stdin)
        : out_(out), boxes_(out, in) {}
    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override {
        return boxes_.messageBox(caption, text, style);
    }

protected:
    void writeLine(const char16_t* tag, const std::u16string& text) override;

private:
    std::FILE* out_;
    TerminalMessageBoxes boxes_;
};

}  // namespace platform
