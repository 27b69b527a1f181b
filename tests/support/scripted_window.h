// A window for tests: records what the program shows and answers its Yes/No
// boxes from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/progress_window.h"

struct ShownMessage {
    std::u16string caption;
    std::u16string text;
    unsigned style;
    std::u16string statusThen;  // the status line while the box was shown
    bool visibleThen;
};

class ScriptedWindow : public platform::ProgressWindow {
public:
    // Answers for Yes/No boxes in order; when none is left, No.
    std::deque<int> answers;

    std::u16string title;
    std::u16string status;
    bool visible = false;
    bool everShown = false;
    std::vector<std::u16string> progress;
    std::vector<int> topIndexRequests;  // the index asked for, in order
    std::vector<int> linesAtTopIndexRequest;
    int repaints = 0;
    int endCount = 0;
    int endResult = 0;
    std::vector<ShownMessage> messages;
    std::vector<std::u16string> statusHistory;

    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override;
    void setTitle(const std::u16string& text) override { title = text; }
    void show() override { visible = everShown = true; }
    void hide() override { visible = false; }
    void setStatus(const std::u16string& text) override;
    void addProgressLine(const std::u16string& line) override { progress.push_back(line); }
    int progressLineCount() const override { return static_cast<int>(progress.size()); }
    void setTopIndex(int index) override;
    void repaint() override { ++repaints; }
    void endDialog(int result) override {
        ++endCount;
        endResult = result;
    }
};
