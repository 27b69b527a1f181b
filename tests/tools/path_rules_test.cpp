// What makes a path in the file list wrong for the updater on Windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "tools/patchtool/path_rules.h"

namespace {

// Joins the codes patchPathProblems reports for `path`, in its order, with single blanks, so a
// path without problems gives an empty string.
std::string codes(const std::string& path) {
    std::string found;
    for (const PathProblem& problem : patchPathProblems(platform::fromUtf8(path))) {
        found += (found.empty() ? "" : " ") + platform::toUtf8(problem.code);
    }
    return found;
}

TEST(PathRules, PathsTheUpdaterDeliversWrongly) {
    // A path can have several problems, as "a\\..\\b" shows; "..hidden" is a name and not the
    // parent, "com0" is no device while "lpt9" is one even as a folder name, and "NUL.txt" counts
    // despite its extension.
    const std::pair<const char*, const char*> cases[] = {
        {"data/maps/m1.dat", ""},
        {"sample.exe", ""},
        {"日本語/ファイル.txt", ""},
        {"..hidden/a", ""},
        {"", "path-empty"},
        {"data\\a.dat", "path-backslash"},
        {"../a.dat", "path-parent"},
        {"data/../../a.dat", "path-parent"},
        {"a\\..\\b", "path-backslash path-parent"},
        {"/a.dat", "path-absolute"},
        {"a//b", "path-empty-name"},
        {"a/", "path-empty-name"},
        {"./a", "path-dot"},
        {"a/b./c", "path-name-end"},
        {"a /c", "path-name-end"},
        {"con", "path-device"},
        {"data/NUL.txt", "path-device"},
        {"lpt9/x", "path-device"},
        {"com0", ""},
        {"a:b", "path-character"},
        {"what?", "path-character"},
        {"tab\there", "path-character"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(codes(path), expected) << path;
}

TEST(PathRules, CodePage932) {
    EXPECT_TRUE(fitsCodePage(u"サンプル・データ"));
    EXPECT_FALSE(fitsCodePage(u"price€"));
    // Each character outside the code page is returned once, in the order first met, though the
    // input holds one of them twice.
    EXPECT_EQ(charactersOutsideCodePage(u"a€b€c\u00E9"), u"€\u00E9");
    // A character outside the BMP takes two UTF-16 units and is returned whole.
    EXPECT_EQ(charactersOutsideCodePage(u"x\U0001F600y"), u"\U0001F600");
}

}  // namespace
