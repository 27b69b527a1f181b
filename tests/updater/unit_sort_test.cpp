// The sort of the log's strings against the order of std::set on the same
// strings: long shared beginnings, strings that begin others, NUL and the
// largest unit inside, repeats.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "updater/unit_sort.h"

namespace {

// sortUniqueUnitStrings sorts the views in place and returns a new end. Only the range before that
// end is the result, so the output is rebuilt from data() up to it. The views point into strings,
// which stays alive for the whole call.
std::vector<std::u16string> sortedOnce(const std::vector<std::u16string>& strings) {
    std::vector<std::u16string_view> views(strings.begin(), strings.end());
    std::u16string_view* end = sortUniqueUnitStrings(views.data(), views.data() + views.size());
    return std::vector<std::u16string>(views.data(), end);
}

// A std::set of std::u16string orders by char16_t value and keeps one of each repeat. This is
// exactly the order the sort is checked against.
std::vector<std::u16string> expected(const std::vector<std::u16string>& strings) {
    const std::set<std::u16string> ordered(strings.begin(), strings.end());
    return std::vector<std::u16string>(ordered.begin(), ordered.end());
}

TEST(UnitSort, Cases) {
    // A one-unit string holding NUL, so that the cases can put NUL inside a string and after its
    // last other unit.
    const std::u16string nul(1, u'\0');
    const std::u16string common = u"C:/Program Files/Example Corp/Product/";
    const struct {
        const char* name;
        std::vector<std::u16string> strings;
    } cases[] = {
        {"empty", {}},
        {"one", {u"a"}},
        {"beginnings of each other", {u"abcdefghij", u"abc", u"", u"abcdefgh", u"abcdefghi", u"abcdefg"}},
        {"NUL inside and past the end", {u"a" + nul, u"a", u"a" + nul + nul, u"a" + nul + u"b", u"a" + nul}},
        {"largest unit", {u"\uFFFF", u"\uFFFFa", u"\uFFFE\uFFFF", u"z"}},
        {"shared beginning over several rounds",
         {common + u"data/b", common + u"data/a", common + u"dat", common + u"data/a", common + u"data/A",
          common + u"data\\a", common}},
        {"all the same", std::vector<std::u16string>(40, common + u"x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedOnce(c.strings), expected(c.strings));
    }
}

// Many sets of strings over a few units, so that ties, beginnings and
// repeats come in every mix.
TEST(UnitSort, GeneratedSets) {
    const char16_t units[] = {u'\0', u'a', u'b', u'/', u'\uFFFF'};
    // The seed is fixed, so every run builds the same 300 sets.
    unsigned state = 2024;
    const auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        // The step is a linear congruential one. The low 8 bits are dropped because the lowest
        // bits of such a generator repeat with short periods.
        return (state >> 8) % bound;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> strings;
        const unsigned count = next(120);
        for (unsigned i = 0; i < count; ++i) {
            std::u16string s;
            // About one string in three starts with a prefix of up to 19 units taken from an
            // earlier string. This yields shared beginnings, strings that begin others, and exact
            // repeats.
            if (!strings.empty() && next(3) == 0) s = strings[next(strings.size())].substr(0, next(20));
            for (unsigned n = next(24); n > 0; --n) s.push_back(units[next(5)]);
            strings.push_back(s);
        }
        // ASSERT stops at the first round that fails and prints its number.
        ASSERT_EQ(sortedOnce(strings), expected(strings)) << "round " << round;
    }
}

}  // namespace
