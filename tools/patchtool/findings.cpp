/*
 * Collects the findings of a check and renders them as text lines, a JSON report and a summary.
 * Findings::add appends in the order problems are found; orderByPlace then sorts them by file in
 * order of first appearance, then line and column, keeping the order of adding among equal places.
 * The renderers read all() and count() and do not change the findings.
 */
#include "tools/patchtool/findings.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "tools/patchtool/json_text.h"
#include "tools/patchtool/text_format.h"

namespace {

// Every severity other than Error is named "warning".
const char16_t* severityName(Severity severity) {
    return severity == Severity::Error ? u"error" : u"warning";
}

// Adds an "s" except for one: 1 gives "1 error", 0 gives "0 errors".
std::u16string counted(std::size_t count, const std::u16string& one) {
    return decimal(count) + u" " + one + (count == 1 ? u"" : u"s");
}

// Zero means no place, so the JSON holds null there.
std::u16string jsonNumberOrNull(std::size_t number) {
    return number == 0 ? std::u16string(u"null") : decimal(number);
}

std::u16string findingJson(const Finding& finding) {
    return u"{\"severity\": " + jsonString(severityName(finding.severity)) +
           u", \"file\": " + jsonString(finding.file) +
           u", \"line\": " + jsonNumberOrNull(finding.line) +
           u", \"column\": " + jsonNumberOrNull(finding.column) +
           u", \"code\": " + jsonString(finding.code) +
           u", \"message\": " + jsonString(finding.message) + u"}";
}

}  // namespace

void Findings::add(Severity severity, const std::u16string& file, std::size_t line,
                   std::size_t column, const std::u16string& code, const std::u16string& message) {
    all_.push_back({severity, file, line, column, code, message});
}

void Findings::orderByPlace() {
    std::map<std::u16string, std::size_t> fileOrder;
    // emplace keeps the first index for a file seen again; the size is taken before insertion, so
    // the first file gets 0 and the next new one 1.
    for (const Finding& finding : all_) fileOrder.emplace(finding.file, fileOrder.size());
    const auto key = [&](const Finding& finding) {
        // Findings without a line sort after all placed ones of the same file.
        const std::size_t line = finding.line == 0 ? std::numeric_limits<std::size_t>::max() : finding.line;
        return std::make_tuple(fileOrder[finding.file], line, finding.column);
    };
    // stable_sort keeps the order of adding among findings with equal keys.
    std::stable_sort(all_.begin(), all_.end(),
                     [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
}

std::size_t Findings::count(Severity severity) const {
    std::size_t count = 0;
    for (const Finding& finding : all_) count += finding.severity == severity ? 1 : 0;
    return count;
}

std::u16string findingText(const Finding& finding) {
    std::u16string text;
    // With a file and line this gives e.g. "list.txt:3:7: error: TEXT [entry-size]"; without a
    // file only the severity, message and code remain.
    if (!finding.file.empty()) {
        text = finding.file;
        if (finding.line != 0) text += u":" + decimal(finding.line) + u":" + decimal(finding.column);
        text += u": ";
    }
    return text + severityName(finding.severity) + u": " + finding.message + u" [" +
           finding.code + u"]";
}

std::u16string findingsJson(const std::u16string& patch, const Findings& findings) {
    std::u16string json = u"{\"patch\": " + jsonString(patch) +
                          u",\n \"errors\": " + decimal(findings.count(Severity::Error)) +
                          u",\n \"warnings\": " + decimal(findings.count(Severity::Warning)) +
                          u",\n \"findings\": [";
    // The first finding follows a bare line feed and later ones a comma, so the array has no
    // trailing comma.
    const char16_t* separator = u"\n  ";
    for (const Finding& finding : findings.all()) {
        json += separator + findingJson(finding);
        separator = u",\n  ";
    }
    return json + u"]}";
}

std::u16string findingsSummary(const Findings& findings) {
    return counted(findings.count(Severity::Error), u"error") + u", " +
           counted(findings.count(Severity::Warning), u"warning");
}
