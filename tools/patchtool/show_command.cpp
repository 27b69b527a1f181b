// patchtool show FILE [--canonical]
#include <memory>
#include <string>

#include "sexpr/located_reader.h"
#include "sexpr/printer.h"
#include "sexpr/reader.h"
#include "tools/patchtool/cell_access.h"
#include "tools/patchtool/commands.h"
#include "tools/patchtool/container_text.h"
#include "tools/patchtool/readable_printer.h"
#include "tools/patchtool/narrowing_stream.h"
#include "tools/patchtool/text_format.h"

using tokenizer::Cell;
using tokenizer::Cons;

namespace {

const char16_t kHelp[] =
    u"usage: patchtool show FILE [--canonical]\n"
    u"\n"
    u"Prints the data file FILE (an uninstall log or a file list, plain or in a\n"
    u"container) readably: one item a line, indented.\n"
    u"  --canonical  each datum exactly as the updater's printer writes it: one\n"
    u"               line, code page 932, no line end after the last; the bytes of\n"
    u"               an uninstall log the updater wrote come out unchanged.\n"
    u"A syntax error is reported with its line and column.";

// The reader's error with its place, read again with places only now,
// so that reading a good file costs nothing extra.
std::u16string syntaxError(const std::u16string& file, const std::u16string& text) {
    tokenizer::LocatedTree tree;
    if (tree.read(text)) return file + u": cannot be read";  // out of memory the first time
    const tokenizer::TextPlace at = tokenizer::placeOf(text, tree.errorOffset);
    return file + u":" + decimal(at.line) + u":" + decimal(at.column) + u": " + tree.errorText;
}

void printData(const Cell* root, bool canonical, tokenizer::MyOStream& stream) {
    for (const Cons* data = asPair(root); data != nullptr; data = asPair(data->cdr)) {
        if (data != root) stream.buf->putChar(u'\n');
        if (!canonical) {
            printReadably(data->car, stream);
        } else if (data->car != nullptr) {
            data->car->print(stream);
        } else {
            stream.buf->putChars(u"()", 2);
        }
    }
}

// Each datum as the updater's printer writes it, in code page 932 and text
// mode, written out piece by piece as it is printed.
void printCanonical(const Cell* root, Console& console) {
    NarrowingStreamBuf narrowing([&](std::string_view bytes) { console.bytes(bytes); }, true);
    tokenizer::MyOStream stream;
    stream.buf = &narrowing;
    printData(root, true, stream);
}

}  // namespace

int runShow(const std::vector<std::u16string>& args, Console& console) {
    const CommandSyntax syntax{{u"FILE"}, {{u"--canonical"}}};
    Arguments parsed;
    int status = kExitOk;
    if (!readArguments(u"show", syntax, kHelp, args, console, parsed, status)) return status;
    const std::u16string& file = parsed.operands[0];
    ByteArray bytes;
    std::u16string error;
    if (!readDataBytes(file, bytes, error)) return fail(console, u"show", file + u" " + error);
    // The pool keeps the text itself: the atoms refer into it, no copy.
    const auto text = std::make_shared<const std::u16string>(bytesToWide(bytes));
    ByteArray().swap(bytes);
    CellPool pool;
    if (!tokenizer::parseText(pool, text)) return fail(console, u"show", syntaxError(file, *text));

    if (parsed.has(u"--canonical")) {
        printCanonical(pool.root, console);
    } else if (pool.root != nullptr) {
        TokenizerSupportUtil::MyOStringStream stream;
        printData(pool.root, false, stream);
        if (!stream.heapBuf.good()) return fail(console, u"show", u"out of memory while printing");
        console.line(stream.heapBuf.written());
    }
    if (!console.resultsWritten()) return fail(console, u"show", u"cannot write the results");
    return kExitOk;
}
