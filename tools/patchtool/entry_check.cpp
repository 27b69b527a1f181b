/*
 * Checks one entry of a file list, a list of path, size, time and a reserved number, and reports
 * problems of its shape and path before asking the updater's readEntry whether it reads. shapeOf
 * walks the list once, counting its proper elements and keeping the first four; EntryChecker turns
 * that shape into findings on the shared ListReport and remembers whether it added an error.
 * checkEntry then adds the path's problems, with a severity chosen by group, and fills a
 * ListedFile from what readEntry produced, with the entry's place in the text.
 */
#include "tools/patchtool/entry_check.h"

#include "sexpr/reader.h"
#include "tools/patchtool/cell_access.h"
#include "tools/patchtool/path_rules.h"
#include "tools/patchtool/text_format.h"
#include "updater/patch_file_list.h"

using tokenizer::Cell;
using tokenizer::Cons;
using tokenizer::Token;

namespace {

// The path, size, time and reserved element.
constexpr std::size_t kElements = 4;

// Names a cell's kind for messages; a null cell is the empty list, and any cell that is not a pair
// is taken as a token.
const char16_t* kindOf(const Cell* cell) {
    if (cell == nullptr) return u"the empty list";
    if (cell->kind == tokenizer::Pair) return u"a list";
    switch (static_cast<const Token*>(cell)->type) {
    case tokenizer::String: return u"a string";
    case tokenizer::Integer: return u"a number";
    case tokenizer::Boolean: return u"a truth value";
    default: return u"a bare word";
    }
}

// Slots past `count` stay null; `count` may exceed four, but only the first four elements are
// kept.
struct Shape {
    const Cell* elements[kElements] = {};
    std::size_t count = 0;  // elements of the proper part of the list
    bool improper = false;
};

// For ("a" 1 2 0 5) count is 5 and improper is false; for ("a" . 1) count is 1 and improper is
// true, since the tail left over is the token 1.
Shape shapeOf(const Cons* list) {
    Shape shape;
    const Cell* rest = list;
    for (; asPair(rest) != nullptr; rest = asPair(rest)->cdr, ++shape.count) {
        if (shape.count < kElements) shape.elements[shape.count] = asPair(rest)->car;
    }
    shape.improper = rest != nullptr;
    return shape;
}

class EntryChecker {
public:
    // pathSeverity is Error for group 0 and Warning for other groups, as checkEntry chooses it.
    EntryChecker(const Cons* item, ListReport& report, Severity pathSeverity)
        : item_(item), shape_(shapeOf(item)), report_(report), pathSeverity_(pathSeverity) {}

    // Adds the shape's problems; true when there were any.
    bool shapeProblems();
    void pathProblems(const std::u16string& path);

private:
    // An index of four or more has no element, so the finding points at the whole entry; every
    // call marks the entry as malformed.
    void problem(std::size_t index, const char16_t* code, const std::u16string& message) {
        report_.error(index < kElements ? shape_.elements[index] : nullptr, item_, code, message);
        found_ = true;
    }
    void integerElement(std::size_t index, const char16_t* code, const std::u16string& name);

