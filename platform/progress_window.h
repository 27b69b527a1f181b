// The updater's window: a title, a status line and a progress list, plus
// the message boxes shown over it.
#pragma once

#include <memory>
#include <string>

#include "platform/message_box.h"

namespace platform {

class ProgressWindow : public MessageBoxes {
public:
    virtual void setTitle(const std::u16string& title) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setStatus(const std::u16string& text) = 0;
    virtual void addProgressLine(const std::u16string& line) = 0;
    virtual int progressLineCount() const = 0;
    // Makes line `index` the top visible one, as far as the list can scroll.
    virtual void setTopIndex(int index) = 0;
    // Invalidates and repaints at once: nothing else processes messages
    // while files are copied.
    virtual void repaint() = 0;
    // Ends the modal dialog with `result`.
    virtual void endDialog(int result) = 0;
};

// The backend's window for the updater: dialog template 102 with icon 131
// on Windows, the terminal on POSIX.
std::unique_ptr<ProgressWindow> createProgressWindow();

}  // namespace platform
