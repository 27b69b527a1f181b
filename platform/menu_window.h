// The launcher's window: a picture, one button that starts something, and
// the message boxes shown over it.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace platform {

class MenuWindow : public MessageBoxes {
public:
    enum class Command { Ok, Cancel };

    // The window's icon, big and small, from resource `resourceId`.
    virtual void setIcon(int resourceId) = 0;
    virtual void setTitle(const std::u16string& title) = 0;
    // The picture painted as background from its point 0,0, cut to the
    // client area; null: the system's standard dialog background. The
    // window keeps the pointer until it is replaced or the window ends.
    virtual void setPicture(const Bitmap* picture) = 0;
    // Resizes the window so that its client area is `width` by `height`
    // pixels, keeping its position.
    virtual void setClientSize(int width, int height) = 0;
    // Moves the button, keeping its size, so that its lower right corner is
    // at client point `right`, `bottom`.
    virtual void placeButtonLowerRight(int right, int bottom) = 0;
    // Marks the button with the elevation shield (BCM_SETSHIELD).
    virtual void setShield(bool shield) = 0;
    virtual void show() = 0;
    // Waits for the user: Ok when the button is pressed (click or Enter),
    // Cancel when the window is closed (Esc, close box, end of input).
    virtual Command waitForCommand() = 0;
    // Owner for prompts of the system (elevation); null when none.
    virtual NativeWindow nativeHandle() = 0;
};

// The backend's window for the launcher: dialog template 130 on Windows,
// the terminal on POSIX.
std::unique_ptr<MenuWindow> createMenuWindow();

}  // namespace platform
