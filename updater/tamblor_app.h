// The updater's application object: command line, administrator gate, and
// the one modal dialog that does all the work.
#pragma once

#include <string>
#include <vector>

#include "platform/progress_window.h"
#include "runtime/admin_check.h"
#include "updater/exit_status.h"

extern bool debugBreakRequested;

// Scans the arguments after the program name while they begin with "-";
// "-debugbreak" exactly sets debugBreakRequested.
void ScanCommandLine(const std::vector<std::u16string>& arguments);


class CTamblorApp {
public:
    // `window` is the dialog's window and the service for every message box
    // of the run (also those shown before the dialog exists). `adminGate`
    // is replaced by tests only.
    explicit CTamblorApp(platform::ProgressWindow& window,
                         bool (*adminGate)() = AdministratorGatePasses);

    // Runs the whole program; returns false always, as the framework wants.
    // `arguments` excludes the program name.
    bool InitInstance(const std::vector<std::u16string>& arguments);

    // The process exit status (exit_status.h): 0 only after the completion
    // message.
    int exitStatus() const { return m_exitStatus; }

    // Caption of every message box; replaced by the dialog with its title.
    std::u16string m_pszAppName;

    // Folder of the running program in the system's form; the dialog reads
    // "patcher.ini" and "patcher.lst" there.
    std::u16string m_programFolder;

    platform::ProgressWindow& window() { return m_window; }

private:
    platform::ProgressWindow& m_window;
    bool (*m_adminGate)();
    int m_exitStatus = ExitOther;
};
