// The uninstall log: schema checks on load, and the text written back.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "sexpr/data_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/updater/dialog_fixture.h"
#include "updater/uninstall_log.h"

namespace {

using platform::fromUtf8;

// An empty log is saved as this text: all four sections in this fixed order, each written even
// when it holds nothing.
const char kEmptyLog[] = "((file) (dir) (reg) (reg-subkey))";

// One case. input is written to the log file and LoadUninstallLog must return loads. The saved
// text is compared with written only when the load succeeds.
struct RoundTrip {
    const char* name;
    std::string input;
    bool loads;
    std::string written;  // after loading, when it loads
};

// Each case gets its own scratch folder and dialog, so entries loaded by one case never reach the
// next. This matters because loading adds to what is already held, as the case with repeated
// sections shows. A dotted tail behaves differently by place: an atom after the last section or
// the last item ends the walk and the load succeeds, but a section whose whole rest is an atom
// fails, even for a section the loader does not know.
TEST(UninstallLogFile, LoadThenSave) {
    const std::string example =
        "((file (\"C:/Program Files/Sample/data/a.dat\") (\"C:/Program Files/Sample/data/b.dat\")) "
        "(dir (\"C:/Program Files/Sample/data\")) "
        "(reg (HKEY_LOCAL_MACHINE \"SOFTWARE\\Sample\" \"Path\")) "
        "(reg-subkey (HKEY_CURRENT_USER \"Software\\Sample\")))";
    // The save sorts entries by code unit and keeps one of each repeat. For example, "a/B" comes
    // before "a/b" because 'B' is 0x42 and 'b' is 0x62, and "C:/x/a" comes before "C:\x\a" because
    // '/' is 0x2F and '\' is 0x5C. Only the first datum is read, so the trailing "(file ("b")) 12"
    // is ignored. reg-subkey roots sort by value: HKEY_CURRENT_USER (0x80000001) comes before
    // HKEY_LOCAL_MACHINE (0x80000002).
    const RoundTrip cases[] = {
        {"example is rewritten byte for byte", example, true, example},
        {"white space and comments only", "  \n; nothing here\n", true, kEmptyLog},
        {"empty list", "()", true, kEmptyLog},
        {"further data ignored", "((file (\"a\"))) (file (\"b\")) 12", true,
         "((file (\"a\")) (dir) (reg) (reg-subkey))"},
        {"duplicates once, code-unit order", "((file (\"b\") (\"a/b\") (\"a/B\") (\"b\")))", true,
         "((file (\"a/B\") (\"a/b\") (\"b\")) (dir) (reg) (reg-subkey))"},
        {"both separators stay", "((file (\"C:\\x\\a\") (\"C:/x/a\")))", true,
         "((file (\"C:/x/a\") (\"C:\\x\\a\")) (dir) (reg) (reg-subkey))"},
        {"other sections and extra elements dropped",
         "((other (x)) (dir (\"d\" 1 2)) (reg (HKEY_CURRENT_USER \"k\" \"v\" 5)))", true,
         "((file) (dir (\"d\")) (reg (HKEY_CURRENT_USER \"k\" \"v\")) (reg-subkey))"},
        {"repeated sections add, roots in numeric order",
         "((reg-subkey (HKEY_LOCAL_MACHINE \"A\")) (reg-subkey (HKEY_CURRENT_USER \"Z\")))", true,
         "((file) (dir) (reg) (reg-subkey (HKEY_CURRENT_USER \"Z\") (HKEY_LOCAL_MACHINE \"A\")))"},
        {"an atom at the end of the sections ends the walk", "((file (\"a\")) . x)", true,
         "((file (\"a\")) (dir) (reg) (reg-subkey))"},
        {"an atom at the end of the items ends the walk", "((file . ((\"a\") . \"b\")))", true,
         "((file (\"a\")) (dir) (reg) (reg-subkey))"},
        {"empty file", "", false, ""},
        {"syntax error", "((file (\"a\"))", false, ""},
        {"datum is an atom", "file", false, ""},
        {"section is an atom", "(file)", false, ""},
        {"section named by a string", "((\"file\" (\"a\")))", false, ""},
        {"empty section", "(())", false, ""},
        {"section rest is an atom", "((file . \"a\"))", false, ""},
        {"another section's rest is an atom", "((other . 5))", false, ""},
        {"path is not a string", "((file (a)))", false, ""},
        {"file item is an atom", "((file \"a\"))", false, ""},
        {"file item is empty", "((file ()))", false, ""},
        {"unknown root", "((reg (HKEY_CLASSES_ROOT \"a\" \"b\")))", false, ""},
        {"root in lower case", "((reg-subkey (hkey_local_machine \"a\")))", false, ""},
        {"reg item too short", "((reg (HKEY_LOCAL_MACHINE \"a\")))", false, ""},
        {"reg value name a list", "((reg (HKEY_LOCAL_MACHINE \"a\" (\"b\"))))", false, ""},
        {"reg-subkey root a string", "((reg-subkey (\"HKEY_LOCAL_MACHINE\" \"a\")))", false, ""},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ScriptedDialog d;
        ASSERT_TRUE(writeFile(dir.file("uninst.log"), c.input));
        const std::u16string path = fromUtf8(dir.file("uninst.log"));
        // A case that must fail stops here, because no saved text is defined for it.
        ASSERT_EQ(d.dlg.LoadUninstallLog(path), c.loads);
        if (!c.loads) continue;
        // The save overwrites the file that was just loaded, so the read-back shows only what the
        // save produced.
        ASSERT_TRUE(d.dlg.SaveUninstallLog(path));
        EXPECT_EQ(readFile(dir.file("uninst.log")), c.written);
    }
}

// A log file that does not exist is a load failure, not an empty log.
TEST(UninstallLogFile, MissingFileFailsToLoad) {
    ScratchDir dir;
    ScriptedDialog d;
    EXPECT_FALSE(d.dlg.LoadUninstallLog(fromUtf8(dir.file("uninst.log"))));
}

TEST(UninstallLogFile, ItemsBeforeABreakStayAdded) {
    ScratchDir dir;
    ScriptedDialog d;
    // Loading stops at the item (1), which is not a string. "a" was added before it and stays, and
    // "b" is never reached, so the failed load still leaves one file entry.
    ASSERT_TRUE(writeFile(dir.file("uninst.log"), "((file (\"a\") (1) (\"b\")))"));
    EXPECT_FALSE(d.dlg.LoadUninstallLog(fromUtf8(dir.file("uninst.log"))));
    EXPECT_EQ(d.dlg.m_uninstallLog.files.size(), 1u);
}

TEST(UninstallLogFile, ScrambledContainerIsWrittenBackAsPlainText) {
    const std::string text = "((file (\"x\")) (dir) (reg) (reg-subkey))";
    // For both container kinds the encoded bytes load as the same log. Saving writes plain text,
    // not the container.
    for (char kind : {'C', 'Z'}) {
        ByteArray container;
        ASSERT_TRUE(encodeContainer(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                    kind, container));
        ScratchDir dir;
        ScriptedDialog d;
        ASSERT_TRUE(writeFile(dir.file("uninst.log"),
                              std::string(container.begin(), container.end())));
        const std::u16string path = fromUtf8(dir.file("uninst.log"));
        ASSERT_TRUE(d.dlg.LoadUninstallLog(path));
        ASSERT_TRUE(d.dlg.SaveUninstallLog(path));
        EXPECT_EQ(readFile(dir.file("uninst.log")), text);
    }
}

TEST(UninstallLogFile, AdditionsAreWrittenInOrderInAnsi) {
    ScratchDir dir;
    ScriptedDialog d;
    // Entries are added directly instead of loaded. The save still sorts them and drops the second
    // a.dat, and it writes paths as code page 932 bytes, not UTF-8.
    UninstallLog& log = d.dlg.m_uninstallLog;
    log.addFile(u"C:/Games/サンプル/b.dat");
    log.addFile(u"C:/Games/サンプル/a.dat");
    log.addFile(u"C:/Games/サンプル/a.dat");
    log.addDir(u"C:/Games/\u00e9\u0100");  // neither character is in code page 932
    const std::u16string path = fromUtf8(dir.file("uninst.log"));
    ASSERT_TRUE(d.dlg.SaveUninstallLog(path));
    const std::string katakana = "\x83\x54\x83\x93\x83\x76\x83\x8b";  // サンプル in CP932
    // Each of the two characters missing from the code page becomes one space, which gives
    // "C:/Games/  ".
    EXPECT_EQ(readFile(dir.file("uninst.log")),
              "((file (\"C:/Games/" + katakana + "/a.dat\") (\"C:/Games/" + katakana +
                  "/b.dat\")) (dir (\"C:/Games/  \")) (reg) (reg-subkey))");
}

TEST(UninstallLogFile, SaveIntoAMissingFolderFails) {
    ScratchDir dir;
    ScriptedDialog d;
    // The save does not create folders, so a path whose parent is missing fails.
    EXPECT_FALSE(d.dlg.SaveUninstallLog(fromUtf8(dir.file("no/such/uninst.log"))));
}

TEST(UninstallLogRoots, NamesAndValues) {
    struct Case {
        std::u16string text;
        bool known;
        std::uint32_t root;
    };
    const Case cases[] = {
        {u"HKEY_CURRENT_USER", true, 0x80000001u},
        {u"HKEY_LOCAL_MACHINE", true, 0x80000002u},
        {u"HKEY_CLASSES_ROOT", false, 0},
        {u"hkey_current_user", false, 0},
        {u"", false, 0},
    };
    for (const Case& c : cases) {
        // root is checked only for known names. rootName must then give back exactly the same
        // name, and the match is case-sensitive, as the lower-case case shows.
        std::uint32_t root = 7;
        EXPECT_EQ(rootFromName(c.text, root), c.known);
        if (c.known) {
            EXPECT_EQ(root, c.root);
            EXPECT_EQ(rootName(c.root), c.text);
        }
    }
    // A value with no name gives an empty string, both for 0x80000000 and for 0.
    EXPECT_EQ(rootName(0x80000000u), u"");
    EXPECT_EQ(rootName(0), u"");
}

}  // namespace
