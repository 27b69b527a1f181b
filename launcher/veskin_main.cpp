// The launcher on POSIX: the terminal stands in for the dialog window.
#include "launcher/veskin_app.h"
#include "platform/posix/terminal_menu_window.h"
#include "runtime/timer_manager.h"

int main() {
    // The timer service is a static object; naming it links it in.
    (void)programTimerManager();
    platform::TerminalMenuWindow window;
    CVeskinApp app(window);
    app.InitInstance();
    return app.exitStatus();
}
