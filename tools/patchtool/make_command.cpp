// patchtool make OLD NEW OUT [--title T] [--product-key K] [--old-version V]
//                            [--new-version V] [--patch-root DIR]
#include "platform/folder.h"
#include "tools/patchtool/commands.h"
#include "tools/patchtool/file_io.h"
#include "tools/patchtool/patch_maker.h"
#include "tools/patchtool/path_rules.h"
#include "tools/patchtool/text_format.h"
#include "updater/version_file.h"

namespace {

// The help text is passed to readArguments, which shows it for --help.
const char16_t kHelp[] =
    u"usage: patchtool make OLD NEW OUT --product-key KEY [options]\n"
    u"\n"
    u"Compares the folders OLD and NEW, which hold the old and the new version of\n"
    u"the installed product, and writes the patch folder OUT (which must not exist):\n"
    u"  patcher.ini   the five settings, in code page 932;\n"
    u"  patcher.lst   group 0: every file of NEW that OLD lacks or holds with other\n"
    u"                bytes, with its size and last-write time;\n"
    u"  PATCH_ROOT/   those files.\n"
    u"Equal files are left out; VERSION and uninst.log are never delivered (the\n"
    u"updater writes them). Nothing is written when a file cannot be delivered\n"
    u"(a name Windows or code page 932 cannot hold, a link out of the tree, ...).\n"
    u"Add patcher.bmp (400 by 300) and the programs veskin and tamblor, then run\n"
    u"patchtool check OUT.\n"
    u"\n"
    u"  --product-key KEY   the product's key below the registry's Uninstall key\n"
    u"  --title TEXT        the product's name in the windows (default: KEY)\n"
    u"  --old-version V     the version the patch is for (default: OLD/VERSION)\n"
    u"  --new-version V     the version after it (default: NEW/VERSION)\n"
    u"  --patch-root DIR    the folder of the files in the patch (default: files)";

// True only when the path can be looked up and is a folder; a file with that name does not count.
bool isFolder(const std::u16string& path) {
    platform::EntryInfo info;
    return platform::entryInfo(path, true, info) == 0 && info.kind == platform::EntryKind::Folder;
}

// A VERSION file's text as the updater reads it; empty when there is none.
std::u16string versionOf(const std::u16string& folder) {
    std::u16string version;
    // A missing or unreadable VERSION file gives an empty default, which settingsFrom then reports
    // as "--old-version is needed" or "--new-version is needed".
    return ReadVersionFile(folder + u"/VERSION", version) ? version : std::u16string();
}

// The settings from the options; false with `error`.
bool settingsFrom(const Arguments& parsed, PatchSettings& settings, std::u16string& error) {
    // The key has an empty default, so that leaving it out falls to the "is needed" check below.
    settings.productKey = parsed.value(u"--product-key", u"");
    settings.title = parsed.value(u"--title", settings.productKey);
    // operands[0] is OLD and operands[1] is NEW; an explicit option takes the place of the VERSION
    // file's text.
    settings.oldVersion = parsed.value(u"--old-version", versionOf(parsed.operands[0]));
    settings.newVersion = parsed.value(u"--new-version", versionOf(parsed.operands[1]));
    settings.patchRoot = parsed.value(u"--patch-root", u"files");
    // Pointers to each setting paired with the option that sets it; they are checked in this
    // order, and only the first failing one is reported.
    const std::pair<const char16_t*, const std::u16string*> values[] = {
        {u"--product-key", &settings.productKey}, {u"--title", &settings.title},
        {u"--old-version", &settings.oldVersion}, {u"--new-version", &settings.newVersion},
        {u"--patch-root", &settings.patchRoot}};
    for (const auto& [option, value] : values) {
        if (value->empty()) {
            error = std::u16string(option) + u" is needed";
            return false;
        }
        // Values holding CR or LF are refused.
        if (value->find_first_of(u"\r\n") != std::u16string::npos) {
            error = std::u16string(option) + u" holds a line break";
            return false;
        }
        // Every value must be writable in code page 932, the encoding of patcher.ini; the message
        // names the characters that cannot be written.
        if (!fitsCodePage(*value)) {
            error = std::u16string(option) + u": code page 932 cannot hold \"" +
                    charactersOutsideCodePage(*value) + u"\"";
            return false;
        }
    }
    // The patch root must obey the same path rules as the delivered files; only the first problem
    // is put into the message.
    const std::vector<PathProblem> root = patchPathProblems(settings.patchRoot);
    if (!root.empty()) error = u"--patch-root " + settings.patchRoot + u" " + root.front().message;
    return root.empty();
}

void report(const MakeResult& result, const std::u16string& out, Console& console) {
    // Notes come before the summary line, and the summary counts files added, changed and left out
    // as equal.
    for (const std::u16string& note : result.notes) console.message(u"note: " + note);
    console.line(u"wrote " + out + u": " + decimal(result.added) + u" new and " +
                 decimal(result.changed) + u" changed files; " + decimal(result.unchanged) +
                 u" equal files left out");
    // A patch with no files is still written; the note only says that it changes nothing but the
    // version.
    if (result.added + result.changed == 0) {
        console.message(u"note: NEW holds no changed file: the patch only sets the new version");
    }
}

}  // namespace

