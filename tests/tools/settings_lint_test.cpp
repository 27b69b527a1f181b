// The likely causes of settings the updater does not find, with places.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/utf8.h"
#include "tools/patchtool/settings_lint.h"

namespace {

// "line:column code" of every finding, one a line.
std::string lint(const std::string& text) {
    Findings findings;
    // The text goes in as raw bytes, so byte-order marks, Ctrl-Z and UTF-16 reach the linter
    // unchanged.
    lintSettings(ByteArray(text.begin(), text.end()), u"patcher.ini", findings);
    std::string found;
    for (const Finding& f : findings.all()) {
        found += std::to_string(f.line) + ":" + std::to_string(f.column) + " " + platform::toUtf8(f.code) + "\n";
    }
    return found;
}

TEST(SettingsLint, FindsWhatKeepsTheUpdaterFromItsSettings) {
    struct Case {
        const char* name;
        std::string text;
        const char* found;
    };
    // A minimal sound file with CRLF line ends, which several cases extend.
    const std::string good = "[setup]\r\nproduct_title=T\r\nproduct_key=K\r\n";
    // Lines and columns start at 1, and value findings point at the value's first character: in
    // "product_key=K " the K is column 13, and "product_title=" puts its value at column 15.
    const Case cases[] = {
        {"sound", good + "; a comment\r\n# another\r\n\r\n", ""},
        {"settings before the [setup] header", "product_title=T\n[setup]\nproduct_key=K\n", ""},
        {"settings before another header", "product_title=T\n[other]\n", "1:1 ini-section\n"},
        {"no header at all", "product_title=T\nproduct_key=K\n", "1:1 ini-no-header\n2:1 ini-no-header\n"},
        {"blanks around =", "[setup]\nproduct_key =K\n  patch_root= f\n",
         "2:1 ini-blanks\n3:1 ini-blanks\n"},
        {"key in capitals", "[setup]\nProduct_Key=K\n", "2:1 ini-key-case\n"},
        {"blank at a value's end", "[setup]\nproduct_key=K \n", "2:13 ini-value-blanks\n"},
        {"a setting twice", "[setup]\nproduct_key=A\nproduct_key=B\n", "3:1 ini-duplicate\n"},
        {"[setup] twice", good + "[setup]\r\nproduct_key=L\r\n", "4:1 ini-repeated-section\n"},
        {"another section's setting", good + "[more]\r\npatch_root=f\r\n", "5:1 ini-section\n"},
        {"unknown key", "[setup]\npatch_rot=f\n", "2:1 ini-unknown-key\n"},
        {"header with blanks", " [setup]\nproduct_key=K\n", "1:1 ini-header\n2:1 ini-no-header\n"},
        {"empty header", "[]\n", "1:1 ini-header\n"},
        {"line without =", "[setup]\nproduct_title\n", "2:1 ini-ignored-line\n"},
        {"long line", "[setup]\nproduct_title=" + std::string(1000, 'x') + "\n", "2:999 ini-long-line\n"},
        {"Ctrl-Z", "[setup]\nproduct_key=K\n\x1Apatch_root=f\n", "3:1 ini-end-of-file\n"},
        {"Ctrl-Z first", "\x1A[setup]\n", "1:1 ini-end-of-file\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + good, "1:1 ini-bom\n2:1 ini-no-header\n3:1 ini-no-header\n"},
        {"UTF-8", "[setup]\nproduct_title=\xE3\x82\xB5\n", "2:15 ini-utf8\n"},
        {"Shift_JIS is not taken for UTF-8", "[setup]\nproduct_title=\x83\x54\x83\x93\n", ""},
        {"UTF-16", std::string("\xFF\xFE[\0s\0", 6), "1:1 ini-utf16\n"},
    };
    // Each whole listing must match, so an extra or missing finding fails; the UTF-16 case is
    // built with a length of 6 because its bytes hold NULs.
    for (const Case& c : cases) EXPECT_EQ(lint(c.text), c.found) << c.name;
}

}  // namespace
