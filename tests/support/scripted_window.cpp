/*
 * Records each call the program makes on its progress window and answers message boxes from the
 * answers queue.
 */
#include "tests/support/scripted_window.h"

#include "platform/message_box.h"

int ScriptedWindow::messageBox(const std::u16string& caption, const std::u16string& text,
                               unsigned style) {
    messages.push_back({caption, text, style, status, visible});
    // Boxes other than Yes/No get OK and consume no scripted answer.
    if ((style & platform::kMbTypeMask) != platform::kMbYesNo) return platform::kIdOk;
    if (answers.empty()) return platform::kIdNo;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedWindow::setStatus(const std::u16string& text) {
    status = text;
    statusHistory.push_back(text);
}

void ScriptedWindow::setTopIndex(int index) {
    topIndexRequests.push_back(index);
    // Keeps how many progress lines existed when the scroll was requested, paired with
    // topIndexRequests by position.
    linesAtTopIndexRequest.push_back(progressLineCount());
}
