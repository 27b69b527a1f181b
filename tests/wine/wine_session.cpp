/*
 * Runs the Windows programs under Wine for the tests and reads back what they showed. Each
 * WineSession forks its own Xvfb and keeps a scratch folder whose stderr.log collects the standard
 * error of every program started with logging. With WINEDEBUG tracing only msgbox, that log gets
 * one line per message box, which messageBoxes decodes and the waiters poll every 200 ms until a
 * deadline. Windows are found by exact title with xdotool and answered by focusing them and typing
 * a key. Spawned programs lead their own process group so WineProgram can kill the whole group,
 * and the session's destructor stops the Wine server, then Xvfb, then removes the scratch folder
 * unless KEEP_WINE_SESSION is set.
 */
#include "tests/wine/wine_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The polling step of every wait below.
void shortPause() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

bool isExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// In a child process: the environment `env` added (an entry without "="
// removes that variable), then `argv` run in place of the child; never
// returns.
[[noreturn]] void execWith(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    for (const std::string& entry : env) {
        // putenv keeps the pointer itself, which stays valid because `env` outlives the exec in
        // this child.
        if (entry.find('=') == std::string::npos) unsetenv(entry.c_str());
        else putenv(const_cast<char*>(entry.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the status shells give a command that could not be
    // run.
    _exit(127);
}

// Runs a command to its end and gives what it printed on standard output;
// `status` (when given) receives its exit status.
std::string capture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int* status = nullptr) {
    int out[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the program; the copy dup2 makes on
    // descriptor 1 does not inherit the flag, so standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return std::string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        // Standard error goes to /dev/null so that only standard output is captured.
        dup2(null, 2);
        execWith(argv, env);
    }
    // The parent must close its write end, or read below never sees end of file after the child
    // exits.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int result = 0;
    waitpid(pid, &result, 0);
    // A child ended by a signal reports -1.
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return text;
}

// Wine writes a traced string as L"..." with \" \\ \n \r \t and \xxxx
// (four hex digits) for everything outside printable ASCII.
std::u16string decodeTracedString(const std::string& line, std::size_t start) {
    // Reads from `start` up to the first unescaped quote. Each plain byte becomes one UTF-16 unit,
    // so only ASCII passes through unchanged. A backslash followed by four hex digits becomes one
    // unit: the text \3042 decodes to U+3042. A backslash as the last character is kept as it is.
    std::u16string text;
    for (std::size_t i = start; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            text += static_cast<char16_t>(static_cast<unsigned char>(line[i]));
            continue;
        }
        const char next = line[++i];
        if (next == 'n') text += u'\n';
        else if (next == 'r') text += u'\r';
        else if (next == 't') text += u'\t';
        else if (next == '"' || next == '\\') text += static_cast<char16_t>(next);
        else if (std::isxdigit(static_cast<unsigned char>(next)) && i + 3 < line.size()) {
            text += static_cast<char16_t>(std::stoul(line.substr(i, 4), nullptr, 16));
            i += 3;
        }
    }
    return text;
}

std::string regexEscaped(const std::string& text) {
    // Anchored at both ends so xdotool's --name, which matches a regular expression, accepts only
    // the exact title and not a longer one containing it; "a (b)" becomes "^a \(b\)$". Bytes of
    // non-ASCII UTF-8 pass through unescaped.
    std::string out = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out + "$";
}

}  // namespace

WineProgram::~WineProgram() {
    if (pid_ <= 0) return;
    // The negative pid reaches the whole process group that spawn created, so the wine loader's
    // children die too; waitpid then reaps the leader.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

int WineProgram::wait(int seconds) {
    if (pid_ <= 0) return -1;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG lets the loop check the deadline every 200 ms instead of blocking.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Cleared once reaped, so the destructor does not signal a pid that may since have
            // been reused.
            pid_ = -1;
            // A program ended by a signal reports 128 plus its number, as shells do.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        shortPause();
    }
    return -1;
}

WineSession::WineSession() {
    prefix_ = winePrefixOfTheRun();
    if (prefix_.empty()) {
        failure_ = "no Wine prefix: the wine_prefix fixture did not run";
        return;
    }
    char pattern[] = "/tmp/wine-session-XXXXXX";
    // mkdtemp replaces the X's in `pattern` in place, which is why a writable array is used.
    if (mkdtemp(pattern) == nullptr) {
        failure_ = "no scratch folder";
        return;
    }
    scratch_ = pattern;
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = fork();
    if (xvfb_ == 0) {
        close(fds[0]);
        const int log = open((scratch_ + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(log, 1);
        dup2(log, 2);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd makes Xvfb choose a free display number and write it to the inherited write
        // end of the pipe, whose descriptor number is passed as text.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number and its line end apart: read the whole line
    // before closing, or its second write fails and ends it.
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start";
        return;
    }
    // A display number "99" gives DISPLAY=:99.
    display_ = ":" + number;
}

WineSession::~WineSession() {
    // Ends every Wine process still running on the prefix before the display they use goes away.
    if (!prefix_.empty()) capture({"wineserver", "-k"}, environment());
    if (xvfb_ > 0) {
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
    }
    if (!scratch_.empty() && std::getenv("KEEP_WINE_SESSION") == nullptr) capture({"rm", "-rf", scratch_}, {});
}

std::string WineSession::driveC(const std::string& relative) const {
    return prefix_ + "/drive_c/" + relative;
}

std::vector<std::string> WineSession::environment() const {
    // Debug output is off except the msgbox trace that messageBoxes parses, and start adds nothing
    // to it. The empty override disables mscoree and mshtml for every program in the session.
    return {"DISPLAY=" + display_,
            "WINEPREFIX=" + prefix_,
            "WINEARCH=win64",
            "WINEDEBUG=-all,trace+msgbox",
            "WINEDLLOVERRIDES=mscoree,mshtml=",
            "LANG=ja_JP.UTF-8",
            "LC_ALL=ja_JP.UTF-8"};
}

pid_t WineSession::spawn(const std::vector<std::string>& argv, bool toLog,
                         const std::vector<std::string>& env) {
    const std::string log = scratch_ + "/stderr.log";
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leads a new process group, which ~WineProgram kills as a whole.
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        // With toLog false, all output goes to /dev/null and nothing reaches the session's error
        // log.
        const int out = toLog ? open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600) : null;
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        execWith(argv, env);
    }
    return pid;
}

