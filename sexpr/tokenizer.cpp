// First stage of the reader: text to a flat token list, in one pass.
// Symbols and strings refer to their characters in the text; none is
// copied.
#include <algorithm>
#include <array>
#include <string>

#include "runtime/debug_log.h"
#include "sexpr/number_text.h"
#include "sexpr/reader.h"
#include "sexpr/unit_scan.h"

namespace tokenizer {

namespace {

constexpr unsigned char kBegins = 1;
constexpr unsigned char kContinues = 2;

// One entry per ASCII unit. kBegins lets a unit start a word and kContinues lets it go on. Digits
// and "." only continue. The ch != 0 test skips the literal's terminating NUL.
constexpr auto kSymbolClass = [] {
    std::array<unsigned char, 128> classOf{};
    for (char16_t ch = u'a'; ch <= u'z'; ++ch) classOf[ch] = kBegins | kContinues;
    for (char16_t ch = u'A'; ch <= u'Z'; ++ch) classOf[ch] = kBegins | kContinues;
    for (char16_t ch : u"!#$%&*+,-/:<=>?\\^_{|}~@") {
        if (ch != 0) classOf[ch] = kBegins | kContinues;
    }
    for (char16_t ch = u'0'; ch <= u'9'; ++ch) classOf[ch] = kContinues;
    classOf[u'.'] = kContinues;
    return classOf;
}();

// How many units of an over-long string or word are copied into the warning.
constexpr std::size_t kLoggedPrefix = 30;

class Tokenizer {
public:
    Tokenizer(CellPool& pool, const char16_t* text, std::size_t length,
              TokenList& tokens, TokenStarts* starts)
        : pool_(pool), text_(text), length_(length), tokens_(tokens), starts_(starts) {}

    bool run();

private:
    bool makeMarkers();
    Token* makeMarker(std::int32_t type);
    bool add(Token* token);
    bool step();
    bool numberSign();
    bool comment();
    bool quote();
    bool string();
    bool hexNumber();
    bool decimalNumber();
    bool word(std::size_t start);
    // End of the word beginning at `start`; false after the length error.
    bool wordEnd(std::size_t start, std::size_t& end);
    bool outOfMemory();

