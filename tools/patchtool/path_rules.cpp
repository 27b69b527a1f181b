/*
 * Checks a relative file path against the naming rules of Windows and of the updater. It also
 * tests text against code page 932 by a round trip. patchPathProblems runs its whole-path checks
 * first (empty, backslash, "..", leading separator, empty names). It then splits the path at "/"
 * and "\\" with namesOf and lets nameProblems judge each name, so problems come out in that order.
 * The code-page functions rely on wideToAnsi and ansiToWide.
 */
#include "tools/patchtool/path_rules.h"

#include <algorithm>

#include "sexpr/data_file.h"
#include "tools/patchtool/text_format.h"
#include "updater/copy_patch_files.h"
#include "updater/update_messages.h"

namespace {

// Rejects control characters below 0x20 and the seven reserved characters. For example "a?b" fails
// and "a b" passes.
bool isForbidden(char16_t ch) {
    return ch < 0x20 || std::u16string_view(u"<>:\"|?*").find(ch) != std::u16string_view::npos;
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension ("nul.txt").
bool isDeviceName(const std::u16string& name) {
    // Only the part before the first dot counts, upper-cased. So "nul.txt" and "Com3.log" match,
    // while "console" and "COM0" do not.
    const std::u16string stem = asciiUpper(name.substr(0, name.find(u'.')));
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, u"COM") == 0 || stem.compare(0, 3, u"LPT") == 0) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

std::vector<std::u16string> namesOf(const std::u16string& path) {
    std::vector<std::u16string> names;
    std::size_t start = 0;
    // The loop runs to size() inclusive so the last name is also pushed. "a//b/" gives "a", "",
    // "b", "", and "/a" gives "", "a".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/' && path[i] != u'\\') continue;
        names.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

void nameProblems(const std::u16string& name, std::vector<PathProblem>& problems) {
    // The dot, name-end and device checks exclude one another. The forbidden-character check below
    // can add to any of them. ".." is left out of the name-end check.
    if (name == u"." ) {
        problems.push_back({u"path-dot", u"has a \".\" part, which names no folder"});
    } else if (!name.empty() && (name.back() == u' ' || name.back() == u'.') && name != u"..") {
        problems.push_back({u"path-name-end", u"the name \"" + name +
                            u"\" ends in a blank or a dot, which Windows drops"});
    } else if (isDeviceName(name)) {
        problems.push_back({u"path-device", u"\"" + name + u"\" is a device name on Windows"});
    }
    if (std::any_of(name.begin(), name.end(), isForbidden)) {
        problems.push_back({u"path-character", u"the name \"" + name +
                            u"\" holds a character Windows forbids in names (< > : \" | ? * or a control character)"});
    }
}

}  // namespace

std::vector<PathProblem> patchPathProblems(const std::u16string& path) {
    std::vector<PathProblem> problems;
    if (path.empty()) {
        problems.push_back({u"path-empty", u"the path is empty"});
        return problems;
    }
    if (path.find(u'\\') != std::u16string::npos) {
        problems.push_back({u"path-backslash",
                            u"uses \"\\\" between folders: the file is copied, but the uninstall log "
                            u"records it with \"\\\" and gets no entry for its folder; use \"/\""});
    }
    if (leavesInstallFolder(path)) {
        problems.push_back({u"path-parent", u"has a \"..\" part: the updater refuses the whole list with " +
                                                quotedFirstLine(kListError)});
    }
    // A leading separator also produces an empty first name. That name is reported here, not as
    // path-empty-name.
    if (path.front() == u'/' || path.front() == u'\\') {
        problems.push_back({u"path-absolute", u"begins with \"/\": it must be relative to the patch root"});
    }
    const std::vector<std::u16string> names = namesOf(path);
    // The first name is skipped because an empty first name means a leading separator, already
    // reported above. "a//b" and "a/" still count.
    const bool emptyName = std::any_of(names.begin() + 1, names.end(),
                                       [](const std::u16string& name) { return name.empty(); });
    if (emptyName) {
        problems.push_back({u"path-empty-name", u"has an empty folder or file name (a doubled or final \"/\")"});
    }
    for (const std::u16string& name : names) nameProblems(name, problems);
    return problems;
}

bool fitsCodePage(const std::u16string& text) {
    // If any character is lost or changed on the way to code page 932 and back, the result differs
    // from the input and the text does not fit.
    const std::string narrow = wideToAnsi(text);
    return ansiToWide(reinterpret_cast<const std::uint8_t*>(narrow.data()), narrow.size()) == text;
}

std::u16string charactersOutsideCodePage(const std::u16string& text) {
    std::u16string outside;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 1;
        // A high surrogate is tested together with the unit after it as one character. A high
        // surrogate in the last position is tested alone.
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) length = 2;
        const std::u16string character = text.substr(i, length);
        // Repeats are skipped by searching the result built so far, which keeps the order of first
        // appearance.
        if (!fitsCodePage(character) && outside.find(character) == std::u16string::npos) {
            outside += character;
        }
        // Together with the loop's ++i, this steps past both units of a pair.
        i += length - 1;
    }
    return outside;
}
