// main on POSIX: the arguments arrive as UTF-8.
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "platform/program_entry.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(platform::fromUtf8(argv[i]));
    return programMain(arguments);
}
