// The program is started by a double fork: the middle child makes a new
// session and forks the program, then ends at once and is reaped here, so
// the program is orphaned to init and never becomes our zombie. A
// close-on-exec pipe carries the errno of a failed chdir or exec back, which
// makes the failure synchronous as ShellExecuteExW's is.
#include "platform/process.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/native_path.h"
#include "platform/posix/utf8.h"
#include "platform/posix/windows_error_code.h"

namespace platform {
namespace {

// Which step of the start failed, sent before the errno.
enum FailedStep : int { kStepChdir = 1, kStepExec = 2 };

bool exists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

// "tamblor.exe" names "tamblor" here when only the latter exists.
std::string nativeProgram(const std::u16string& file) {
    std::string program = nativePath(file);
    const std::string exe = ".exe";
    if (program.size() > exe.size() &&
        program.compare(program.size() - exe.size(), exe.size(), exe) == 0 && !exists(program)) {
        std::string bare = program.substr(0, program.size() - exe.size());
        if (exists(bare)) return bare;
    }
    return program;
}

std::vector<std::string> splitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void reportAndExit(int pipeOut, int step) {
    int message[2] = {step, errno};
    (void)!::write(pipeOut, message, sizeof message);
    _exit(127);
}

// Runs in the middle child: only async-signal-safe calls from here on.
[[noreturn]] void startDetached(int pipeOut, const char* directory, char* const argv[]) {
    ::setsid();
    pid_t program = ::fork();
    if (program < 0) reportAndExit(pipeOut, kStepExec);
    if (program > 0) _exit(0);
    if (directory[0] != '\0' && ::chdir(directory) != 0) reportAndExit(pipeOut, kStepChdir);
    ::execv(argv[0], argv);
    reportAndExit(pipeOut, kStepExec);
    _exit(127);
}

unsigned errorOfFailedStart(const int message[2]) {
    // An unusable working folder is reported as Windows reports it.
    if (message[0] == kStepChdir) return kErrorDirectory;
    return posix::windowsErrorFromErrno(message[1]);
}

bool fail(unsigned code, unsigned* error) {
    if (error != nullptr) *error = code;
    return false;
}

}  // namespace

bool shellExecute(NativeWindow, const std::u16string& file, const std::u16string& parameters,
                  const std::u16string& directory, unsigned* error) {
    const std::string program = nativeProgram(file);
    const std::string folder = nativePath(directory);
    std::vector<std::string> words = splitAtBlanks(toUtf8(parameters));
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(posix::windowsErrorFromErrno(errno), error);
    pid_t middle = ::fork();
    if (middle < 0) {
        const int forkError = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return fail(posix::windowsErrorFromErrno(forkError), error);
    }
    if (middle == 0) {
        ::close(pipeFds[0]);
        startDetached(pipeFds[1], folder.c_str(), argv.data());
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int message[2] = {0, 0};
    ssize_t got;
    while ((got = ::read(pipeFds[0], message, sizeof message)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    if (got == static_cast<ssize_t>(sizeof message)) return fail(errorOfFailedStart(message), error);
    if (got != 0) return fail(kErrorGenFailure, error);
    if (error != nullptr) *error = 0;
    return true;
}

void prepareUserInterfaceThread() {}

}  // namespace platform
