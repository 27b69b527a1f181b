/*
 * Checks process helpers on POSIX: where the running program lives, what reaches standard output
 * and what does not, a millisecond tick count compared with /proc/uptime, and how debugBreak
 * behaves with and without a tracer. The tracer test forks a child that asks to be traced and
 * drives it through each of its stops with ptrace.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/debug_output.h"
#include "platform/debugger.h"
#include "platform/posix/utf8.h"
#include "platform/program_path.h"

namespace {

TEST(ProgramPath, FolderAndBaseNameOfTheTestProgram) {
    const std::string folder = platform::toUtf8(platform::programFolder());
    const std::string name = platform::toUtf8(platform::programBaseName());
    // The test binary must be named platform_tests; the folder is absolute with no trailing slash,
    // so joining it and the name with one slash names an existing file.
    EXPECT_EQ(name, "platform_tests");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_NE(folder.back(), '/');
    struct stat info {};
    EXPECT_EQ(stat((folder + "/" + name).c_str(), &info), 0);
}

TEST(DebugOutput, StandardOutputGetsTheLineInUtf8AsGiven) {
    testing::internal::CaptureStdout();
    // The percent signs and %s must come through literally, which shows the text is written as is
    // and never used as a format.
    platform::writeStandardOutput(u"[ERROR] 状態 100% %s\n");
    platform::writeStandardOutput(u"no line end");
    platform::writeDebuggerOutput(u"not on stdout\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ERROR] \xE7\x8A\xB6\xE6\x85\x8B 100% %s\nno line end");
}

TEST(DebugOutput, TickCountIsMillisecondsSinceBoot) {
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    // Truncated to 32 bits the way a tick count wraps, so the unsigned difference below stays
    // small across a wrap: ticks 3 and expected 4294967295 differ by 4.
    const std::uint32_t expected = static_cast<std::uint32_t>(static_cast<std::uint64_t>(uptime * 1000));
    const std::uint32_t ticks = platform::tickCount();
    // /proc/uptime has 10 ms steps; allow generously for a slow machine.
    EXPECT_LT(static_cast<std::uint32_t>(ticks - expected), 5000u);
    EXPECT_GE(static_cast<std::uint32_t>(platform::tickCount() - ticks), 0u);
}

TEST(Debugger, WithoutDebuggerBreakSaysSoAndReturns) {
    // An attached debugger would catch the break, so the test only runs when none is present.
    if (platform::isDebuggerPresent()) GTEST_SKIP() << "running under a debugger";
    testing::internal::CaptureStderr();
    platform::debugBreak();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no debugger"), std::string::npos);
}

TEST(Debugger, UnderATracerBreakRaisesSigtrap) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Exit code 77 marks a refused PTRACE_TRACEME, so the parent can skip instead of fail.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(77);
        raise(SIGSTOP);  // let the parent see us traced
        if (!platform::isDebuggerPresent()) _exit(3);
        platform::debugBreak();
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "ptrace not permitted here";
    // The first stop is the child's own SIGSTOP. Continuing without passing a signal lets it run
    // on into debugBreak.
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGSTOP);
    ASSERT_EQ(ptrace(PTRACE_CONT, pid, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "child ended with status " << status;
    // Under a tracer, debugBreak must stop the child with SIGTRAP. Continuing once more lets it
    // reach _exit(0), which shows the break returns.
    EXPECT_EQ(WSTOPSIG(status), SIGTRAP);
    ASSERT_EQ(ptrace(PTRACE_CONT, pid, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