    const Cons* item_;
    Shape shape_;
    ListReport& report_;
    Severity pathSeverity_;
    bool found_ = false;
};

bool EntryChecker::shapeProblems() {
    // An improper list is reported as short too, counting only its proper part.
    if (shape_.count < kElements || shape_.improper) {
        problem(kElements, u"entry-short",
                u"the entry " + report_.shown(item_) + u" has " + decimal(shape_.count) +
                    u" elements; it needs four: \"path\", size, time and 0");
    }
    const Cell* path = shape_.elements[0];
    // The count guard keeps a missing element, which is null, from being reported as the empty
    // list.
    if (shape_.count > 0 && asToken(path, tokenizer::String) == nullptr) {
        problem(0, u"entry-path", u"the path is " + std::u16string(kindOf(path)) +
                                      u"; it must be a string in double quotes");
    }
    const Cell* size = shape_.elements[1];
    // A size may be a number or a string, and a string must hold a signed decimal.
    const Token* sizeText = asToken(size, tokenizer::String);
    if (shape_.count > 1 && asToken(size, tokenizer::Integer) == nullptr && sizeText == nullptr) {
        problem(1, u"entry-size", u"the size is " + std::u16string(kindOf(size)) + u"; it must be a number");
    } else if (sizeText != nullptr && !tokenizer::isSignedDecimal(sizeText->text)) {
        problem(1, u"entry-size", u"the size \"" + std::u16string(sizeText->text) + u"\" is not a whole number");
    }
    // Acts only on an integer token that does not fit 32 bits; other sizes were handled above.
    integerElement(1, u"entry-size", u"size");
    if (shape_.count > 2 && asToken(shape_.elements[2], tokenizer::Integer) == nullptr) {
        problem(2, u"entry-time", u"the time is " + std::u16string(kindOf(shape_.elements[2])) +
                                      u"; it must be a number of seconds since 1970 (UTC)");
    }
    integerElement(2, u"entry-time", u"time");
    if (shape_.count > 3 && asToken(shape_.elements[3], tokenizer::Integer) == nullptr) {
        problem(3, u"entry-reserved", u"the fourth element is " +
                                          std::u16string(kindOf(shape_.elements[3])) +
                                          u"; it must be a number (0)");
    }
    integerElement(3, u"entry-reserved", u"fourth element");
    // Extra elements only warn and do not set found_, so they never make the entry count as
    // malformed.
    if (shape_.count > kElements) {
        report_.add(Severity::Warning, item_, nullptr, u"entry-extra",
                    u"the updater ignores the elements after the fourth");
    }
    return found_;
}

// An integer written beyond 32 bits, which the reader silently wraps.
void EntryChecker::integerElement(std::size_t index, const char16_t* code, const std::u16string& name) {
    // fits gives back the number as written, while number->value holds what the reader stored.
    const Token* number = asToken(shape_.elements[index], tokenizer::Integer);
    std::int64_t written = 0;
    if (number == nullptr || report_.fits(number, written)) return;
    std::u16string message = u"the " + name + u" " + decimal(written) +
                             u" does not fit 32 bits; the updater reads " + decimal(number->value);
    // Sizes get a way round the limit, writing them as a string, which the size check above
    // accepts.
    if (index == 1) message += u"; write sizes beyond 2147483647 as a string: \"" + decimal(written) + u"\"";
    if (index == 2) message += u" (a time must lie before 2038-01-19 03:14:08 UTC)";
    problem(index, code, message);
}

void EntryChecker::pathProblems(const std::u16string& path) {
    // Each path problem becomes its own finding at the path element, in the entry's group
    // severity.
    for (const PathProblem& problem : patchPathProblems(path)) {
        report_.add(pathSeverity_, shape_.elements[0], item_, problem.code.c_str(),
                    u"\"" + path + u"\" " + problem.message);
    }
}

}  // namespace

bool checkEntry(Cell* item, std::int32_t group, const Cell* groupCell, ListReport& report,
                ListedFile& file) {
    // A non-list entry gets one error, placed at the item within its group, and no further checks.
    const Cons* list = asPair(item);
    if (list == nullptr) {
        report.error(item, groupCell, u"entry-shape",
                     u"an entry must be a list (\"path\" size time 0), not " +
                         std::u16string(kindOf(item)));
        return false;
    }
    // Group 0 is copied by the update, so its path problems are errors; elsewhere they are
    // warnings.
    EntryChecker checker(list, report, group == 0 ? Severity::Error : Severity::Warning);
    const bool malformed = checker.shapeProblems();
    // Path rules are checked whenever the first element is a string, even when the rest of the
    // shape is wrong.
    const Token* path = asToken(list->car, tokenizer::String);
    if (path != nullptr) checker.pathProblems(std::u16string(path->text));
    PatchFileEntry entry;
    // readEntry is the updater's own reader; its failure is reported only when the shape checks
    // found nothing, so the same entry is not reported twice.
    if (!readEntry(item, entry)) {
        if (!malformed) report.error(item, groupCell, u"entry-shape", u"the updater cannot read this entry");
        return false;
    }
    const tokenizer::TextPlace at = report.place(item, groupCell);
    // The listed file records what the updater read, which may differ from what is written, and
    // whether that path breaks no path rule.
    file = {group, entry.path, entry.value2, at.line, at.column,
            patchPathProblems(entry.path).empty()};
    return true;
}
