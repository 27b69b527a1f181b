// Load plus save of an uninstall log of 100,000 entries through the
// updater's own operations; checks that the text comes back byte for byte.
// Usage: update_run_log_bench WORK_DIR [RUNS]
// Prints "log_entries N", "log_bytes N", "load_save_seconds_min S",
// "load_save_seconds_median S" and "rewritten_identical yes|no".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/utf8.h"
#include "platform/progress_window.h"
#include "updater/patcher_dlg.h"
#include "updater/tamblor_app.h"

namespace {

// Counts progress lines, so progressLineCount reports how many were added, and answers every
// message box with platform::kIdNo; nothing else is shown or stored.
class SilentWindow : public platform::ProgressWindow {
public:
    int messageBox(const std::u16string&, const std::u16string&, unsigned) override {
        return platform::kIdNo;
    }
    void setTitle(const std::u16string&) override {}
    void show() override {}
    void hide() override {}
    void setStatus(const std::u16string&) override {}
    void addProgressLine(const std::u16string&) override { ++lines; }
    int progressLineCount() const override { return lines; }
    void setTopIndex(int) override {}
    void repaint() override {}
    void endDialog(int) override {}
    int lines = 0;
};

// Pads with zeros on the left to width digits: number(7, 3) gives "007". A value longer than width
// comes back whole, since the min keeps the pad count from going negative.
std::string number(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(width - std::min<int>(width, static_cast<int>(s.size())), '0') + s;
}

// The log as the updater writes it, items already in their sorted order.
std::string makeLog(int& entries) {
    // The zero padding makes byte order match loop order (d009 before d010), so the saved log can
    // match this text exactly.
    std::string text = "((file";
    for (int d = 0; d < 700; ++d)
        for (int f = 0; f < 100; ++f)
            text += " (\"C:/Games/Sample/data/d" + number(d, 3) + "/f" + number(f, 3) + ".dat\")";
    text += ") (dir";
    for (int d = 0; d < 20000; ++d) text += " (\"C:/Games/Sample/maps/m" + number(d, 5) + "\")";
    text += ") (reg";
    for (int k = 0; k < 6000; ++k)
        text += " (HKEY_CURRENT_USER \"Software\\Sample\\k" + number(k, 4) + "\" \"Value\")";
    text += ") (reg-subkey";
    for (int k = 0; k < 4000; ++k)
        text += " (HKEY_LOCAL_MACHINE \"SOFTWARE\\Sample\\s" + number(k, 4) + "\")";
    text += "))";
    // The four loop counts: 700 folders of 100 files, 20,000 dirs, 6,000 values and 4,000 subkeys.
    entries = 70000 + 20000 + 6000 + 4000;
    return text;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORK_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/uninst.log";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int entries = 0;
    const std::string text = makeLog(entries);
    bool identical = true;
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        // Rewritten before every run so that each load reads this text and not the previous run's
        // output; the temporary stream closes at the end of the statement, before the load opens
        // the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // A fresh window, app and dialog for each run, so no state from one run reaches the next.
        SilentWindow window;
        CTamblorApp app(window, [] { return true; });
        CPatcherDlg dlg(app);
        const std::u16string widePath = platform::fromUtf8(path);
        // Only load plus save are timed; writing the file and building the objects stay outside.
        const auto start = std::chrono::steady_clock::now();
        const bool ok = dlg.LoadUninstallLog(widePath) && dlg.SaveUninstallLog(widePath);
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "load or save failed\n");
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        // Read back after the timer stops; one differing run leaves identical false for good.
        identical = identical && readAll(path) == text;
    }
    // Sorted so that front() is the minimum and index size/2 the median, the upper middle for an
    // even count: 4 runs give index 2.
    std::sort(seconds.begin(), seconds.end());
    std::printf("log_entries %d\nlog_bytes %zu\n", entries, text.size());
    std::printf("load_save_seconds_min %.4f\nload_save_seconds_median %.4f\n", seconds.front(),
                seconds[seconds.size() / 2]);
    std::printf("rewritten_identical %s\n", identical ? "yes" : "no");
    return identical ? 0 : 1;
}
