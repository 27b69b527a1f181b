// `check` of "patcher.ini": what the updater's settings parser makes of the
// file, each empty setting with the message the updater shows, the likely
// causes with their places (settings_lint.h), and values that load but
// would do wrong.
#pragma once

#include <string>

#include "tools/patchtool/findings.h"

struct PatchSettings {
    bool loaded = false;  // all five settings are present and not empty
    std::u16string title, productKey, oldVersion, newVersion, patchRoot;
};

// Checks the settings file `path`, reported under the name `file`.
PatchSettings checkSettings(const std::u16string& path, const std::u16string& file,
                            Findings& findings);
