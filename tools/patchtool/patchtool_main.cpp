// patchtool on POSIX: the arguments and the terminal in UTF-8.
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "platform/console.h"
#include "tools/patchtool/commands.h"
#include "tools/patchtool/terminal_console.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(platform::fromUtf8(argv[i]));
    // Results own standard output; the debug log's lines go to standard error.
    TerminalConsole console(platform::takeStandardOutputForData());
    return runPatchtool(arguments, console);
}
