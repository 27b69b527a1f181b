// `check` of the patch's files below the patch root: every file the update
// copies is there, is a file, lies inside the patch folder and has the size
// the list gives; files there that no entry of group 0 names.
#pragma once

#include <string>

#include "tools/patchtool/findings.h"
#include "tools/patchtool/list_check.h"

// `patchDir` is the patch folder, `patchRoot` the setting patch_root;
// entries are reported under the list's name `listFile`.
void checkSources(const std::u16string& patchDir, const std::u16string& patchRoot,
                  const ListCheck& list, const std::u16string& listFile, Findings& findings);
