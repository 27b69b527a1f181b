// Pairs of openers of one file and whether the second may open it while
// the first holds it: the sharing rules of the C run time's shared open.
#pragma once

#include <string>

#include "platform/file.h"

// One row: the first opener's mode and share flag, the second opener's, and whether the second
// open should succeed while the first is still open.
struct ShareCase {
    const char* firstMode;
    platform::Share firstShare;
    const char* secondMode;
    platform::Share secondShare;
    bool allowed;
};

// Across the rows, the second open fails when the first denies writing and the second writes, when
// the second denies an access the first already has, or when the first denies both. For example,
// wbS/DenyNone then rbS/DenyWrite fails because the file is already open for writing.
const ShareCase kShareCases[] = {
    {"rbS", platform::Share::DenyWrite, "rbS", platform::Share::DenyWrite, true},
    {"rbS", platform::Share::DenyWrite, "rtS", platform::Share::DenyNone, true},
    {"rbS", platform::Share::DenyWrite, "wbS", platform::Share::DenyNone, false},
    {"rbS", platform::Share::DenyNone, "wbS", platform::Share::DenyNone, true},
    {"rbS", platform::Share::DenyNone, "wbS", platform::Share::DenyWrite, true},
    {"rbS", platform::Share::DenyNone, "rbS", platform::Share::DenyReadWrite, false},
    {"rbS", platform::Share::DenyNone, "rbS", platform::Share::DenyWrite, true},
    {"wbS", platform::Share::DenyNone, "rbS", platform::Share::DenyNone, true},
    {"wbS", platform::Share::DenyNone, "rbS", platform::Share::DenyWrite, false},
    {"wbS", platform::Share::DenyNone, "wtS", platform::Share::DenyNone, true},
    {"wtS", platform::Share::DenyWrite, "rbS", platform::Share::DenyNone, true},
    {"wtS", platform::Share::DenyWrite, "wbS", platform::Share::DenyNone, false},
    {"wtS", platform::Share::DenyReadWrite, "rbS", platform::Share::DenyNone, false},
    {"wtS", platform::Share::DenyReadWrite, "wbS", platform::Share::DenyNone, false},
};

// Builds a label such as rbS/DenyWrite then wbS/DenyNone for failure messages; any Share value
// other than the two named is printed as DenyReadWrite.
inline std::string describe(const ShareCase& c) {
    auto share = [](platform::Share s) {
        return s == platform::Share::DenyNone ? "DenyNone" : s == platform::Share::DenyWrite ? "DenyWrite" : "DenyReadWrite";
    };
    return std::string(c.firstMode) + "/" + share(c.firstShare) + " then " + c.secondMode + "/" +
           share(c.secondShare);
}

