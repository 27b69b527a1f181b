// The log's collections are gathered and sorted once: whatever order the
// file holds its items in, with repeats or without, the same sets load and
// the same text is written back; items added afterwards are merged in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "tests/support/scratch_dir.h"
#include "tests/updater/dialog_fixture.h"

namespace {

using platform::fromUtf8;

// Paths that share beginnings longer than one round of the sort, differ
// only in case or separator, are each other's beginnings, or hold a unit
// past ASCII (code page 932; its path sorts after all the others).
const std::vector<std::string> kPaths = {
    "C:/Program Files/Example/data/textures/a.dds",
    "C:/Program Files/Example/data/textures/A.dds",
    "C:/Program Files/Example/data/textures/a.dds.bak",
    "C:/Program Files/Example/data/textures/a.dd",
    "C:/Program Files/Example/data/textures/a.ddt",
    "C:/Program Files/Example/data/textures",
    "C:/Program Files/Example/data/textures/b/c.dds",
    "C:/Program Files/Example/data/texture/z.dds",
    "C:/Program Files/Example/data/textures/b/c.dds ",
    "C:\\Program Files\\Example\\data\\x.dat",
    "C:/Program Files/Example/data/texturez",
    "C:/Program Files/Example/d",
    "",
    "D:/\x83\x54\x83\x93\x83\x76\x83\x8b",  // サンプル
};

std::string items(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += " (\"" + path + "\")";
    return text;
}

// The log as the updater writes it: every path once, in code-unit order.
std::string written(std::vector<std::string> files, std::vector<std::string> dirs) {
    for (auto* paths : {&files, &dirs}) {
        // ASCII bytes sort as their units; the one path past ASCII goes last.
        std::set<std::string> ascii;
        std::vector<std::string> wide;
        for (const std::string& p : *paths) {
            if (std::all_of(p.begin(), p.end(), [](char c) { return (c & 0x80) == 0; })) ascii.insert(p);
            else if (std::find(wide.begin(), wide.end(), p) == wide.end()) wide.push_back(p);
        }
        paths->assign(ascii.begin(), ascii.end());
        paths->insert(paths->end(), wide.begin(), wide.end());
    }
    return "((file" + items(files) + ") (dir" + items(dirs) + ") (reg) (reg-subkey))";
}

std::vector<std::string> shuffled(std::vector<std::string> paths) {
    // A fixed shuffle, so that every run tests the same order.
    unsigned state = 12345;
    for (std::size_t i = paths.size(); i > 1; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(paths[i - 1], paths[(state >> 8) % i]);
    }
    return paths;
}

// Loads `text` as the log of a new dialog, saves it and gives the text
// written; `added` is added in between.
std::string loadAndSave(const std::string& text, const std::vector<std::string>& added = {}) {
    ScratchDir dir;
    ScriptedDialog d;
    EXPECT_TRUE(writeFile(dir.file("uninst.log"), text));
    const std::u16string path = fromUtf8(dir.file("uninst.log"));
    EXPECT_TRUE(d.dlg.LoadUninstallLog(path));
    for (const std::string& p : added) d.dlg.m_uninstallLog.addFile(fromUtf8(p));
    EXPECT_TRUE(d.dlg.SaveUninstallLog(path));
    return readFile(dir.file("uninst.log"));
}

TEST(UninstallLogOrder, AnyOrderLoadsTheSameLog) {
    std::vector<std::string> sorted = kPaths;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    std::vector<std::string> twice = shuffled(kPaths);
    twice.insert(twice.end(), kPaths.begin(), kPaths.end());
    std::vector<std::string> sortedTwice;
    for (const std::string& p : sorted) sortedTwice.insert(sortedTwice.end(), {p, p});
    const struct {
        const char* name;
        std::vector<std::string> files;
    } cases[] = {
        {"as listed", kPaths},
        {"sorted", sorted},
        {"reversed", reversed},
        {"shuffled", shuffled(kPaths)},
        {"shuffled, every path twice", twice},
        {"sorted, every path twice", sortedTwice},
        {"one path many times", std::vector<std::string>(50, kPaths[0])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> dirs(c.files.rbegin(), c.files.rend());
        EXPECT_EQ(loadAndSave("((dir" + items(dirs) + ") (file" + items(c.files) + "))"),
                  written(c.files, dirs));
    }
}

TEST(UninstallLogOrder, RegistryItemsInAnyOrder) {
    const std::string sorted =
        "((file) (dir) (reg (HKEY_CURRENT_USER \"S\" \"b\") (HKEY_CURRENT_USER \"S\\x\" \"a\") "
        "(HKEY_LOCAL_MACHINE \"S\" \"a\") (HKEY_LOCAL_MACHINE \"S\" \"b\")) "
        "(reg-subkey (HKEY_CURRENT_USER \"Z\") (HKEY_LOCAL_MACHINE \"A\") (HKEY_LOCAL_MACHINE \"a\")))";
    const std::string scrambled =
        "((reg-subkey (HKEY_LOCAL_MACHINE \"a\") (HKEY_CURRENT_USER \"Z\") (HKEY_LOCAL_MACHINE \"A\") "
        "(HKEY_LOCAL_MACHINE \"a\")) (reg (HKEY_LOCAL_MACHINE \"S\" \"b\") (HKEY_CURRENT_USER \"S\\x\" \"a\") "
        "(HKEY_LOCAL_MACHINE \"S\" \"a\") (HKEY_CURRENT_USER \"S\" \"b\") (HKEY_LOCAL_MACHINE \"S\" \"b\")))";
    EXPECT_EQ(loadAndSave(scrambled), sorted);
    EXPECT_EQ(loadAndSave(sorted), sorted);
}

// Few additions to a large log are merged into it, many are sorted in with
// it; either way each path is there once, in order.
TEST(UninstallLogOrder, AdditionsAfterLoadingAreSortedIn) {
    std::vector<std::string> loaded;
    for (int i = 0; i < 100; ++i) loaded.push_back("C:/Games/Sample/data/f" + std::to_string(1000 + 2 * i));
    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) many.push_back("C:/Games/Sample/data/f" + std::to_string(1001 + 3 * i));
    const struct {
        const char* name;
        std::vector<std::string> added;
    } cases[] = {
        {"none", {}},
        {"one already there", {loaded[7]}},
        {"before all, after all, between, twice",
         {"C:/Games/Sample/data/f1201", "C:/Games/Sample/a", "C:/Games/Sample/data/f1051",
          "C:/Games/Sample/data/f1051", "C:/Games/Sample/data/f1000"}},
        {"many", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> all = loaded;
        all.insert(all.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(loadAndSave("((file" + items(shuffled(loaded)) + "))", c.added), written(all, {}));
    }
}

}  // namespace
