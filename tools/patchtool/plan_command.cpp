// patchtool plan PATCHDIR
#include "tools/patchtool/commands.h"
#include "tools/patchtool/text_format.h"
#include "tools/patchtool/update_plan.h"
#include "updater/update_messages.h"

namespace {

// The help text handed to readArguments.
const char16_t kHelp[] =
    u"usage: patchtool plan PATCHDIR\n"
    u"\n"
    u"Tells what the updater in the patch folder PATCHDIR would do on this machine,\n"
    u"touching nothing: it finds the installation as the updater does (the\n"
    u"product's uninstall key in the registry, its InstallLocation and VERSION)\n"
    u"and lists the version before and after, the folders it would make, the\n"
    u"files it would add or overwrite with their sizes and times, and the entries\n"
    u"the uninstall log would gain. Where the update would stop, the plan ends\n"
    u"with the message the updater would show there, and the exit status is 1.\n"
    u"On POSIX the registry is the Wine prefix's ($WINEPREFIX, else ~/.wine).";

// Each line depends on the one before it. Without a product key only the patch folder is shown.
// Without an installation folder there is no version line. So the header shows how far the
// installation was found.
void header(const UpdatePlan& plan, Console& console) {
    console.line(u"patch folder:  " + plan.exeDir);
    if (plan.productKey.empty()) return;
    console.line(u"product:       " + plan.title + u" (uninstall key " + plan.productKey + u")");
    if (plan.installDir.empty()) return;
    console.line(u"installation:  " + plan.installDir);
    if (!plan.versionBefore.empty()) {
        console.line(u"version:       " + plan.versionBefore + u" -> " + plan.versionAfter);
    }
}

void body(const UpdatePlan& plan, Console& console) {
    // Printed only when plan.asks is set, and headed with the first line of the updater's
    // confirmation message kConfirm.
    console.line(u"after Yes to " + quotedFirstLine(kConfirm) + u":");
    console.line(u"folders to make: " + decimal(plan.foldersMade.size()));
    for (const std::u16string& folder : plan.foldersMade) console.line(u"  make " + folder);
    console.line(u"files to copy: " + decimal(plan.files.size()));
    for (const PlannedFile& file : plan.files) {
        console.line(std::u16string(file.overwrite ? u"  overwrite " : u"  add       ") + file.path +
                     u"  " + decimal(file.size) + u" bytes  " + utcTimeText(file.time));
    }
    // The count is log folders plus log files. Folders are listed before files.
    console.line(u"the uninstall log gains: " +
                 decimal(plan.logFolders.size() + plan.logFiles.size()));
    for (const std::u16string& folder : plan.logFolders) console.line(u"  dir  " + folder);
    for (const std::u16string& file : plan.logFiles) console.line(u"  file " + file);
}

}  // namespace

// Prints the header, then the body if the updater would ask, then either the stop message with
// status kExitFailed or the resulting version. The status stays kExitOk in the second case.
int runPlan(const std::vector<std::u16string>& args, Console& console) {
    const CommandSyntax syntax{{u"PATCHDIR"}, {}};
    Arguments parsed;
    int status = kExitOk;
    // When readArguments returns false (help or a usage error, for instance), it has set status
    // itself, and that status is returned as is.
    if (!readArguments(u"plan", syntax, kHelp, args, console, parsed, status)) return status;
    const UpdatePlan plan = planUpdate(parsed.operands[0]);
    header(plan, console);
    if (plan.asks) body(plan, console);
    if (!plan.stop.empty()) {
        console.line(u"the update would stop with:\n" + plan.stop);
        status = kExitFailed;
    } else {
        console.line(u"then VERSION holds " + plan.versionAfter + u"; nothing was changed (a plan only)");
    }
    // Checked last, so an output write failure replaces either status through fail.
    if (!console.resultsWritten()) return fail(console, u"plan", u"cannot write the results");
    return status;
}
