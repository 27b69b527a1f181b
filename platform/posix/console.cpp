#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::FILE* takeStandardOutputForData() {
    std::fflush(stdout);
    const int data = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (data < 0) return nullptr;
    std::FILE* stream = fdopen(data, "wb");
    if (stream == nullptr) {
        close(data);
        return nullptr;
    }
    // stdout keeps its FILE, now writing to where standard error goes.
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
