// The updater's window in an unattended run (-silent): nothing is shown
// and nothing waits. What the dialog would have shown becomes lines, one
// for each change a person would have seen:
//   [title] T, [status] S      once the window shows, then on each change
//   [progress] P               each line of the progress list
//   [message] M                each line of an OK box's text
//   [question] Q, [answer] Yes each line of a Yes/No box, answered Yes
#pragma once

#include <functional>
#include <string>

#include "platform/progress_window.h"

class UnattendedWindow : public platform::ProgressWindow {
public:
    using LineOutput = std::function<void(const std::u16string& line)>;
    explicit UnattendedWindow(LineOutput output) : output_(std::move(output)) {}

    // Writes the box's text; Yes for a Yes/No box, OK for any other.
    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override;
    void setTitle(const std::u16string& title) override;
    void show() override;
    void hide() override { visible_ = false; }
    void setStatus(const std::u16string& text) override;
    void addProgressLine(const std::u16string& line) override;
    int progressLineCount() const override { return lines_; }
    void setTopIndex(int) override {}
    void repaint() override {}
    void endDialog(int) override {}

private:
    void write(const char16_t* tag, const std::u16string& text);

    LineOutput output_;
    std::u16string title_;
    std::u16string status_;
    bool visible_ = false;
    int lines_ = 0;
};
