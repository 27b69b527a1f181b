/*
 * Draws the bar as the console status line, which the destructor clears with an empty status.
 */
#include "tools/patchtool/progress_bar.h"

#include "tools/patchtool/text_format.h"

namespace {
constexpr std::size_t kWidth = 30;
}  // namespace

ProgressBar::ProgressBar(Console& console, std::u16string label, std::size_t total)
    : console_(console), label_(std::move(label)), total_(total) {
    update(0);
}

ProgressBar::~ProgressBar() { console_.status(u""); }

void ProgressBar::update(std::size_t done) {
    if (!console_.showsStatus() || total_ == 0) return;
    // Marks are done scaled to 30 columns: 1200 of 5000 gives 7, and done at or past total gives
    // 30. drawn_ starts at the largest size_t, so the first call that gets here draws.
    const std::size_t marks = done >= total_ ? kWidth : done * kWidth / total_;
    if (marks == drawn_) return;
    drawn_ = marks;
    console_.status(label_ + u" [" + std::u16string(marks, u'#') + std::u16string(kWidth - marks, u'.') +
                    u"] " + decimal(done) + u"/" + decimal(total_));
}