    CellPool& pool_;
    const char16_t* text_;
    std::size_t length_;
    TokenList& tokens_;
    TokenStarts* starts_;
    std::size_t pos_ = 0;
    // Every token a step adds is recorded at this offset, so the four tokens of 'x all share the
    // quote mark's place.
    std::size_t tokenStart_ = 0;  // where the current step began
    // The markers and "quote" are made once per run, and every occurrence pushes the same pointer.
    Token* open_ = nullptr;
    Token* close_ = nullptr;
    Token* quoteMark_ = nullptr;
    Token* quoteSymbol_ = nullptr;
    Token* dot_ = nullptr;
};

bool Tokenizer::run() {
    if (!makeMarkers()) return outOfMemory();
    while (pos_ < length_) {
        tokenStart_ = pos_;
        if (!step()) {
            // failedAt names the step's start, not the point where the failure was found.
            if (starts_ != nullptr) starts_->failedAt = tokenStart_;
            return false;
        }
    }
    return true;
}

bool Tokenizer::makeMarkers() {
    open_ = makeMarker(OpenParen);
    close_ = makeMarker(CloseParen);
    quoteMark_ = makeMarker(QuoteMark);
    quoteSymbol_ = makeSymbolRef(pool_, u"quote");
    dot_ = makeMarker(Dot);
    return open_ && close_ && quoteMark_ && quoteSymbol_ && dot_;
}

Token* Tokenizer::makeMarker(std::int32_t type) {
    // A marker is a token of its own type with nothing in it; the
    // factories make the nearest thing, which is then retyped.
    Token* token = makeInteger(pool_, 0);
    if (token != nullptr) token->type = type;
    return token;
}

bool Tokenizer::outOfMemory() {
    debugLog(LOG_ERROR, u"out of memory while reading\n");
    return false;
}

bool Tokenizer::add(Token* token) {
    if (token == nullptr || !tokens_.push(token)) return outOfMemory();
    // The offset is pushed right after its token, so tokens and offsets keep the same indices.
    if (starts_ != nullptr && !starts_->offsets.push(tokenStart_)) return outOfMemory();
    return true;
}

bool Tokenizer::step() {
    const char16_t ch = text_[pos_];
    switch (ch) {
    case u'#': return numberSign();
    case u'(': ++pos_; return add(open_);
    case u')': ++pos_; return add(close_);
    case u'.': ++pos_; return add(dot_);
    case u';': return comment();
    case u'\'': return quote();
    case u'"': return string();
    default: break;
    }
    // Only a lower-case "x" starts hex here. "0X1" reads as the decimal 0 followed by the word
    // "X1".
    if (ch == u'0' && pos_ + 1 < length_ && text_[pos_ + 1] == u'x') return hexNumber();
    if (ch >= u'0' && ch <= u'9') return decimalNumber();
    // A sign starts a word, and word() later turns "-5" into an integer.
    if (isSymbolChar(ch, true)) return word(pos_);
    ++pos_;  // outside strings other characters only separate tokens
    return true;
}

bool Tokenizer::numberSign() {
    const std::size_t next = pos_ + 1;
    // "#t", "#f" and a "#" at the end are read as a word from the "#". word() then keeps only
    // exactly "#t" and "#f" as booleans, so "#tx" stays a symbol.
    if (next >= length_ || text_[next] == u't' || text_[next] == u'f') return word(pos_);
    const char16_t ch = text_[next];
    // In "##", the word starts at the second "#" and the first is dropped.
    if (ch == u'#') return word(next);
    if (ch == u'\\') {
        // "#\c" becomes the integer code of the single unit c. When nothing follows the backslash,
        // the backslash starts a word.
        if (next + 1 >= length_) return word(next);
        pos_ = next + 2;
        return add(makeInteger(pool_, text_[next + 1]));
    }
    if (ch == u'u') {
        // "#u" needs four more units, all handed to convertHex, which stops at the first non-hex
        // unit. For example, "#u0041" gives 65. With fewer than four units, the word starts at
        // "u".
        if (length_ - next - 1 < 4) return word(next);
        pos_ = next + 5;
        return add(makeInteger(pool_, convertHex(text_ + next + 1, 4)));
    }
    // The "#" is dropped and the next unit is read as a new token.
    pos_ = next;  // the "#" is dropped
    return true;
}

bool Tokenizer::comment() {
    while (pos_ < length_ && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
    if (pos_ < length_) ++pos_;
    return true;
}

bool Tokenizer::quote() {
    const std::size_t start = pos_ + 1;
    // A quote not followed by a unit that can begin a word becomes the QuoteMark marker.
    if (start >= length_ || !isSymbolChar(text_[start], true)) {
        pos_ = start;
        return add(quoteMark_);
    }
    std::size_t end = 0;
    if (!wordEnd(start, end)) return false;
    pos_ = end;
    // 'x becomes the four tokens "(", "quote", x and ")".
    return add(open_) && add(quoteSymbol_) &&
           add(makeSymbolRef(pool_, {text_ + start, end - start})) && add(close_);
}

bool Tokenizer::string() {
    const std::size_t start = pos_ + 1;
    // The search is bounded at one unit past the longest string, so an end beyond kMaxStringLength
    // means no closing quote came in time.
    const std::size_t limit = std::min(length_, start + kMaxStringLength + 1);
    const std::size_t end = findUnit(text_, start, limit, u'"');
    if (end - start > kMaxStringLength) {
        const std::u16string shown(text_ + start, kLoggedPrefix);
        debugLog(LOG_WARN, u"文字列が長すぎます(%s...)\n", shown.c_str());
        return false;
    }
    // An unclosed string ends at the text's end, with no quote to step over.
    pos_ = end < length_ ? end + 1 : end;
    return add(makeStringRef(pool_, {text_ + start, end - start}));
}

bool Tokenizer::hexNumber() {
    const std::size_t start = pos_;
    std::size_t end = start + 2;
    // The span handed to convertHex includes the "0x", which it skips. The run is capped at
    // kMaxWordLength units. For example, "0x1G" reads 1 and then the word "G".
    while (end < length_ && end - start < kMaxWordLength) {
        const char16_t ch = text_[end];
        const bool hex = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') ||
                         (ch >= u'A' && ch <= u'F');
        if (!hex) break;
        ++end;
    }
    pos_ = end;
    return add(makeInteger(pool_, convertHex(text_ + start, end - start)));
}

bool Tokenizer::decimalNumber() {
    const std::size_t start = pos_;
    std::size_t end = start;
    // A run of digits longer than the cap ends this token, and the next step starts another
    // number.
    while (end < length_ && end - start < kMaxWordLength && text_[end] >= u'0' &&
           text_[end] <= u'9') {
        ++end;
    }
    pos_ = end;
    return add(makeInteger(pool_, convertDecimal(text_ + start, end - start)));
}

bool Tokenizer::wordEnd(std::size_t start, std::size_t& end) {
    end = start + 1;  // the first character can begin a word
    // The loop stops at kMaxWordLength, so reaching that length is the error. A word of 2999 units
    // passes, and one of 3000 fails.
    while (end < length_ && end - start < kMaxWordLength && isSymbolChar(text_[end], false)) {
        ++end;
    }
    if (end - start >= kMaxWordLength) {
        const std::u16string shown(text_ + start, kLoggedPrefix);
        debugLog(LOG_WARN, u"識別子が長すぎます(%s...)\n", shown.c_str());
        return false;
    }
    return true;
}

bool Tokenizer::word(std::size_t start) {
    std::size_t end = 0;
    if (!wordEnd(start, end)) return false;
    pos_ = end;
    const char16_t* chars = text_ + start;
    const std::size_t count = end - start;
    // A word such as "+12" becomes an integer; a lone "+" stays a symbol.
    if (isSignedDecimal(chars, count)) return add(makeInteger(pool_, convertDecimal(chars, count)));
    if (count == 2 && chars[0] == u'#' && (chars[1] == u't' || chars[1] == u'f')) {
        return add(makeBoolean(pool_, chars[1] == u't'));
    }
    return add(makeSymbolRef(pool_, {chars, count}));
}

}  // namespace

bool isSymbolChar(char16_t ch, bool initial) {
    // No unit outside ASCII can be part of a word.
    if (ch >= 128) return false;
    return (kSymbolClass[ch] & (initial ? kBegins : kContinues)) != 0;
}

bool isSignedDecimal(const char16_t* word, std::size_t length) {
    std::size_t i = 0;
    if (i < length && (word[i] == u'+' || word[i] == u'-')) ++i;
    // A sign with no digits after it is not a number.
    if (i == length) return false;
    for (; i < length; ++i) {
        if (word[i] < u'0' || word[i] > u'9') return false;
    }
    return true;
}

bool tokenize(CellPool& pool, const char16_t* text, std::size_t length,
              TokenList& tokens, TokenStarts* starts) {
    return Tokenizer(pool, text, length, tokens, starts).run();
}

}  // namespace tokenizer
