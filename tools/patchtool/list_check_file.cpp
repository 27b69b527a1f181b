// Reading "patcher.lst" for `check`: the container, the encoding and the
// syntax, before the list's content is checked.
#include <string_view>

#include "tools/patchtool/container_text.h"
#include "tools/patchtool/list_check.h"
#include "tools/patchtool/text_encoding.h"
#include "tools/patchtool/text_format.h"
#include "updater/update_messages.h"

namespace {

// Always returns false, so that callers can return it directly; the message is extended with the
// first line of the updater's load-failure text.
bool failed(Findings& findings, const std::u16string& file, const char16_t* code,
            const std::u16string& message) {
    findings.error(file, code, message + u"; the updater stops with " + quotedFirstLine(kListLoadFailed));
    return false;
}

// The text the updater's reader gets, or false after a finding.
bool listText(const std::u16string& path, const std::u16string& file, Findings& findings,
              std::u16string& text) {
    ByteArray bytes;
    std::u16string error;
    bool damaged = false;
    // A damaged container is reported under its own code; any other read failure counts as an
    // unreadable list.
    if (!readDataBytes(path, bytes, error, &damaged)) {
        return failed(findings, file, damaged ? u"container-damaged" : u"list-unreadable",
                      file + u" " + error);
    }
    // An empty file is refused before any decoding.
    if (bytes.empty()) return failed(findings, file, u"list-empty", file + u" is empty");
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The result is used as a byte count of the text before the UTF-8 evidence, or as npos when
    // there is none.
    const std::size_t utf8 = utf8Evidence(raw);
    // The bytes are decoded the way the updater decodes them even when UTF-8 is found, so the rest
    // of the check still runs on what the updater would see.
    text = bytesToWide(bytes);
    if (utf8 != std::string_view::npos) {
        // Only the bytes before the evidence are decoded, so the line and column count the same
        // characters the reader sees up to that point.
        const std::u16string before = ansiToWide(bytes.data(), utf8);
        const tokenizer::TextPlace at = tokenizer::placeOf(before, before.size());
        findings.add(Severity::Error, file, at.line, at.column, u"list-utf8",
                     u"is saved as UTF-8: the updater reads code page 932, so names beyond ASCII "
                     u"come out garbled; save it as Shift_JIS (code page 932)");
    }
    // A UTF-8 list is an error but not a stop: listText still returns true.
    return true;
}

}  // namespace

ListCheck checkList(const std::u16string& path, const std::u16string& file, Findings& findings) {
    std::u16string text;
    // An empty ListCheck has read false and no files, so the checks that follow see an unread
    // list.
    if (!listText(path, file, findings, text)) return ListCheck{};
    tokenizer::LocatedTree tree;
    if (!tree.read(text)) {
        // The syntax error is placed at the reader's errorOffset in the decoded text.
        const tokenizer::TextPlace at = tokenizer::placeOf(text, tree.errorOffset);
        findings.add(Severity::Error, file, at.line, at.column, u"list-syntax",
                     tree.errorText + u"; the updater stops with " + quotedFirstLine(kListLoadFailed));
        return ListCheck{};
    }
    return checkListTree(tree, text, file, findings);
}
