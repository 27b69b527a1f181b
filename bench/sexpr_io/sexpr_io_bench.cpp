// Reading and writing benchmark of the data file path on a large uninstall
// log: loadDataFile + ansiToWide + parseText, then print + wideToAnsi +
// saveTree of the tree read. Prints the best time of each step over
// several runs and the peak resident memory.
//
// Usage: sexpr_io_bench LOG [RUNS]   (saves to LOG.out)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/posix/utf8.h"
#include "sexpr/data_file.h"
#include "sexpr/printer.h"
#include "sexpr/reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Peak resident set size of this process in bytes (VmHWM).
long long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    }
    return -1;
}

struct Times {
    double load = 1e9, convert = 1e9, parse = 1e9, read = 1e9;
    double print = 1e9, narrow = 1e9, save = 1e9;
};

void keepBest(double& best, double value) { best = std::min(best, value); }

// One load as the updater does it: the bytes and the text are released
// once the tree is read; the tree is then printed and saved.
bool readTree(const std::u16string& path, CellPool& pool, Times& best, std::size_t& fileBytes) {
    const auto start = Clock::now();
    ByteArray bytes;
    if (!loadDataFile(path, bytes)) return false;
    const double load = since(start);
    fileBytes = bytes.size();
    const auto convertStart = Clock::now();
    const std::u16string text = bytesToWide(bytes);
    const double convert = since(convertStart);
    const auto parseStart = Clock::now();
    if (!tokenizer::parseText(pool, text)) return false;
    const double parse = since(parseStart);
    keepBest(best.load, load);
    keepBest(best.convert, convert);
    keepBest(best.parse, parse);
    keepBest(best.read, since(start));
    return pool.root != nullptr;
}

bool writeTree(const std::u16string& outPath, const tokenizer::Cell* log, Times& best) {
    const auto printStart = Clock::now();
    {
        TokenizerSupportUtil::MyOStringStream stream;
        log->print(stream);
        const std::u16string& printed = stream.heapBuf.contents();
        keepBest(best.print, since(printStart));
        const auto narrowStart = Clock::now();
        const std::string narrowText = wideToAnsi(printed);
        keepBest(best.narrow, since(narrowStart));
        if (narrowText.empty()) return false;
    }
    const auto saveStart = Clock::now();
    if (!saveTree(outPath, log)) return false;
    keepBest(best.save, since(saveStart));
    return true;
}

bool runOnce(const std::u16string& path, const std::u16string& outPath, Times& best,
             std::size_t& fileBytes, long long& readPeak) {
    CellPool pool;
    if (!readTree(path, pool, best, fileBytes)) return false;
    if (readPeak < 0) readPeak = peakResidentBytes();
    // The log is the first datum of the file.
    return writeTree(outPath, static_cast<tokenizer::Cons*>(pool.root)->car, best);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::u16string path = platform::fromUtf8(argv[1]);
    const std::u16string outPath = platform::fromUtf8(std::string(argv[1]) + ".out");
    const long long startPeak = peakResidentBytes();
    Times best;
    std::size_t fileBytes = 0;
    long long readPeak = -1;
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(path, outPath, best, fileBytes, readPeak)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
    }
    const long long peak = peakResidentBytes();
    std::printf("file_bytes %zu\n", fileBytes);
    std::printf("runs %d (best of each step)\n", runs);
    std::printf("read_load_seconds %.4f\n", best.load);
    std::printf("read_ansi_to_wide_seconds %.4f\n", best.convert);
    std::printf("read_parse_seconds %.4f\n", best.parse);
    std::printf("read_seconds %.4f\n", best.read);
    std::printf("write_print_seconds %.4f\n", best.print);
    std::printf("write_wide_to_ansi_seconds %.4f\n", best.narrow);
    std::printf("write_seconds %.4f (saveTree: print, convert, write, flush, rename)\n",
                best.save);
    std::printf("peak_rss_before_bytes %lld\n", startPeak);
    std::printf("peak_rss_after_first_read_bytes %lld (%.1f x file)\n", readPeak,
                double(readPeak) / double(fileBytes));
    std::printf("peak_rss_bytes %lld (%.1f x file)\n", peak, double(peak) / double(fileBytes));
    return 0;
}
