// `check` of what the launcher needs beside the settings: its picture
// "patcher.bmp" (400 by 300 pixels) and the two programs.
#pragma once

#include <string>

#include "tools/patchtool/findings.h"

void checkLauncherFiles(const std::u16string& patchDir, Findings& findings);
