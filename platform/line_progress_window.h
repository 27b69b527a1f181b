// The updater's window told as tagged lines, for where there is no window
// to draw: the terminal build and the unattended run. What a person would
// see change becomes a line "[tag] text": the title and the status when
// the window shows and on each change while it shows, and every line of
// the progress list as it comes. The message boxes are the subclass's.
#pragma once

#include <string>

#include "platform/progress_window.h"

namespace platform {

class LineProgressWindow : public ProgressWindow {
public:
    void setTitle(const std::u16string& title) override {
        title_ = title;
        if (visible_) writeLine(u"title", title_);
    }
    void show() override {
        if (visible_) return;
        visible_ = true;
        writeLine(u"title", title_);
        writeLine(u"status", status_);
    }
    void hide() override { visible_ = false; }
    void setStatus(const std::u16string& text) override {
        status_ = text;
        if (visible_) writeLine(u"status", status_);
    }
    void addProgressLine(const std::u16string& line) override {
        ++lines_;
        writeLine(u"progress", line);
    }
    int progressLineCount() const override { return lines_; }
    void setTopIndex(int) override {}
    void repaint() override {}
    void endDialog(int) override {}

protected:
    // Tells `text` under `tag` ("title", "status", "progress").
    virtual void writeLine(const char16_t* tag, const std::u16string& text) = 0;

private:
    std::u16string title_;
    std::u16string status_;
    bool visible_ = false;
    int lines_ = 0;
};

}  // namespace platform
