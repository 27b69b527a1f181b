// Running the real patchtool for end-to-end tests.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

// patchtool with `arguments`, run in the folder `workingDir`.
inline ProgramResult runPatchtool(const std::vector<std::string>& arguments,
                                  const std::string& workingDir,
                                  const std::map<std::string, std::string>& env = {}) {
    return runProgram({builtPatchtool(), arguments, "", workingDir, env});
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Sets the last-write and last-access time of `path` to `seconds` since 1970.
inline bool setModified(const std::string& path, long long seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The names in `folder`, sorted, one a line (to see what was left behind).
inline std::string namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}
