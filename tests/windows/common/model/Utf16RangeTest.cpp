/*
 * Checks how byte ranges in UTF-8 text turn into UTF-16 ranges of a start and a length, through a
 * query's match and from byte ranges given directly.
 */
#include <gtest/gtest.h>

#include "preset/Query.h"
#include "windows/common/model/Utf16Range.h"

using namespace rigmere;

TEST(Utf16Range, QueryMatchesLandOnTheSameCharactersInUtf16) {
    // É is two bytes but one UTF-16 unit, so "left" in the second case starts at 3, not at byte 4.
    const struct {
        std::string text, query;
        std::optional<Utf16Range> expected;
    } cases[] = {
        {"Stage Left", "left", Utf16Range{6, 4}},
        {"Éa Left", "left", Utf16Range{3, 4}},
        {"Café", "CAFE", Utf16Range{0, 4}},
        {"aXaXa", "a", Utf16Range{0, 1}},
        {"🎤 Mic 2", "mic", Utf16Range{3, 3}},  // the emoji is a surrogate pair
        {"Straße Nord", "nord", Utf16Range{7, 4}},
        {"Émile", "emi", Utf16Range{0, 3}},
        {"Router", "xyz", std::nullopt},
        {"", "a", std::nullopt},
        {"Stage Left", "  ", std::nullopt},  // a query of blanks is empty
    };
    for (const auto& c : cases) {
        EXPECT_EQ(highlightRange(c.text, Query(c.query)), c.expected) << c.text << " / " << c.query;
    }
}

TEST(Utf16Range, RangesThatDoNotFitTheTextGiveNothing) {
    const std::string text = "Éa";  // bytes: C3 89 61
    EXPECT_EQ(utf16Range(text, {1, 3}), std::nullopt);  // starts inside É
    EXPECT_EQ(utf16Range(text, {0, 4}), std::nullopt);  // past the end
    EXPECT_EQ(utf16Range(text, {2, 2}), std::nullopt);  // empty
    EXPECT_EQ(utf16Range(text, {2, 3}), (Utf16Range{1, 1}));
    // The invalid byte counts as one unit, so b starts at 2. The literal is split because \xffb
    // would be read as one hex escape.
    EXPECT_EQ(utf16Range("a\xff" "b", {2, 3}), (Utf16Range{2, 1}));
}
