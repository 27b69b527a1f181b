/*
 * Runs the meter that CopyPatchFiles puts around each copy. begin resets the drawn state and, when
 * there is a show function, gives the copy a callback into update. update stays silent for the
 * first second, then redraws at most every 200 ms. end clears a line that was drawn. Elapsed times
 * are unsigned differences of a wrapping clock, so a wrap of the tick count between start and now
 * still gives the right interval.
 */
#include "updater/copy_progress.h"

#include "platform/debug_output.h"
#include "platform/standard_error.h"
#include "runtime/wide_format.h"

namespace {

constexpr std::uint32_t kQuietMilliseconds = 1000;  // a file shorter than this shows nothing
constexpr std::uint32_t kRedrawMilliseconds = 200;
constexpr std::uint64_t kBytesPerTenthMegabyte = 100000;

}  // namespace

CopyProgressMeter CopyProgressMeter::forStandardError() {
    Show show;
    // With no terminal `show` stays empty, so on() is false and begin hands the copy an empty
    // callback.
    if (platform::standardErrorShowsStatus()) show = platform::showStandardErrorStatus;
    return CopyProgressMeter(show, platform::tickCount);
}

platform::CopyProgress CopyProgressMeter::begin() {
    drawn_ = false;
    if (!on()) return {};
    started_ = clock_();
    return [this](std::uint64_t copied, std::uint64_t total) { update(copied, total); };
}

void CopyProgressMeter::update(std::uint64_t copied, std::uint64_t total) {
    if (!on()) return;
    const std::uint32_t now = clock_();
    if (now - started_ < kQuietMilliseconds) return;
    if (drawn_ && now - drawnAt_ < kRedrawMilliseconds) return;
    show_(copyProgressText(copied, total));
    drawn_ = true;
    drawnAt_ = now;
}

void CopyProgressMeter::end() {
    if (drawn_) show_(u"");
    drawn_ = false;
}

std::u16string copyProgressText(std::uint64_t copied, std::uint64_t total) {
    using Count = unsigned long long;  // what %llu reads on every system
    // For 52,400,000 of 975,200,000 bytes: done 524 prints "52.4", all 9752 prints "975.2",
    // percent 5. More copied than total shows 100, and a zero total shows 0.
    const Count percent = total == 0 ? 0 : copied >= total ? 100 : copied * 100 / total;
    const Count done = copied / kBytesPerTenthMegabyte;
    const Count all = total / kBytesPerTenthMegabyte;
    char16_t text[96];
    formatWideArgs(text, 96, u"  %llu.%llu MB / %llu.%llu MB (%llu%%)", done / 10, done % 10, all / 10,
                   all % 10, percent);
    return text;
}
