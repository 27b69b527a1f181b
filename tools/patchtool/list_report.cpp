/*
 * ListReport turns cells of the parsed list into places in the text and adds findings there under
 * one file name. It also rereads integers as they were written, to find those that do not fit, and
 * prints cells briefly for messages.
 */
#include "tools/patchtool/list_report.h"

#include "sexpr/printer.h"
#include "tools/patchtool/integer_literal.h"

using tokenizer::Cell;
using tokenizer::TextPlace;

void ListReport::add(Severity severity, const Cell* cell, const Cell* fallback,
                     const char16_t* code, const std::u16string& message) {
    const TextPlace at = place(cell, fallback);
    findings_.add(severity, file_, at.line, at.column, code, message);
}

TextPlace ListReport::place(const Cell* cell, const Cell* fallback) const {
    std::size_t offset = 0;
    if (tree_.offsetOf(cell, offset) || tree_.offsetOf(fallback, offset)) {
        return lines_.placeOf(offset);
    }
    return TextPlace{0, 0};
}

bool ListReport::fits(const tokenizer::Token* token, std::int64_t& value) const {
    std::size_t offset = 0;
    value = token->value;
    // A token with no place in the text counts as fitting, and value keeps the token's stored
    // value; otherwise the written text is read again from its offset.
    return !tree_.offsetOf(token, offset) || integerFits(text_, offset, value);
}

std::u16string ListReport::shown(const Cell* cell) const {
    constexpr std::size_t kShown = 60;
    // A null cell is the empty list, shown as "()".
    if (cell == nullptr) return u"()";
    TokenizerSupportUtil::MyOStringStream stream;
    cell->print(stream);
    std::u16string text(stream.heapBuf.written());
    // Longer text is cut: for example, 75 printed characters become the first 60 followed by
    // "...".
    if (text.size() > kShown) text = text.substr(0, kShown) + u"...";
    return text;
}