// Checks the arguments and the folders, builds a MakeRequest from full paths, and hands it to
// makePatch; each failure returns before anything is written.
int runMake(const std::vector<std::u16string>& args, Console& console) {
    const CommandSyntax syntax{{u"OLD", u"NEW", u"OUT"},
                           {{u"--title", true}, {u"--product-key", true}, {u"--old-version", true},
                            {u"--new-version", true}, {u"--patch-root", true}}};
    Arguments parsed;
    int status = kExitOk;
    // readArguments returns false both for --help and for bad arguments, having already set status
    // to the exit code.
    if (!readArguments(u"make", syntax, kHelp, args, console, parsed, status)) return status;
    // OLD and NEW must already exist as folders; OUT is checked separately below, because it must
    // not exist.
    for (int i = 0; i < 2; ++i) {
        const std::u16string& folder = parsed.operands[i];
        if (!isFolder(folder)) return fail(console, u"make", folder + u" is not a folder");
    }
    MakeRequest request;
    std::u16string error;
    if (!settingsFrom(parsed, request.settings, error)) {
        console.message(u"patchtool make: " + error + u"\n(patchtool make --help tells how to use it)");
        // Bad settings are a usage error (kExitUsage), not a failure of the make itself.
        return kExitUsage;
    }
    request.oldDir = platform::fullPath(parsed.operands[0]);
    request.newDir = platform::fullPath(parsed.operands[1]);
    request.outDir = platform::fullPath(parsed.operands[2]);
    // OUT must not exist at all, whether as a file or as a folder.
    if (nameTaken(request.outDir)) {
        return fail(console, u"make", parsed.operands[2] + u" exists already; make writes a new folder only");
    }
    // The parent of OUT is everything before the last slash of its full path; for example
    // "/work/out" gives "/work", and "/out" gives an empty text, which is checked as "/".
    const std::u16string parent = request.outDir.substr(0, request.outDir.rfind(u'/'));
    if (!isFolder(parent.empty() ? u"/" : parent)) {
        return fail(console, u"make", parent + u", where OUT goes, is not a folder");
    }
    MakeResult result;
    // On failure every collected problem is printed first, then the single "nothing was written"
    // line.
    if (!makePatch(request, console, result)) {
        for (const std::u16string& problem : result.problems) console.message(u"patchtool make: " + problem);
        return fail(console, u"make", u"nothing was written");
    }
    report(result, parsed.operands[2], console);
    // Even with the patch written, the exit is a failure when the console could not write its
    // results.
    if (!console.resultsWritten()) return fail(console, u"make", u"cannot write the results");
    return kExitOk;
}
