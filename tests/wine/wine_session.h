// The Windows programs under Wine, for end-to-end tests: one session per
// test with its own Xvfb display, on the prefix the test run made (shared by
// the Wine tests, which run one at a time). Message boxes are read from
// Wine's "msgbox" trace; windows are found and driven with xdotool; the
// session ends its prefix's Wine server and its Xvfb by PID.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started under Wine. Killed (with its wine loader) if still
// running when the object goes.
class WineProgram {
public:
    explicit WineProgram(pid_t pid) : pid_(pid) {}
    ~WineProgram();
    WineProgram(WineProgram&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    // The exit status; -1 when it has not ended within `seconds`.
    int wait(int seconds = 120);

private:
    pid_t pid_;
};

class WineSession {
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Empty when the session is usable; otherwise what went wrong.
    const std::string& failure() const { return failure_; }

    // The prefix and its C: drive as native paths.
    std::string prefix() const { return prefix_; }
    std::string driveC(const std::string& relative) const;

    // A Wine tool run to its end (e.g. {"reg", "add", ...}); its exit status.
    int runTool(const std::vector<std::string>& arguments);
    // Adds a string value under HKLM in the 32-bit view.
    bool addLocalMachineString(const std::string& key, const std::string& name,
                               const std::string& value);
    // Makes the Wine server write the registry to system.reg (it ends the
    // server; the next program starts a new one).
    void flushRegistry();

    // Starts `exe` (a native path) under Wine with `arguments`.
    WineProgram start(const std::string& exe, const std::vector<std::string>& arguments = {});
    // The same without a display, with Wine's diagnostics of window
    // creation on: a program that makes any window leaves
    // "nodrv_CreateWindow" in the error log.
    WineProgram startWithoutDisplay(const std::string& exe,
                                    const std::vector<std::string>& arguments = {});

    // The texts of the message boxes shown so far, in order.
    std::vector<std::u16string> messageBoxes() const;
    // Waits until at least `count` boxes were shown; their texts, or fewer
    // after `seconds`.
    std::vector<std::u16string> waitForMessageBoxes(std::size_t count, int seconds = 60) const;

    // Waits for a visible window titled exactly `title`; its X window id, or
    // 0 after `seconds`. With several, the newest (a message box over its
    // dialog) is taken.
    unsigned long waitForWindow(const std::u16string& title, int seconds = 60) const;
    // Focuses window `id` and types `key` (xdotool's key names).
    bool pressKey(unsigned long id, const std::string& key);
    // Shows `title`'s newest window the key `key`; false when none shows.
    bool answer(const std::u16string& title, const std::string& key);
    // A picture of the whole screen as PNG.
    bool screenshot(const std::string& path);

    // What everything started in this session wrote to standard error.
    std::string errorLog() const;

private:
    std::vector<std::string> environment() const;
    // An entry of `env` without "=" removes that variable.
    pid_t spawn(const std::vector<std::string>& argv, bool toLog, const std::vector<std::string>& env);

    std::string failure_;
    std::string prefix_;
    std::string display_;
    std::string scratch_;
    pid_t xvfb_ = -1;
};

// Where the Windows build put a program ("updater/tamblor.exe"); empty when
// it is not there.
std::string windowsProgram(const std::string& relative);

// The prefix the run's fixture made; empty when it is missing.
std::string winePrefixOfTheRun();
