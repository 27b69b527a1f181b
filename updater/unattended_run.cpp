/*
 * Opens the optional log, then runs the application on a window that turns everything it would
 * show into log lines.
 */
#include "updater/unattended_run.h"

#include "updater/exit_status.h"
#include "updater/tamblor_app.h"
#include "updater/unattended_log.h"
#include "updater/unattended_window.h"

int runUnattended(const std::vector<std::u16string>& arguments, const UnattendedOptions& options) {
    UnattendedLog log;
    std::u16string failure;
    if (options.logRequested && !log.openFile(options.logPath, failure)) {
        log.writeLine(u"[error] " + failure);
        return ExitOther;
    }
    // The lambda holds `log` by reference; `log` is declared first, so it outlives both the window
    // and the app.
    UnattendedWindow window([&log](const std::u16string& line) { log.writeLine(line); });
    CTamblorApp app(window);
    app.InitInstance(arguments);
    return app.exitStatus();
}
