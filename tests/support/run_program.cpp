/*
 * Runs a program as a child process with its standard input, output and error on pipes, feeds it
 * the given input, collects both outputs and reports how it ended. runProgram makes the pipes and
 * forks. The child rewires its descriptors and execs in childSetUp. The parent moves data in pump
 * until both outputs close, killing the child once a time limit passes, then waits for it.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

void childSetUp(const ProgramRun& run, int in[2], int out[2], int err[2]) {
    // dup2 copies do not carry O_CLOEXEC, so descriptors 0 to 2 survive the exec while the
    // original pipe ends, closed next, do not.
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // Exit codes 126 and 127 mark a failed chdir or exec, the codes a shell uses for these cases.
    if (!run.workingDir.empty() && chdir(run.workingDir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.program.c_str()));
    for (const std::string& a : run.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(run.program.c_str(), argv.data());
    _exit(127);
}

// Feeds the input and drains both outputs until the child closes them.
void pump(const ProgramRun& run, int inFd, int outFd, int errFd, pid_t pid, ProgramResult& result) {
    size_t written = 0;
    // With no input, stdin is closed at once so the child reads end of file.
    if (run.input.empty()) { close(inFd); inFd = -1; }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(run.timeoutSeconds);
    const auto killAt = run.killAfterMilliseconds < 0 ? deadline
                                                      : start + std::chrono::milliseconds(run.killAfterMilliseconds);
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, 3, run.killAfterMilliseconds < 0 ? 200 : 5) < 0) break;
        // Once past the limit, the child is killed on each pass; the loop still ends only when its
        // outputs close.
        if (std::chrono::steady_clock::now() > std::min(deadline, killAt)) kill(pid, SIGKILL);
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? outFd : errFd;
            if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) { close(fd); fd = -1; continue; }
            (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(inFd, run.input.data() + written, run.input.size() - written);
            if (n <= 0 || (written += static_cast<size_t>(n)) == run.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
}

}  // namespace

ProgramResult runProgram(const ProgramRun& run) {
    ProgramResult result;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        return result;
    }
    // Ignored so that writing to a child that has already exited fails with an error instead of
    // ending this process.
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) childSetUp(run, in, out, err);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    pump(run, in[1], out[0], err[0], pid, result);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, so SIGKILL gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string builtTamblor() { return std::string(TEST_BINARY_DIR) + "/updater/tamblor"; }
std::string builtVeskin() { return std::string(TEST_BINARY_DIR) + "/launcher/veskin"; }
std::string builtPatchtool() { return std::string(TEST_BINARY_DIR) + "/tools/patchtool/patchtool"; }
