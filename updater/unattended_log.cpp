/*
 * Builds each log line's time stamp and sends the line to standard error and, when a file is open,
 * to that file. A file that fails once is given up for the rest of the run.
 */
#include "updater/unattended_log.h"

#include <chrono>

#include "platform/standard_error.h"
#include "platform/system_error.h"
#include "runtime/wide_format.h"

namespace {

const char16_t kOpenFailed[] = u"ログファイルを開けませんでした:";
const char16_t kWriteFailed[] = u"ログファイルへの書き込みに失敗しました。以後の行は標準エラーにのみ出力します。";

// Seconds since 1970 of a broken-down time read as if it were UTC.
long long secondsOf(const std::tm& t) {
    using namespace std::chrono;
    const sys_days day{year{t.tm_year + 1900} / month(static_cast<unsigned>(t.tm_mon + 1)) /
                       static_cast<unsigned>(t.tm_mday)};
    // Counts days since 1970, times 86400, plus the time of day, all as if UTC, so timeStamp can
    // subtract the UTC reading from the local one.
    return static_cast<long long>(day.time_since_epoch().count()) * 86400 + t.tm_hour * 3600LL +
           t.tm_min * 60LL + t.tm_sec;
}

// The system's text for `code` without its line end, or the bare number.
std::u16string reasonText(unsigned code) {
    std::u16string text;
    if (platform::systemErrorText(code, &text)) {
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
        return text;
    }
    char16_t number[16];
    formatWideArgs(number, 16, u"%u", code);
    return u"エラー " + std::u16string(number);
}

}  // namespace

std::u16string timeStamp(std::time_t time) {
    // Copied at once: both calls share one buffer of the C library.
    const std::tm* found = std::localtime(&time);
    if (found == nullptr) return u"(no time)";  // beyond what the C library can tell
    const std::tm local = *found;
    found = std::gmtime(&time);
    // The offset is local fields minus UTC fields, in minutes: local 09:00 against 00:00 UTC gives
    // 540, printed "+09:00", and -330 gives "-05:30". Without a UTC reading the offset shows as
    // "+00:00".
    const long long offset = found == nullptr ? 0 : (secondsOf(local) - secondsOf(*found)) / 60;
    const long long minutes = offset < 0 ? -offset : offset;
    char16_t text[48];
    formatWideArgs(text, 48, u"%04d-%02d-%02d %02d:%02d:%02d %c%02lld:%02lld", local.tm_year + 1900,
                   local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                   offset < 0 ? u'-' : u'+', minutes / 60, minutes % 60);
    return text;
}

bool UnattendedLog::openFile(const std::u16string& path, std::u16string& failure) {
    unsigned error = 0;
    if (file_.open(path, &error)) return true;
    failure = kOpenFailed + reasonText(error) + u":" + path;
    return false;
}

void UnattendedLog::writeLine(const std::u16string& line) {
    const std::u16string stamped = timeStamp(std::time(nullptr)) + u" " + line;
    platform::writeStandardErrorLine(stamped);
    // Standard error always gets the line first. The file is skipped when none is open or it
    // already failed, and a successful append returns here.
    if (!file_.isOpen() || fileFailed_ || file_.appendLine(stamped)) return;
    // Set before the warning, so later lines neither retry the file nor repeat the warning.
    fileFailed_ = true;
    platform::writeStandardErrorLine(timeStamp(std::time(nullptr)) + u" " + kWriteFailed);
}
