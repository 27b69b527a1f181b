// A dialog on a scripted window, for driving the updater's steps directly.
#pragma once

#include "tests/support/scripted_window.h"
#include "updater/patcher_dlg.h"
#include "updater/tamblor_app.h"

struct ScriptedDialog {
    ScriptedWindow window;
    CTamblorApp app{window, [] { return true; }};
    CPatcherDlg dlg{app};

    // Texts of the message boxes shown so far.
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> result;
        for (const ShownMessage& m : window.messages) result.push_back(m.text);
        return result;
    }
};
