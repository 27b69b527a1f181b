// The updater's window in an unattended run (-silent): nothing is shown
// and nothing waits. What the dialog would have shown becomes lines, one
// for each change a person would have seen (line_progress_window.h):
//   [title] T, [status] S      once the window shows, then on each change
//   [progress] P               each line of the progress list
//   [message] M                each line of an OK box's text
//   [question] Q, [answer] Yes each line of a Yes/No box, answered Yes
// A text of several lines gives as many lines, each tagged, so that every
// line of the log says what it is.
#pragma once

#include <functional>
#include <string>

#include "platform/line_progress_window.h"

class UnattendedWindow : public platform::LineProgressWindow {
public:
    using LineOutput = std::function<void(const std::u16string& line)>;
    explicit UnattendedWindow(LineOutput output) : output_(std::move(output)) {}

    // Writes the box's text; Yes for a Yes/No box, OK for any other.
    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override;

protected:
    void writeLine(const char16_t* tag, const std::u16string& text) override;

private:
    LineOutput output_;
};
