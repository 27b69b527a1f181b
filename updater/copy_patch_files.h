// Pieces of the update run (CPatcherDlg::CopyPatchFiles) that stand on
// their own.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "updater/patch_file_list.h"

// Sets the creation, last-access and last-write time of the existing file
// `path` to `fileTime` (seconds since 1970-01-01 UTC, negative before).
// True on success.
bool SetFileTimes(const std::u16string& path, std::int32_t fileTime);

// `fileTime` as a FILETIME value: 100-nanosecond units since 1601-01-01 UTC.
std::int64_t fileTimeValue(std::int32_t fileTime);

// True when a component of `path`, split at "/" and at "\\", is "..": such
// an entry would place its file outside the installation folder.
bool leavesInstallFolder(const std::u16string& path);

// True when the uninstall log can hold `loggedPath` so that it reads back:
// no longer than the reader's string limit and without a double quote (the
// printer writes strings unescaped). Checked for every entry before
// anything is touched, so that a run never writes a log it cannot read.
bool readableInLog(const std::u16string& loggedPath);

// Every leading part of each entry's path that ends just before a "/" of
// it ("a/b/c" gives "a" and "a/b"; a leading "/" gives ""), without
// duplicates, in code-unit order: every folder before the folders in it.
std::set<std::u16string> folderPrefixes(const PatchGroup& group);
