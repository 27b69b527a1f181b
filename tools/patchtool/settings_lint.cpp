/*
 * Reads the raw bytes of a settings file line by line and reports what makes the updater miss
 * settings. These are a wrong encoding, headers it does not take, keys with blanks or in the wrong
 * case, settings outside [setup] or before any header, repeats, long lines and a Ctrl-Z.
 * SettingsLint carries state from line to line: the current section, the keys set in the block,
 * and whether [setup] came already. Setting lines before the first header are held back and judged
 * once that header names their section, or reported by finish when no header comes.
 */
#include "tools/patchtool/settings_lint.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "tools/patchtool/text_encoding.h"

// The five keys in the order settings_check reads them. settings_check names each empty setting by
// its index here.
const char16_t* const kSettingKeys[5] = {u"product_title", u"product_key", u"old_version_key",
                                          u"new_version_key", u"patch_root"};

namespace {

// The parser reads lines in pieces of this many bytes at most.
constexpr std::size_t kPieceBytes = 998;

std::u16string widen(std::string_view bytes) {
    return ansiToWide(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Lowers ASCII letters only.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& ch : result) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    }
    return result;
}

// The key is widened before comparing, so it matches only in exact case. Callers lower it first
// when they want to test without case.
bool isSettingKey(std::string_view key) {
    return std::any_of(std::begin(kSettingKeys), std::end(kSettingKeys),
                       [&](const char16_t* name) { return widen(key) == name; });
}

struct Line {
    std::size_t number;
    std::string_view text;  // without its line end
};

class SettingsLint {
public:
    SettingsLint(const std::u16string& file, Findings& findings) : file_(file), findings_(findings) {}

    void run(std::string_view bytes);

private:
    bool encoding(std::string_view bytes);
    void line(const Line& line);
    bool header(const Line& line);
    void pair(const Line& line, std::size_t equals);
    void settingPlace(const Line& line, std::string_view key);
    void finish();
    void add(Severity severity, const Line& line, std::size_t offset, const char16_t* code,
             const std::u16string& message) {
        // The column is the number of characters in the bytes before `offset`, plus one. For
        // example, two double-byte characters followed by "=" at offset 4 give column 3.
        const std::size_t column = widen(line.text.substr(0, offset)).size() + 1;
        findings_.add(severity, file_, line.number, column, code, message);
    }

    const std::u16string& file_;
    Findings& findings_;
    bool headerSeen_ = false;
    std::string section_;                 // the current block's section
    // Held until a header gives them a section, or until finish reports them.
    std::vector<Line> beforeHeader_;      // setting lines before the first header
    // Keys set in the current block, cleared at each header, used to find repeats.
    std::set<std::string> keysInBlock_;
    bool setupSeen_ = false;
    // Repeats are reported only while this is set, that is, inside the first [setup] block.
    bool inFirstSetupBlock_ = false;
};

void SettingsLint::run(std::string_view bytes) {
    if (!encoding(bytes)) return;
    // Text mode ends the file at its first Ctrl-Z.
    const std::size_t end = bytes.find('\x1A');
    std::size_t number = 1;
    // Each piece between newlines is one line, with a final CR dropped. A last line without a
    // newline is still read, and a trailing newline adds no empty line.
    for (std::size_t start = 0; start < bytes.size() && start < end; ++number) {
        // The stop is capped at the Ctrl-Z, so the last line read ends just before it.
        std::size_t stop = std::min(bytes.find('\n', start), std::min(end, bytes.size()));
        std::string_view text = bytes.substr(start, stop - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line({number, text});
        start = stop + 1;
    }
    if (end != std::string_view::npos) {
        const std::size_t lineStart = bytes.rfind('\n', end) + 1;  // npos + 1 is 0
        const std::size_t line = std::count(bytes.begin(), bytes.begin() + end, '\n') + 1;
        add(Severity::Warning, {line, bytes.substr(lineStart)}, end - lineStart, u"ini-end-of-file",
            u"a Ctrl-Z byte (0x1A): the updater reads nothing after it");
    }
    finish();
}

// False when the text is not worth reading line by line.
bool SettingsLint::encoding(std::string_view bytes) {
    // Either UTF-16 byte-order mark, or a zero byte anywhere, counts as UTF-16. The lines are then
    // not read at all.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
        bytes.find('\0') != std::string_view::npos) {
        findings_.add(Severity::Error, file_, 1, 1, u"ini-utf16",
                      u"is UTF-16 text: the updater finds no settings in it; save it in code page "
                      u"932 (Shift_JIS)");
        return false;
    }
    if (hasUtf8Mark(bytes)) {
        findings_.add(Severity::Error, file_, 1, 1, u"ini-bom",
                      u"begins with a UTF-8 byte-order mark: a header on the first line is not "
                      u"recognised; save it in code page 932 (Shift_JIS) without one");
        bytes.remove_prefix(3);
    }
    // utf8Evidence yields the offset of the first sign of UTF-8, or npos. The finding is an error,
    // but reading goes on.
    const std::size_t utf8 = utf8Evidence(bytes);
    if (utf8 != std::string_view::npos) {
        const std::size_t lineStart = bytes.rfind('\n', utf8) + 1;  // npos + 1 is 0
        const std::size_t number = std::count(bytes.begin(), bytes.begin() + utf8, '\n') + 1;
        add(Severity::Error, {number, bytes.substr(lineStart)}, utf8 - lineStart, u"ini-utf8",
            u"is saved as UTF-8: the updater reads code page 932 and shows garbled text; save it "
            u"as Shift_JIS (code page 932)");
    }
    return true;
}

