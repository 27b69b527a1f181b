// patchtool check PATCHDIR [--json] [--strict]
#include "platform/folder.h"
#include "tools/patchtool/commands.h"
#include "tools/patchtool/findings.h"
#include "tools/patchtool/launcher_check.h"
#include "tools/patchtool/list_check.h"
#include "tools/patchtool/path_rules.h"
#include "tools/patchtool/settings_check.h"
#include "tools/patchtool/source_check.h"

namespace {

const char16_t kHelp[] =
    u"usage: patchtool check PATCHDIR [--json] [--strict]\n"
    u"\n"
    u"Finds, before shipping, what the updater would refuse or do wrong with the\n"
    u"patch folder PATCHDIR, and lists every problem with the file and the\n"
    u"line:column it concerns:\n"
    u"  patcher.ini  the five settings (with the message the updater shows when one\n"
    u"               is missing) and the usual causes: UTF-8 or a byte-order mark,\n"
    u"               blanks around \"=\", keys outside [setup];\n"
    u"  patcher.lst  syntax, the shape of groups and entries, group 0, paths\n"
    u"               (\"/\" between folders, no \"..\"), times and sizes within 32 bits;\n"
    u"  files        every file of group 0 below the patch root, with the size the\n"
    u"               list gives;\n"
    u"  launcher     patcher.bmp (400 by 300) and the programs veskin and tamblor.\n"
    u"\n"
    u"Errors are what breaks the update; warnings are odd or incomplete.\n"
    u"  --json    the same findings as one JSON object on standard output\n"
    u"  --strict  warnings fail the check too\n"
    u"Exit status: 0 no errors, 1 errors found (or warnings with --strict),\n"
    u"2 wrong usage.";

// A path that is not a folder yields one finding and ends the check. Otherwise the settings and
// the list are both checked, so the problems of both files are reported in one run. The sources
// are checked only when the list could be read and the patch root is set and has no path problems,
// since group 0's files are looked up below that root. The launcher files are checked in every
// case, and the findings are then sorted by place.
void checkPatch(const std::u16string& dir, Findings& findings) {
    platform::EntryInfo info;
    if (platform::entryInfo(dir, true, info) != 0 || info.kind != platform::EntryKind::Folder) {
        // An empty file name marks a finding about the folder as a whole.
        findings.error(u"", u"patch-folder", dir + u" is not a folder");
        return;
    }
    const PatchSettings settings = checkSettings(dir + u"/patcher.ini", u"patcher.ini", findings);
    const ListCheck list = checkList(dir + u"/patcher.lst", u"patcher.lst", findings);
    if (list.read && !settings.patchRoot.empty() && patchPathProblems(settings.patchRoot).empty()) {
        checkSources(dir, settings.patchRoot, list, u"patcher.lst", findings);
    }
    checkLauncherFiles(dir, findings);
    findings.orderByPlace();
}

}  // namespace

int runCheck(const std::vector<std::u16string>& args, Console& console) {
    // One operand and two flags, neither taking a value.
    const CommandSyntax syntax{{u"PATCHDIR"}, {{u"--json"}, {u"--strict"}}};
    Arguments parsed;
    int status = kExitOk;
    // When readArguments returns false, `status` already holds the exit status to return.
    if (!readArguments(u"check", syntax, kHelp, args, console, parsed, status)) return status;
    const std::u16string& dir = parsed.operands[0];
    Findings findings;
    checkPatch(dir, findings);
    if (parsed.has(u"--json")) {
        console.line(findingsJson(dir, findings));
    } else {
        // Text mode prints one line per finding, then a summary line headed by the folder.
        for (const Finding& finding : findings.all()) console.line(findingText(finding));
        console.line(dir + u": " + findingsSummary(findings));
    }
    // With no errors and two warnings the check passes, but with --strict it fails.
    const bool failed = findings.count(Severity::Error) != 0 ||
                        (parsed.has(u"--strict") && findings.count(Severity::Warning) != 0);
    // A failed write of the results takes precedence over the outcome of the check.
    if (!console.resultsWritten()) return fail(console, u"check", u"cannot write the results");
    return failed ? kExitFailed : kExitOk;
}
