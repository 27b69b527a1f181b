// A program running beside the test: its standard input is a pipe the test
// writes to or closes, its standard error goes to a file the test can read
// while it runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.h"

class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::string& errorFile,
                   const std::map<std::string, std::string>& env)
        : errorFile_(errorFile) {
        int in[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        input_ = in[1];
    }
    ~RunningProgram() {
        closeInput();
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void write(const std::string& text) { (void)!::write(input_, text.data(), text.size()); }
    void closeInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }
    std::string errorText() const { return readFile(errorFile_); }

    // True once standard error holds `text`; false after 30 seconds.
    bool waitForError(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (errorText().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The exit status (128 + signal when killed).
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    std::string errorFile_;
    pid_t pid_ = -1;
    int input_ = -1;
    bool exited_ = false;
};
