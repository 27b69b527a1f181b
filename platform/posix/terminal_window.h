// The updater's window on a terminal. Title, status changes, progress lines
// and message boxes go to standard error (standard output belongs to the
// debug log); a Yes/No box reads its answer from standard input.
#pragma once

#include <cstdio>
#include <string>

#include "platform/progress_window.h"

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

class TerminalProgressWindow : public ProgressWindow {
public:
    TerminalProgressWindow(std::FILE* out = stderr, std::FILE* in = stdin)
        : out_(out), boxes_(out, in) {}
    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override {
        return boxes_.messageBox(caption, text, style);
    }

    void setTitle(const std::u16string& title) override;
    void show() override;
    void hide() override;
    void setStatus(const std::u16string& text) override;
    void addProgressLine(const std::u16string& line) override;
    int progressLineCount() const override { return lines_; }
    void setTopIndex(int) override {}
    void repaint() override {}
    void endDialog(int) override {}

private:
    void print(const char* tag, const std::u16string& text);

    std::FILE* out_;
    TerminalMessageBoxes boxes_;
    std::u16string title_;
    std::u16string status_;
    bool visible_ = false;
    int lines_ = 0;
};

}  // namespace platform
