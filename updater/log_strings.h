// Where the strings of an uninstall log live: in the text it was read from,
// which it shares instead of copying each string out, or, for what the
// update adds, in blocks of its own.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/private_arena.h"
#include "sexpr/cell.h"

class LogStrings {
public:
    // Strings that lie inside `text` are kept from now on without a copy.
    // False when memory ran out.
    bool share(SharedText text);

    // `text` as a string that lives as long as this object: itself when it
    // lies in a shared text, otherwise a copy. False when memory ran out.
    bool keep(std::u16string_view text, std::u16string_view& kept);

private:
    bool isShared(std::u16string_view text) const;

    std::vector<SharedText> shared_;
    PrivateArena copies_;
};
