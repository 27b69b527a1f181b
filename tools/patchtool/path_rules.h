// What makes a path in the file list wrong for the updater on Windows.
#pragma once

#include <string>
#include <vector>

struct PathProblem {
    std::u16string code;     // u"path-backslash", ...
    std::u16string message;  // what is wrong and what the updater then does
};

// The problems of `path` as a file's path relative to the patch root and
// the installation folder: empty; "\\" instead of "/"; a "/" at the start
// or the end or doubled; a ".." part (the updater refuses the whole list)
// or a "." part; characters Windows forbids in names (< > : " | ? * and
// control characters); a name ending in a blank or a dot; a device name
// (CON, NUL, COM1, ...). Empty when the path is fine.
std::vector<PathProblem> patchPathProblems(const std::u16string& path);

// True when `text` survives the trip to code page 932 and back unchanged.
bool fitsCodePage(const std::u16string& text);

// The characters of `text` that code page 932 cannot hold, each once, in
// order of appearance.
std::u16string charactersOutsideCodePage(const std::u16string& text);
