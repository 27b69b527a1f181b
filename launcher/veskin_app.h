// The launcher's application object: administrator gate, single instance,
// then the one modal dialog.
#pragma once

#include <string>

#include "launcher/launcher_platform.h"
#include "platform/menu_window.h"
#include "platform/mutex.h"

// Results of CreateSingleInstanceMutex.
enum MutexResult {
    MutexOwned = 0,   // created by this call and owned; the handle holds it
    MutexBusy = 1,    // it existed already on each of the five attempts
    MutexFailed = 2,  // the system gave no handle
};

class CVeskinApp {
public:
    // `window` is the dialog's window and the service for every message box
    // of the run (also those before the dialog exists). Sets the process's
    // locale to the user's default and prepares the thread for the user
    // interface.
    explicit CVeskinApp(platform::MenuWindow& window,
                        LauncherPlatform services = systemLauncherPlatform());

    // Runs the whole program; returns false always, so that the program
    // ends when the dialog or the message box of a refused start is gone.
    bool InitInstance();

    // Up to five attempts one second apart to create and own the mutex
    // `name`. Clears `handle` first and stores the mutex in it only when the
    // result is MutexOwned. A name in use by an object of another kind gives
    // MutexFailed at once.
    MutexResult CreateSingleInstanceMutex(const std::u16string& name,
                                          platform::NamedMutex& handle);

    // Shows a message box captioned with the application name; a style that
    // names no icon gets the exclamation mark. Returns the button pressed.
    int ShowMessage(const std::u16string& text, unsigned style);

    // The exit status: 0 when the updater was started, 1 otherwise.
    int exitStatus() const { return m_updaterStarted ? 0 : 1; }

    // Caption of every message box: the program's base name until the
    // dialog replaces it with its title.
    std::u16string m_pszAppName;

    // Held from creation until the process ends; the system releases it.
    platform::NamedMutex m_hMutex;

    platform::MenuWindow& window() { return m_window; }
    const LauncherPlatform& services() const { return m_services; }

private:
    platform::MenuWindow& m_window;
    LauncherPlatform m_services;
    bool m_updaterStarted = false;
};