int WineSession::runTool(const std::vector<std::string>& arguments) {
    // 64-bit tools need no 32-bit start first.
    std::vector<std::string> argv = {"/usr/lib/wine/wine64"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    WineProgram tool(spawn(argv, false, environment()));
    // A tool still running after 120 s yields -1 and is killed as `tool` goes out of scope.
    return tool.wait(120);
}

bool WineSession::addLocalMachineString(const std::string& key, const std::string& name,
                                        const std::string& value) {
    // /f replaces an existing value without asking; /reg:32 writes into the 32-bit view of the
    // registry.
    return runTool({"reg", "add", "HKLM\\" + key, "/v", name, "/t", "REG_SZ", "/d", value, "/f",
                    "/reg:32"}) == 0;
}

void WineSession::flushRegistry() {
    // -k ends the server; -w waits until it has exited.
    capture({"wineserver", "-k"}, environment());
    capture({"wineserver", "-w"}, environment());
}

WineProgram WineSession::start(const std::string& exe, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"wine", exe};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return WineProgram(spawn(argv, true, environment()));
}

WineProgram WineSession::startWithoutDisplay(const std::string& exe,
                                             const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"wine", exe};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environment();
    for (std::string& entry : env) {
        // An entry without "=" makes execWith unset DISPLAY, and the extra channel logs window
        // creation.
        if (entry.rfind("DISPLAY=", 0) == 0) entry = "DISPLAY";
        if (entry.rfind("WINEDEBUG=", 0) == 0) entry += ",err+winediag";
    }
    return WineProgram(spawn(argv, true, env));
}

std::string WineSession::errorLog() const { return readFile(scratch_ + "/stderr.log"); }

std::vector<std::u16string> WineSession::messageBoxes() const {
    static const std::string kMarker = "MSGBOX_OnInit L\"";
    std::vector<std::u16string> boxes;
    const std::string log = errorLog();
    // Searching again from at + 1 moves past the marker just found, so each box line is taken once
    // and in log order.
    for (std::size_t at = log.find(kMarker); at != std::string::npos; at = log.find(kMarker, at + 1)) {
        const std::size_t end = log.find('\n', at);
        // The decoding starts right after the marker's opening quote; when the last line has no
        // newline, `end` is npos and substr takes the rest of the log.
        boxes.push_back(decodeTracedString(log.substr(at, end - at), kMarker.size()));
    }
    return boxes;
}

std::vector<std::u16string> WineSession::waitForMessageBoxes(std::size_t count, int seconds) const {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::u16string> boxes = messageBoxes();
    // The log is re-read whole on each pass; at the deadline the boxes found so far are returned,
    // possibly fewer than `count`.
    while (boxes.size() < count && Clock::now() < deadline) {
        shortPause();
        boxes = messageBoxes();
    }
    return boxes;
}

unsigned long WineSession::waitForWindow(const std::u16string& title, int seconds) const {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    const std::string pattern = regexEscaped(platform::toUtf8(title));
    do {
        const std::string found =
            capture({"xdotool", "search", "--onlyvisible", "--name", pattern}, environment());
        // xdotool prints one window id per line; the largest is taken as the newest, and 0 means
        // none matched.
        unsigned long newest = 0;
        std::size_t start = 0;
        while (start < found.size()) {
            const std::size_t end = found.find('\n', start);
            const std::string line = found.substr(start, end - start);
            if (!line.empty()) newest = std::max(newest, std::stoul(line));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (newest != 0) return newest;
        shortPause();
    } while (Clock::now() < deadline);
    return 0;
}

// Keys go through the X test extension to the focused window: Wine, like
// most programs, ignores key events that another client sends directly.
bool WineSession::pressKey(unsigned long id, const std::string& key) {
    int status = 0;
    // windowfocus --sync waits until the focus has moved; timeout bounds that wait at 10 seconds.
    capture({"timeout", "10", "xdotool", "windowfocus", "--sync", std::to_string(id)}, environment(),
            &status);
    if (status != 0) return false;
    shortPause();
    capture({"xdotool", "key", key}, environment(), &status);
    return status == 0;
}

bool WineSession::answer(const std::u16string& title, const std::string& key) {
    const unsigned long id = waitForWindow(title);
    return id != 0 && pressKey(id, key);
}

bool WineSession::screenshot(const std::string& path) {
    capture({"import", "-window", "root", path}, environment());
    struct stat info {};
    // The exit status of import is not read; a non-empty file at `path` is taken as success.
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

std::string windowsProgram(const std::string& relative) {
    const std::string path = std::string(WINDOWS_BUILD_DIR) + "/" + relative;
    // A readable file is accepted even without execute permission.
    return isExecutable(path) || access(path.c_str(), R_OK) == 0 ? path : std::string();
}

std::string winePrefixOfTheRun() {
    const std::string prefix = WINE_TEST_PREFIX;
    // A prefix counts only when its system.reg can be read.
    return access((prefix + "/system.reg").c_str(), R_OK) == 0 ? prefix : std::string();
}
