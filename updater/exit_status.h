// How the updater ends, as its process exit status, the same in every
// build, so that a script can tell the endings apart. Only a completed
// update is 0.
#pragma once

enum UpdaterExitStatus : int {
    ExitCompleted = 0,
    ExitOther = 1,             // any ending not listed below
    ExitDeclined = 2,          // the user (or nobody) said No
    ExitNotInstalled = 3,      // the product is not installed
    ExitOtherVersion = 4,      // another version is installed
    ExitSettingsRefused = 5,   // "patcher.ini" unreadable or invalid
    ExitDataFileRefused = 6,   // uninstall log or file list unreadable, or the list refused
    ExitUpdateFailed = 7,      // a folder, a copy, the log save or the version write failed
    ExitBusy = 8,              // another update of this installation is running
    ExitNoRights = 9,          // refused for lack of administrator rights
};