void SettingsLint::line(const Line& line) {
    const std::string_view text = line.text;
    // Past 998 bytes the updater breaks the line, so the column points at byte 998, where its next
    // piece would begin.
    if (text.size() > kPieceBytes) {
        add(Severity::Warning, line, kPieceBytes, u"ini-long-line",
            u"a line longer than 998 bytes: the updater reads the rest as a line of its own");
    }
    // ';' or '#' marks a comment only as the very first byte. An indented ";x" is read on and ends
    // as an ignored line.
    if (trimmed(text).empty() || text[0] == ';' || text[0] == '#') return;
    if (line.number == 1 && hasUtf8Mark(text)) return;  // told already
    if (header(line)) return;
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        pair(line, equals);
    } else {
        add(Severity::Warning, line, 0, u"ini-ignored-line",
            u"neither a setting (no \"=\") nor a section header: the updater ignores this line");
    }
}

// True for lines that are, or look like, a section header.
bool SettingsLint::header(const Line& line) {
    const std::string_view text = line.text;
    const std::string_view bare = trimmed(text);
    // Anything that is "[...]" after trimming counts as a header here, even one the updater
    // rejects, so it is not also reported as an ignored line.
    if (bare.size() < 2 || bare.front() != '[' || bare.back() != ']') return false;
    // To be taken, "[" must be the first byte and "]" the last byte of the untrimmed line, with a
    // name between them. " [setup]" and "[]" fail.
    const bool recognised = text.size() > 2 && text.front() == '[' && text.back() == ']';
    if (!recognised) {
        add(Severity::Error, line, 0, u"ini-header",
            bare.size() == 2 ? u"an empty section name: the updater ignores this line"
                             : u"blanks before \"[\" or after \"]\": the updater does not take "
                               u"this line as a section header");
        return true;
    }
    const std::string_view name = text.substr(1, text.size() - 2);
    // A name such as "Setup" or " setup " is meant as setup but is read as a different section.
    if (name != "setup" && lower(trimmed(name)) == "setup") {
        add(Severity::Error, line, 1, u"ini-section-name",
            u"the updater reads the section named exactly \"setup\" (lower case, no blanks)");
    }
    // section_ is set first so that settingPlace judges the held lines against this header's
    // section.
    if (!headerSeen_) {
        // Settings before the first header belong to its section.
        section_ = std::string(name);
        for (const Line& early : beforeHeader_) settingPlace(early, "");
        headerSeen_ = true;
    }
    section_ = std::string(name);
    keysInBlock_.clear();
    // Only the first [setup] block tracks repeats. A later [setup] block gets the warning below
    // instead.
    inFirstSetupBlock_ = name == "setup" && !setupSeen_;
    if (name == "setup" && setupSeen_) {
        add(Severity::Warning, line, 0, u"ini-repeated-section",
            u"a second [setup] block: the updater ignores it and reads only the first");
    }
    setupSeen_ = setupSeen_ || name == "setup";
    return true;
}

void SettingsLint::pair(const Line& line, std::size_t equals) {
    const std::string_view key = line.text.substr(0, equals);
    const std::string_view value = line.text.substr(equals + 1);
    const std::string_view bare = trimmed(key);
    // Blanks around a real key, in any case, are the likelier cause. This one error then replaces
    // the case, value and placement checks.
    if (key != bare && (isSettingKey(bare) || isSettingKey(lower(bare)))) {
        add(Severity::Error, line, 0, u"ini-blanks",
            u"blanks around \"=\": they become part of the key, so the updater does not find \"" +
                widen(bare) + u"\"; write " + widen(bare) + u"=VALUE");
        return;
    }
    // Keys that are not settings are reported only inside [setup]. Elsewhere they pass silently.
    if (!isSettingKey(key)) {
        if (isSettingKey(lower(key))) {
            add(Severity::Error, line, 0, u"ini-key-case",
                u"keys are read in exact letter case: write " + widen(lower(key)));
        } else if (headerSeen_ && section_ == "setup") {
            add(Severity::Warning, line, 0, u"ini-unknown-key",
                u"\"" + widen(key) + u"\" is not one of the five settings; the updater ignores it");
        }
        return;
    }
    if (trimmed(value) != value) {
        add(Severity::Warning, line, equals + 1, u"ini-value-blanks",
            u"the value of " + widen(key) + u" begins or ends with a blank, which is part of it");
    }
    // Before any header the line is held rather than judged, since its section is not known yet.
    if (!headerSeen_) {
        beforeHeader_.push_back(line);
        return;
    }
    settingPlace(line, key);
}

// A setting line once its section is known.
void SettingsLint::settingPlace(const Line& line, std::string_view key) {
    // Held lines arrive with an empty key and get it back from the text up to the "=".
    if (key.empty()) key = line.text.substr(0, line.text.find('='));
    if (section_ != "setup") {
        add(Severity::Error, line, 0, u"ini-section",
            widen(key) + u" is in the section [" + widen(section_) +
                u"]; the updater reads the settings of [setup] only");
        return;
    }
    // insert fails for a key already set in this block. For example, product_key twice in the
    // first [setup] gives a warning on the second one.
    if (!keysInBlock_.insert(std::string(key)).second && inFirstSetupBlock_) {
        add(Severity::Warning, line, 0, u"ini-duplicate",
            widen(key) + u" is set again: the updater takes this later value");
    }
}

void SettingsLint::finish() {
    // With no header at all, every held setting line gets an error. With a header, the held lines
    // were judged when it came.
    if (headerSeen_ || beforeHeader_.empty()) return;
    for (const Line& early : beforeHeader_) {
        add(Severity::Error, early, 0, u"ini-no-header",
            u"no [setup] header in the file: the updater reads no setting without one");
    }
}

}  // namespace

void lintSettings(const ByteArray& bytes, const std::u16string& file, Findings& findings) {
    // The bytes are viewed as characters in place, without a copy.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    SettingsLint(file, findings).run(text);
}
