// The updater's entry: the backend's window, the application object and
// its one run; or, with -silent, the run without any window.
#include <memory>

#include "platform/program_entry.h"
#include "platform/progress_window.h"
#include "runtime/timer_manager.h"
#include "updater/tamblor_app.h"
#include "updater/unattended_run.h"

int programMain(const std::vector<std::u16string>& arguments) {
    // The timer service is a static object; naming it links it in.
    (void)programTimerManager();
    const UnattendedOptions options = scanUnattendedOptions(arguments);
    if (options.silent) return runUnattended(arguments, options);
    const std::unique_ptr<platform::ProgressWindow> window = platform::createProgressWindow();
    CTamblorApp app(*window);
    app.InitInstance(arguments);
    return app.exitStatus();
}
