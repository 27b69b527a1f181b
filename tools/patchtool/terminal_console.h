// The console of the real program: results to standard output, messages
// and progress to standard error, both as UTF-8.
#pragma once

#include <cstdio>

#include "tools/patchtool/console.h"

class TerminalConsole : public Console {
public:
    // `results`: the stream for results (null: standard output).
    explicit TerminalConsole(std::FILE* results);

    void line(std::u16string_view text) override;
    void bytes(std::string_view data) override;
    void message(std::u16string_view text) override;
    void status(std::u16string_view text) override;
    bool showsStatus() const override { return terminal_; }
    bool resultsWritten() override;

private:
    void clearStatus();

    std::FILE* results_;
    bool terminal_;
    bool statusShown_ = false;
};
