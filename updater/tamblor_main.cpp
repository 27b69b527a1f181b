// The updater on POSIX: the terminal stands in for the dialog window.
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/posix/terminal_window.h"
#include "runtime/timer_manager.h"
#include "updater/tamblor_app.h"

int main(int argc, char** argv) {
    // The timer service is a static object; naming it links it in.
    (void)programTimerManager();
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(platform::fromUtf8(argv[i]));

    platform::TerminalProgressWindow window;
    CTamblorApp app(window);
    app.InitInstance(arguments);
    return app.exitStatus();
}
