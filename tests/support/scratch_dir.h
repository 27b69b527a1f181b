// Temporary folders and small file helpers for tests (UTF-8 paths).
#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string file(const std::string& relative) const;

private:
    std::string path_;
};

// Writes `content` to `path`, creating missing parent folders; false on error.
bool writeFile(const std::string& path, const std::string& content);
// The whole file, or an empty string when it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Copies a file keeping its permission bits (for copying programs).
bool copyProgram(const std::string& from, const std::string& to);
