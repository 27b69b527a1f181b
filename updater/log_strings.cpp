/*
 * Lets uninstall-log strings point into texts the object holds shared references to, and copies
 * into the arena only those strings found in none of them. keep tests each shared text in turn,
 * one address-range test per text.
 */
#include "updater/log_strings.h"

#include <cstdint>
#include <new>
#include <utility>

bool LogStrings::share(SharedText text) {
    // A null text adds nothing and is not a failure.
    if (text == nullptr) return true;
    try {
        shared_.push_back(std::move(text));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool LogStrings::isShared(std::u16string_view text) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    for (const SharedText& shared : shared_) {
        const auto first = reinterpret_cast<std::uintptr_t>(shared->data());
        if (begin < first) continue;
        // A view starting 3 units into a 10-unit text fits with length 7 (7 <= 10 - 3) but not
        // with length 8.
        const std::uintptr_t offset = (begin - first) / sizeof(char16_t);
        if (offset <= shared->size() && text.size() <= shared->size() - offset) return true;
    }
    return false;
}

bool LogStrings::keep(std::u16string_view text, std::u16string_view& kept) {
    if (text.empty()) {
        kept = std::u16string_view();
        return true;
    }
    if (isShared(text)) {
        kept = text;
        return true;
    }
    const char16_t* copy = copies_.copy(text.data(), text.size());
    if (copy == nullptr) return false;
    kept = std::u16string_view(copy, text.size());
    return true;
}
