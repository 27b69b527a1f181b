// Standard error's lines and status line, with standard error put on a
// pipe or on a terminal for the length of a test.
#include "platform/standard_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Standard error goes to `writeEnd` until the object goes; what was
// written is read from `readEnd`.
class RedirectedStandardError {
public:
    RedirectedStandardError(int readEnd, int writeEnd) : read_(readEnd) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(writeEnd, STDERR_FILENO);
        close(writeEnd);
    }
    ~RedirectedStandardError() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(read_);
    }
    RedirectedStandardError(const RedirectedStandardError&) = delete;
    RedirectedStandardError& operator=(const RedirectedStandardError&) = delete;

    // What arrived so far.
    std::string drain() {
        std::fflush(stderr);
        std::string text;
        pollfd wait{read_, POLLIN, 0};
        char buffer[4096];
        while (poll(&wait, 1, 50) > 0 && (wait.revents & POLLIN)) {
            const ssize_t n = read(read_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int read_;
    int saved_;
};

RedirectedStandardError onPipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    return RedirectedStandardError(ends[0], ends[1]);
}

// A terminal that passes bytes unchanged (no "\n" to "\r\n").
RedirectedStandardError onTerminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal, 0);
    termios mode{};
    tcgetattr(terminal, &mode);
    cfmakeraw(&mode);
    tcsetattr(terminal, TCSANOW, &mode);
    return RedirectedStandardError(master, terminal);
}

TEST(StandardError, APipeGetsLinesOnly) {
    RedirectedStandardError err = onPipe();
    EXPECT_FALSE(platform::standardErrorShowsStatus());
    platform::showStandardErrorStatus(u"  1.0 MB / 2.0 MB (50%)");
    platform::writeStandardErrorLine(u"[status] 状態：完了");
    platform::showStandardErrorStatus(u"");
    EXPECT_EQ(err.drain(), "[status] 状態：完了\n");
}

TEST(StandardError, ATerminalGetsTheStatusRedrawnInPlace) {
    RedirectedStandardError err = onTerminal();
    EXPECT_TRUE(platform::standardErrorShowsStatus());
    platform::showStandardErrorStatus(u"  1.0 MB / 4.0 MB (25%)");
    platform::showStandardErrorStatus(u"  2.0 MB / 4.0 MB (50%)");
    platform::writeStandardErrorLine(u"[progress] b.dat");  // clears the status first
    platform::writeStandardErrorLine(u"[progress] c.dat");
    platform::showStandardErrorStatus(u"  3.0 MB / 4.0 MB (75%)");
    platform::showStandardErrorStatus(u"");
    platform::showStandardErrorStatus(u"");  // nothing left to clear
    EXPECT_EQ(err.drain(),
              "  1.0 MB / 4.0 MB (25%)"
              "\r\033[K  2.0 MB / 4.0 MB (50%)"
              "\r\033[K[progress] b.dat\n"
              "[progress] c.dat\n"
              "  3.0 MB / 4.0 MB (75%)"
              "\r\033[K");
}

}  // namespace
