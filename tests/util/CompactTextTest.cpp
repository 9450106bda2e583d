/*
 * Round-trips texts through a string type the size of one pointer, reading them back by str(),
 * comparison and streaming. The second test then follows copies, moves and assignments, comparing
 * the address str() refers to as well as the text, since equal words alone cannot tell a shared
 * text from a copied one.
 */
#include "util/CompactText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

using rigmere::CompactText;

TEST(CompactText, HoldsAnyTextInOnePointer) {
    static_assert(sizeof(CompactText) == sizeof(void*));
    // The length 3 keeps the NUL and the b after it; without it the string would be just a.
    const std::string texts[] = {"", "audio", "Audio", "video", std::string(300, 'x'), std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CompactText held(text);
        EXPECT_EQ(held.str(), text);
        EXPECT_EQ(held.empty(), text.empty());
        EXPECT_TRUE(held == text);
        EXPECT_TRUE(held == CompactText(text));
        std::ostringstream printed;
        printed << held;
        EXPECT_EQ(printed.str(), text);
    }
    EXPECT_FALSE(CompactText("audio") == CompactText("audi"));
    EXPECT_TRUE(CompactText() == "");
}

// Copies are deep and moves leave the source empty, so no two texts ever
// free one copy.
TEST(CompactText, CopiesAndMovesKeepEachTextOwnedOnce) {
    CompactText original("UNRESOLVED");
    CompactText copy = original;
    CompactText moved = std::move(original);
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(copy.str(), "UNRESOLVED");
    EXPECT_EQ(moved.str(), "UNRESOLVED");
    EXPECT_NE(&copy.str(), &moved.str());

    copy = CompactText("audio");
    EXPECT_EQ(copy.str(), "audio");
    moved = moved;  // self-assignment keeps the text
    EXPECT_EQ(moved.str(), "UNRESOLVED");
    copy = moved;
    // Emptying moved must not reach the text copy took from it.
    moved = CompactText();
    EXPECT_EQ(copy.str(), "UNRESOLVED");
    EXPECT_TRUE(moved.empty());
    // The common word is shared rather than copied.
    EXPECT_EQ(&CompactText("audio").str(), &CompactText(std::string("audio")).str());
}
