// The arguments of one subcommand: its operands in order, and options
// written "--name", "--name VALUE" or "--name=VALUE" anywhere among them;
// "--" ends the options. "--help" and "-h" ask for the command's help.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct OptionSyntax {
    std::u16string name;  // with its dashes: u"--title"
    bool takesValue = false;
};

struct CommandSyntax {
    std::vector<std::u16string> operands;  // their names, for messages: u"OLD"
    std::vector<OptionSyntax> options;
};

struct Arguments {
    std::vector<std::u16string> operands;
    std::set<std::u16string> flags;                      // options without a value
    std::map<std::u16string, std::u16string> values;     // options with one
    bool help = false;

    bool has(const std::u16string& flag) const { return flags.count(flag) != 0; }
    // The option's value, or `fallback` when it was not given.
    std::u16string value(const std::u16string& name, const std::u16string& fallback) const;
    bool given(const std::u16string& name) const { return values.count(name) != 0; }
};

// Reads `args` (after the command's name) by `syntax`. False with `error`
// for an unknown option, a missing value, an option given twice, or too
// few or too many operands (not checked when help is asked for).
bool parseArguments(const CommandSyntax& syntax, const std::vector<std::u16string>& args,
                    Arguments& parsed, std::u16string& error);
