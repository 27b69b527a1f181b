// The two forms of a path: the programs hold paths with "/" between their
// parts; the system's calls and some messages take "\\".
#pragma once

#include <string>

// `path` with every "\\" replaced by "/".
std::u16string withSlashes(std::u16string path);

// `path` with every "/" replaced by "\\" (the Windows form).
std::u16string withBackslashes(std::u16string path);
