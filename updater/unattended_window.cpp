/*
 * Turns message boxes into tagged lines, one for each line of text, and answers every Yes/No box
 * with Yes.
 */
#include "updater/unattended_window.h"

#include "platform/message_box.h"

void UnattendedWindow::writeLine(const char16_t* tag, const std::u16string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        // When no newline is left, end is npos and substr takes the rest; a trailing newline gives
        // one last tagged line with empty text.
        output_(std::u16string(u"[") + tag + u"] " + text.substr(start, end - start));
        if (end == std::u16string::npos) return;
        start = end + 1;
    }
}

int UnattendedWindow::messageBox(const std::u16string&, const std::u16string& text, unsigned style) {
    if ((style & platform::kMbTypeMask) != platform::kMbYesNo) {
        writeLine(u"message", text);
        return platform::kIdOk;
    }
    writeLine(u"question", text);
    writeLine(u"answer", u"Yes");
    return platform::kIdYes;
}
