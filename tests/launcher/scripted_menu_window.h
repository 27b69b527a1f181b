// A launcher window for tests: records what the launcher shows and answers
// waitForCommand from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/menu_window.h"

// One messageBox call. visibleThen records whether show() had already been called.
struct ShownBox {
    std::u16string caption;
    std::u16string text;
    unsigned style;
    bool visibleThen;
};

// Every setter only stores its arguments. nativeHandle returns this, so tests compare a start
// call's owner with &window.
class ScriptedMenuWindow : public platform::MenuWindow {
public:
    // Commands in order; when none is left, Cancel (the window is closed).
    std::deque<Command> commands;

    int icon = 0;
    std::u16string title;
    const platform::Bitmap* picture = nullptr;
    // Copied when setPicture is called; 0 when the bitmap is null.
    int pictureWidth = 0;  // the picture's size when it was set
    int pictureHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int buttonRight = 0;
    int buttonBottom = 0;
    bool shield = false;
    bool visible = false;
    int commandsTaken = 0;
    std::vector<ShownBox> boxes;

    int messageBox(const std::u16string& caption, const std::u16string& text,
                   unsigned style) override {
        // Always answers OK, whatever the style.
        boxes.push_back({caption, text, style, visible});
        return platform::kIdOk;
    }
    void setIcon(int resourceId) override { icon = resourceId; }
    void setTitle(const std::u16string& text) override { title = text; }
    void setPicture(const platform::Bitmap* bitmap) override {
        picture = bitmap;
        pictureWidth = bitmap ? bitmap->width() : 0;
        pictureHeight = bitmap ? bitmap->height() : 0;
    }
    void setClientSize(int width, int height) override {
        clientWidth = width;
        clientHeight = height;
    }
    void placeButtonLowerRight(int right, int bottom) override {
        buttonRight = right;
        buttonBottom = bottom;
    }
    void setShield(bool on) override { shield = on; }
    void show() override { visible = true; }
    // Counts every call, including those answered with Cancel once the script is empty.
    Command waitForCommand() override {
        ++commandsTaken;
        if (commands.empty()) return Command::Cancel;
        Command next = commands.front();
        commands.pop_front();
        return next;
    }
    platform::NativeWindow nativeHandle() override { return this; }
};
