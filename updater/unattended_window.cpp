#include "updater/unattended_window.h"

#include "platform/message_box.h"

void UnattendedWindow::write(const char16_t* tag, const std::u16string& text) {
    // A text of several lines gives as many lines, each tagged, so that
    // every line of the log says what it is.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        output_(std::u16string(u"[") + tag + u"] " + text.substr(start, end - start));
        if (end == std::u16string::npos) return;
        start = end + 1;
    }
}

int UnattendedWindow::messageBox(const std::u16string&, const std::u16string& text, unsigned style) {
    if ((style & platform::kMbTypeMask) != platform::kMbYesNo) {
        write(u"message", text);
        return platform::kIdOk;
    }
    write(u"question", text);
    write(u"answer", u"Yes");
    return platform::kIdYes;
}

void UnattendedWindow::setTitle(const std::u16string& title) {
    title_ = title;
    if (visible_) write(u"title", title_);
}

void UnattendedWindow::show() {
    if (visible_) return;
    visible_ = true;
    write(u"title", title_);
    write(u"status", status_);
}

void UnattendedWindow::setStatus(const std::u16string& text) {
    status_ = text;
    if (visible_) write(u"status", status_);
}

void UnattendedWindow::addProgressLine(const std::u16string& line) {
    ++lines_;
    write(u"progress", line);
}
