// Modal message boxes. Styles and answers carry the Windows API's values so
// that a Windows backend passes them through unchanged.
#pragma once

#include <string>

namespace platform {

// Style bits.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconWarning = 0x30;  // the exclamation mark
constexpr unsigned kMbIconMask = 0xF0;
constexpr unsigned kMbTypeMask = 0xF;
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbSetForeground = 0x10000;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The framework's rule for boxes whose style names no icon: OK boxes get the
// exclamation mark, Yes/No boxes the question mark.
inline unsigned withFrameworkIcon(unsigned style) {
    if ((style & kMbIconMask) != 0) return style;
    return style | ((style & kMbTypeMask) == kMbYesNo ? kMbIconQuestion : kMbIconWarning);
}

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button pressed (kIdOk, kIdYes,
    // kIdNo, kIdCancel).
    virtual int messageBox(const std::u16string& caption, const std::u16string& text,
                           unsigned style) = 0;
};

}  // namespace platform
