// One entry of the file list, ("path" size time 0): what is wrong with its
// shape, and the file it names.
#pragma once

#include "sexpr/cell.h"
#include "tools/patchtool/list_check.h"
#include "tools/patchtool/list_report.h"

// Checks the entry `item` of group `group`; adds a finding for every
// problem of its shape and of its path (errors in group 0, which the
// update copies; warnings elsewhere). True when the updater reads the
// entry (perhaps with a wrong value), with `file` filled.
bool checkEntry(tokenizer::Cell* item, std::int32_t group, const tokenizer::Cell* groupCell,
                ListReport& report, ListedFile& file);
