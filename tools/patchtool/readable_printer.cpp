#include "tools/patchtool/readable_printer.h"

#include <algorithm>
#include <vector>

#include "tools/patchtool/cell_access.h"

using tokenizer::Cell;
using tokenizer::Cons;

namespace {

constexpr std::size_t kMaxIndent = 64;

bool hasSublist(const Cons* list) {
    for (const Cons* pair = list; pair != nullptr; pair = asPair(pair->cdr)) {
        if (asPair(pair->car) != nullptr) return true;
    }
    return false;
}

// One list being printed: what is left of it, and where its elements go.
struct OpenList {
    const Cell* rest;
    std::size_t indent;    // column of its elements' lines, just past its "("
    bool first = true;
    bool broken = false;   // a sublist came: every further element on a line
};

class ReadablePrinter {
public:
    explicit ReadablePrinter(tokenizer::MyOStream& out) : out_(out), buf_(*out.buf) {}

    void print(const Cell* cell) {
        element(cell, 0);
        while (!open_.empty()) step();
    }

private:
    // Prints an atom or a flat list whole; opens a list with sublists,
    // whose elements the following steps print.
    void element(const Cell* cell, std::size_t column) {
        const Cons* list = asPair(cell);
        if (cell == nullptr) {
            buf_.putChars(u"()", 2);
        } else if (list == nullptr || !hasSublist(list)) {
            cell->print(out_);
        } else {
            buf_.putChar(u'(');
            open_.push_back({list, std::min(column + 1, kMaxIndent)});
        }
    }

    void step() {
        OpenList& top = open_.back();
        const Cons* pair = asPair(top.rest);
        if (pair == nullptr) {
            if (top.rest != nullptr) {
                buf_.putChars(u" . ", 3);
                top.rest->print(out_);
            }
            buf_.putChar(u')');
            open_.pop_back();
            return;
        }
        top.rest = pair->cdr;
        top.broken = top.broken || asPair(pair->car) != nullptr;
        if (!top.first) {
            if (top.broken) {
                buf_.putChar(u'\n');
                buf_.putString(std::u16string(top.indent, u' '));
            } else {
                buf_.putChar(u' ');
            }
        }
        top.first = false;
        element(pair->car, top.indent);  // may open a list: `top` is stale now
    }

    tokenizer::MyOStream& out_;
    tokenizer::MyStreamBuf& buf_;
    std::vector<OpenList> open_;
};

}  // namespace

void printReadably(const Cell* cell, tokenizer::MyOStream& out) {
    ReadablePrinter(out).print(cell);
}
