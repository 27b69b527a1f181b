// patchtool pack [--compress] IN OUT, patchtool unpack IN OUT
#include "sexpr/located_reader.h"
#include "tools/patchtool/commands.h"
#include "tools/patchtool/container_text.h"
#include "tools/patchtool/file_io.h"
#include "tools/patchtool/text_format.h"

namespace {

const char16_t kPackHelp[] =
    u"usage: patchtool pack [--compress] IN OUT\n"
    u"\n"
    u"Puts the data file IN (an uninstall log or a file list, as text) into the\n"
    u"container the updater opens by itself, and writes it as OUT, which must not\n"
    u"exist. The container scrambles the text; --compress compresses it first.\n"
    u"IN must read as data: a syntax error is reported with its line and column.";

const char16_t kUnpackHelp[] =
    u"usage: patchtool unpack IN OUT\n"
    u"\n"
    u"Takes the data file out of the container IN and writes it as OUT, which\n"
    u"must not exist. A damaged container, or one that claims a length it does\n"
    u"not hold, is reported and nothing is written.";

// A view of the container's bytes as chars for writeNewFile, with no copy; it is valid only while
// `bytes` lives and is unchanged.
std::string_view asText(const ByteArray& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// False, with `error`, when `bytes` do not read as data.
bool readsAsData(const ByteArray& bytes, const std::u16string& name, std::u16string& error) {
    // The whole file is converted and read as one tree; on failure the error offset becomes a line
    // and column, giving e.g. "in.txt:3:7: " and the reader's text.
    const std::u16string text = bytesToWide(bytes);
    tokenizer::LocatedTree tree;
    if (tree.read(text)) return true;
    const tokenizer::TextPlace at = tokenizer::placeOf(text, tree.errorOffset);
    error = name + u":" + decimal(at.line) + u":" + decimal(at.column) + u": " + tree.errorText;
    return false;
}

}  // namespace

int runPack(const std::vector<std::u16string>& args, Console& console) {
    // Two operands and one option that takes no value, so "--compress=x" is rejected by the
    // parser.
    const CommandSyntax syntax{{u"IN", u"OUT"}, {{u"--compress"}}};
    Arguments parsed;
    int status = kExitOk;
    // A false return means help was shown or the arguments were wrong; status already holds 0 or
    // 2.
    if (!readArguments(u"pack", syntax, kPackHelp, args, console, parsed, status)) return status;
    // Two operands are present here, since the parser rejects any other count when help is not
    // asked for.
    const std::u16string& in = parsed.operands[0];
    const std::u16string& out = parsed.operands[1];
    ByteArray bytes;
    std::u16string error;
    if (!readWholeFile(in, bytes, error)) return fail(console, u"pack", in + u" " + error);
    // Packing a container again would give a container inside a container, which the updater opens
    // only once.
    if (looksLikeContainer(bytes)) {
        return fail(console, u"pack", in + u" is a container already; the updater opens only one");
    }
    // Input that does not read as data is refused, so syntax errors are reported with their place
    // instead of being packed.
    if (!readsAsData(bytes, in, error)) return fail(console, u"pack", error);
    // The kind letter becomes the header's fourth byte, the one looksLikeContainer accepts as 'C'
    // or 'Z'.
    const char kind = parsed.has(u"--compress") ? 'Z' : 'C';
    ByteArray container;
    if (!encodeContainer(bytes.data(), bytes.size(), kind, container)) {
        return fail(console, u"pack", in + u" cannot be packed (too large, or out of memory)");
    }
    // OUT must not exist; on failure writeNewFile leaves nothing behind, so no partial container
    // appears.
    if (!writeNewFile(out, asText(container), error)) return fail(console, u"pack", out + u" " + error);
    // The size reported is that of the input data, not of the container written.
    console.line(u"wrote " + out + u": a " + containerKindName(container) + u" container of " +
                 decimal(bytes.size()) + u" bytes of data");
    return kExitOk;
}

int runUnpack(const std::vector<std::u16string>& args, Console& console) {
    const CommandSyntax syntax{{u"IN", u"OUT"}, {}};
    Arguments parsed;
    int status = kExitOk;
    if (!readArguments(u"unpack", syntax, kUnpackHelp, args, console, parsed, status)) return status;
    const std::u16string& in = parsed.operands[0];
    const std::u16string& out = parsed.operands[1];
    ByteArray bytes;
    std::u16string error;
    if (!readWholeFile(in, bytes, error)) return fail(console, u"unpack", in + u" " + error);
    // Plain text is refused rather than copied, since there is nothing to take out of it.
    if (!looksLikeContainer(bytes)) {
        return fail(console, u"unpack", in + u" is not a container (\"EENC\" or \"EENZ\"); the "
                                          u"updater reads it as plain text");
    }
    ByteArray data;
    // On a failed decode, containerDamage compares what the header claims with what the file
    // holds.
    if (!decodeContainer(bytes.data(), bytes.size(), data)) {
        return fail(console, u"unpack", in + u" is " + containerDamage(bytes));
    }
    if (!writeNewFile(out, asText(data), error)) return fail(console, u"unpack", out + u" " + error);
    // The kind name comes from the input's header, since the output is plain data.
    console.line(u"wrote " + out + u": " + decimal(data.size()) + u" bytes of data from a " +
                 containerKindName(bytes) + u" container");
    return kExitOk;
}
