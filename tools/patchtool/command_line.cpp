/*
 * Parses a command's arguments against its CommandSyntax. Each argument is read as an operand, the
 * "--" end of options, a help request or an option looked up by name. Flags go into parsed.flags
 * and valued options into parsed.values, and giving either one twice is an error. Unless help was
 * asked, the number of operands must equal the syntax's. On failure parseArguments returns false
 * with the text in `error`.
 */
#include "tools/patchtool/command_line.h"

namespace {

const OptionSyntax* findOption(const CommandSyntax& syntax, const std::u16string& name) {
    for (const OptionSyntax& option : syntax.options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Returns false so that callers can end with return fail(...).
bool fail(std::u16string& error, const std::u16string& text) {
    error = text;
    return false;
}

// One "--name" or "--name=VALUE" at args[i]; takes the next argument as
// the value where the option needs one.
bool readOption(const CommandSyntax& syntax, const std::vector<std::u16string>& args,
                std::size_t& i, Arguments& parsed, std::u16string& error) {
    std::u16string name = args[i];
    std::u16string value;
    // Only the first "=" splits, so "--out=a=b" gives the name "--out" and the value "a=b".
    const std::size_t equals = name.find(u'=');
    const bool inlineValue = equals != std::u16string::npos;
    if (inlineValue) {
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    const OptionSyntax* option = findOption(syntax, name);
    if (option == nullptr) return fail(error, u"unknown option " + name);
    if (!option->takesValue) {
        if (inlineValue) return fail(error, name + u" takes no value");
        // insert reports false when the flag is already in the set.
        if (!parsed.flags.insert(name).second) return fail(error, name + u" is given twice");
        return true;
    }
    if (!inlineValue) {
        if (i + 1 >= args.size()) return fail(error, name + u" needs a value");
        // The next argument is taken even when it starts with "-", and advancing `i` through the
        // reference makes parseArguments skip it.
        value = args[++i];
    }
    // emplace keeps the first value and reports false for a repeat.
    if (!parsed.values.emplace(name, value).second) return fail(error, name + u" is given twice");
    return true;
}

}  // namespace

std::u16string Arguments::value(const std::u16string& name, const std::u16string& fallback) const {
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

bool parseArguments(const CommandSyntax& syntax, const std::vector<std::u16string>& args,
                    Arguments& parsed, std::u16string& error) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        // An empty argument and a lone "-" are operands, as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != u'-') {
            parsed.operands.push_back(arg);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--help" || arg == u"-h") {
            parsed.help = true;
        } else if (!readOption(syntax, args, i, parsed, error)) {
            return false;
        }
    }
    // A help request skips the operand count, so asking for help without PATCHDIR succeeds.
    if (parsed.help) return true;
    if (parsed.operands.size() < syntax.operands.size()) {
        // Names the first missing operand: no operands against {PATCHDIR} gives "missing
        // PATCHDIR".
        return fail(error, u"missing " + syntax.operands[parsed.operands.size()]);
    }
    if (parsed.operands.size() > syntax.operands.size()) {
        // Names the first operand beyond those the syntax lists.
        return fail(error, u"unexpected argument " + parsed.operands[syntax.operands.size()]);
    }
    return true;
}
