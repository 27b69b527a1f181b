// The launcher's window on a terminal. The title, the picture's size and
// the button go to standard error; Enter presses the button, "q" or the end
// of input closes the window. Message boxes as TerminalMessageBoxes shows
// them.
#pragma once

#include <cstdio>
#include <string>

#include "platform/menu_window.h"
#include "platform/posix/terminal_window.h"

namespace platform {

class TerminalMenuWindow : public MenuWindow {
public:
    // Commands are read from descriptor `inFd` one byte at a time, so that
    // nothing after the command's line is taken from a program started
    // later on the same input.
    explicit TerminalMenuWindow(int inFd = 0, std::FILE* out = stderr);
    ~TerminalMenuWindow() override;
    TerminalMenuWindow(const TerminalMenuWindow&) = delete;
    TerminalMenuWindow& operator=(const TerminalMenuWindow&) = delete;

    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override;
    void setIcon(int) override {}
    void setTitle(const std::u16string& title) override;
    void setPicture(const Bitmap* picture) override { picture_ = picture; }
    void setClientSize(int, int) override {}
    void placeButtonLowerRight(int, int) override {}
    void setShield(bool shield) override { shield_ = shield; }
    void show() override;
    Command waitForCommand() override;
    NativeWindow nativeHandle() override { return nullptr; }

private:
    bool readLine(std::string* line);

    int inFd_;
    std::FILE* out_;
    // The same input, unbuffered, for the answers of Yes/No boxes.
    std::FILE* answers_;
    TerminalMessageBoxes boxes_;
    std::u16string title_;
    const Bitmap* picture_ = nullptr;
    bool shield_ = false;
    bool visible_ = false;
};

}  // namespace platform
