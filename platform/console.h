// The standard streams of a console tool.
#pragma once

#include <cstdio>

namespace platform {

// The debug log writes to standard output. A tool whose standard output
// carries data (JSON, a file's bytes) calls this once, before anything is
// written: from then on the debug log's lines go to standard error, and
// the returned stream is the original standard output, for the data.
// Null when that stream cannot be had; standard output is then unchanged.
std::FILE* takeStandardOutputForData();

// True when standard error is a terminal (progress bars go there only).
bool standardErrorIsTerminal();

}  // namespace platform
