// The launcher's entry: the backend's window, the application object and
// its one run. The launcher takes no arguments.
#include <memory>

#include "launcher/veskin_app.h"
#include "platform/menu_window.h"
#include "platform/program_entry.h"
#include "runtime/timer_manager.h"

int programMain(const std::vector<std::u16string>&) {
    // The timer service is a static object; naming it links it in.
    (void)programTimerManager();
    const std::unique_ptr<platform::MenuWindow> window = platform::createMenuWindow();
    CVeskinApp app(*window);
    app.InitInstance();
    return app.exitStatus();
}
