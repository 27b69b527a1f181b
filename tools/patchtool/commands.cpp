/*
 * Dispatches patchtool's command line to its subcommands and gives them shared helpers for reading
 * arguments and reporting failures. runPatchtool looks only at the first argument: none is a usage
 * error, a help word prints the usage as results, a name found in kCommands hands the remaining
 * arguments to that command, and anything else is reported as unknown. Each subcommand calls
 * readArguments first and returns the status it set when it returns false; later failures go
 * through fail, which prints the message and yields kExitFailed.
 */
#include "tools/patchtool/commands.h"

namespace {

// Shown as a result line when help is asked for, and as a message after a usage error.
const char16_t kUsage[] =
    u"usage: patchtool COMMAND [ARGUMENTS]\n"
    u"\n"
    u"  make OLD NEW OUT      write a patch folder that turns OLD into NEW\n"
    u"  check PATCHDIR        find what the updater would refuse or do wrong\n"
    u"  pack [--compress] IN OUT\n"
    u"                        put a data file into a container\n"
    u"  unpack IN OUT         take a data file out of its container\n"
    u"  show FILE             print a data file readably (--canonical: as the\n"
    u"                        updater writes it)\n"
    u"  plan PATCHDIR         what an update would do on this machine\n"
    u"\n"
    u"patchtool COMMAND --help tells more about each command.";

struct Command {
    const char16_t* name;
    int (*run)(const std::vector<std::u16string>&, Console&);
};

// Searched in order by exact name; a new command needs an entry here besides its declaration in
// commands.h.
const Command kCommands[] = {
    {u"make", runMake}, {u"check", runCheck}, {u"pack", runPack},
    {u"unpack", runUnpack}, {u"show", runShow}, {u"plan", runPlan},
};

}  // namespace

int runPatchtool(const std::vector<std::u16string>& args, Console& console) {
    if (args.empty()) {
        // No command at all is a usage error: the usage goes to the message stream and the status
        // is 2.
        console.message(kUsage);
        return kExitUsage;
    }
    if (args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        // Help that was asked for is a result, so it goes through line and ends with status 0.
        console.line(kUsage);
        return kExitOk;
    }
    // Drops the command's name, so for {"pack", "a", "b"} the pack command gets {"a", "b"}.
    const std::vector<std::u16string> rest(args.begin() + 1, args.end());
    for (const Command& command : kCommands) {
        if (args[0] == command.name) return command.run(rest, console);
    }
    console.message(u"patchtool: unknown command " + args[0] + u"\n\n" + kUsage);
    return kExitUsage;
}

bool readArguments(const std::u16string& command, const CommandSyntax& syntax, const char16_t* help,
                   const std::vector<std::u16string>& args, Console& console, Arguments& parsed,
                   int& status) {
    std::u16string error;
    // Parsing errors come before the help check, so an unknown option next to --help is still
    // reported as an error.
    if (!parseArguments(syntax, args, parsed, error)) {
        console.message(u"patchtool " + command + u": " + error + u"\n(patchtool " + command +
                        u" --help tells how to use it)");
        status = kExitUsage;
        return false;
    }
    // Help ends the command before its operands are used; the parser does not count operands then.
    if (parsed.help) {
        console.line(help);
        status = kExitOk;
        return false;
    }
    return true;
}

int fail(Console& console, const std::u16string& command, const std::u16string& text) {
    console.message(u"patchtool " + command + u": " + text);
    return kExitFailed;
}
