// What `check` finds in a patch folder: each problem with the file and the
// place it concerns, as text lines or as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class Severity {
    Error,    // the updater would refuse the patch or do something wrong
    Warning,  // suspicious or incomplete, but the update itself works
};

struct Finding {
    Severity severity = Severity::Error;
    std::u16string file;     // relative to the patch folder; empty: the folder
    std::size_t line = 0;    // from 1; 0 when there is no place
    std::size_t column = 0;  // from 1
    std::u16string code;     // short and stable, for pipelines: u"entry-time"
    std::u16string message;
};

class Findings {
public:
    void add(Severity severity, const std::u16string& file, std::size_t line, std::size_t column,
             const std::u16string& code, const std::u16string& message);
    void error(const std::u16string& file, const std::u16string& code,
               const std::u16string& message) {
        add(Severity::Error, file, 0, 0, code, message);
    }
    void warning(const std::u16string& file, const std::u16string& code,
                 const std::u16string& message) {
        add(Severity::Warning, file, 0, 0, code, message);
    }

    const std::vector<Finding>& all() const { return all_; }
    // Puts the findings of each file together (files in the order they
    // were first named), in the order of their places, those without a
    // place last; otherwise keeps the order they were added in.
    void orderByPlace();
    std::size_t count(Severity severity) const;

private:
    std::vector<Finding> all_;
};

// "patcher.lst:3:5: error: MESSAGE [code]"; without a place "FILE: ...",
// without a file "error: ...".
std::u16string findingText(const Finding& finding);

// {"patch": ..., "errors": N, "warnings": N, "findings": [{"severity",
// "file", "line", "column", "code", "message"}, ...]}; line and column are
// null where there is no place.
std::u16string findingsJson(const std::u16string& patch, const Findings& findings);

// "N errors, M warnings"
std::u16string findingsSummary(const Findings& findings);
