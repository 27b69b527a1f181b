// What an update would do on this machine, found the way the updater finds
// it (the same registry lookup, files and path mapping) and touching
// nothing: the folders it would make, the files it would copy, what the
// uninstall log would gain, and where and with which message it would stop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlannedFile {
    std::u16string path;         // as the list gives it
    std::u16string source;       // the patch folder + patch root + path
    std::u16string destination;  // the installation folder + path
    bool overwrite = false;      // the destination exists
    std::uint64_t size = 0;      // of the source
    std::int32_t time = 0;       // the list's time for the copy
};

struct UpdatePlan {
    std::u16string exeDir;  // the patch folder, as the updater's own folder
    std::u16string title, productKey, installDir, versionBefore, versionAfter;
    bool asks = false;  // the updater gets as far as asking to start
    std::vector<std::u16string> foldersMade;     // "/" form, in the order made
    std::vector<PlannedFile> files;              // copied, in list order
    std::vector<std::u16string> logFolders;      // entries the uninstall log gains
    std::vector<std::u16string> logFiles;
    // Empty when the update completes; otherwise the message the updater
    // would show, and the plan holds what it did before that.
    std::u16string stop;
};

// The plan for the patch folder `patchDir`.
UpdatePlan planUpdate(const std::u16string& patchDir);
