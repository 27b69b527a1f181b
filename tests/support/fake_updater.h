// A stand-in for the updater: a shell script that records its working
// folder and arguments in "record.txt" next to it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.h"

inline bool writeFakeUpdater(const std::string& folder, const std::string& name = "tamblor") {
    const std::string script =
        "#!/bin/sh\n"
        "{ echo \"cwd:$(pwd)\"; for a in \"$@\"; do echo \"arg:$a\"; done; } > '" + folder +
        "/record.tmp'\n"
        "mv '" + folder + "/record.tmp' '" + folder + "/record.txt'\n";
    const std::string path = folder + "/" + name;
    return writeFile(path, script) && chmod(path.c_str(), 0755) == 0;
}

// The record once the fake updater has written it, or "" after 20 seconds.
inline std::string waitForRecord(const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fileExists(folder + "/record.txt")) return readFile(folder + "/record.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}
