// The loading steps shared by the uninstall log and the patch file list.
#pragma once

#include <string>

#include "sexpr/cell.h"

// Reads the data file `path` (plain or container) as ANSI text into `pool`,
// which keeps the text (`pool.sourceText()`).
// True with `pool.root` the list of the file's top-level data. False after
// one LOG_WARN line: "ファイルが見つからない(%s)\n" (cannot be read),
// "ファイルが０バイト(%s)\n" (no bytes), "ファイルの解析に失敗:%s(%s)\n"
// (syntax error: the reader's message, then the path; "NUL" for a file
// holding a NUL byte, whose text would otherwise end there unnoticed; an
// empty message when memory ran out).
bool LoadDataTree(const std::u16string& path, CellPool& pool);
