// Whole files in and out, and trees of folders removed, for patchtool.
// Outputs are never written in place: they appear complete or not at all.
#pragma once

#include <string>
#include <string_view>

#include "sexpr/data_file.h"

// A short English text for a Windows error code of the platform layer
// ("not found", "access denied", ...).
std::u16string systemErrorText(unsigned code);

// Reads the whole file at `path`, raw (a container is not opened), at most
// kMaxDataFileSize bytes. False with `error` saying why: cannot be opened
// (missing, a folder, no access), too large, a short read.
bool readWholeFile(const std::u16string& path, ByteArray& bytes, std::u16string& error);

// Writes `data` as the new file `path`, which must not exist: into a new
// file beside it first, pushed to the disk, then renamed to `path` without
// replacing anything. False with `error`; nothing is left behind then.
bool writeNewFile(const std::u16string& path, std::string_view data, std::u16string& error);

// Whether the files `a` and `b` hold the same bytes; false with `error`
// when one cannot be read.
bool sameContent(const std::u16string& a, const std::u16string& b, bool& same,
                 std::u16string& error);

// Removes `path` and everything below it; links are removed, never
// followed. False when something stayed.
bool removeTree(const std::u16string& path);

// Whether anything (also a dangling link) has the name `path`.
bool nameTaken(const std::u16string& path);
