// How far a long copy is, on a status line redrawn in place (a terminal):
// nothing during a file's first second, then "  52.4 MB / 975.2 MB (5%)",
// redrawn at most five times a second and cleared when the file is done.
// Short copies, the usual case, show nothing at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_ops.h"

class CopyProgressMeter {
public:
    using Show = std::function<void(const std::u16string& text)>;  // empty text: clear
    using Clock = std::function<std::uint32_t()>;                   // milliseconds, wrapping

    // Draws with `show`; without one the meter is off.
    CopyProgressMeter(Show show, Clock clock) : show_(std::move(show)), clock_(std::move(clock)) {}

    // Standard error's status line when it is a terminal (off otherwise),
    // timed by the system's tick count.
    static CopyProgressMeter forStandardError();

    bool on() const { return static_cast<bool>(show_); }

    // A file's copy starts. Returns what the copy reports to
    // (platform::copyFileForUpdate); empty while the meter is off, so that
    // an unwatched copy goes in the largest pieces.
    platform::CopyProgress begin();
    // `copied` of `total` bytes are done.
    void update(std::uint64_t copied, std::uint64_t total);
    // The file is done (or failed): clears what was drawn, before anything
    // else is written.
    void end();

private:
    Show show_;
    Clock clock_;
    std::uint32_t started_ = 0;
    std::uint32_t drawnAt_ = 0;
    bool drawn_ = false;
};

// "  52.4 MB / 975.2 MB (5%)": megabytes of 10^6 bytes with one decimal
// (cut, not rounded), the percentage cut and at most 100; 0% of nothing.
std::u16string copyProgressText(std::uint64_t copied, std::uint64_t total);
