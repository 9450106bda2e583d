/*
 * Checks how a line is split between a title and a text beside it, with 10 between them and 40 as
 * the least the text may be cut to.
 */
#include <gtest/gtest.h>

#include "windows/common/model/TitleLine.h"

using namespace rigmere;

TEST(TitleLine, TheTitleKeepsTwoThirdsAndTheTextBesideTheRest) {
    // Of 610, 600 remain after the gap, so a long title is sure of 400. With 70 a third of the
    // remaining 60 is 20, under the least: the text goes, and the title gets the gap back too.
    const struct {
        const char* what;
        double title, aside, available;
        TitleLine expected;
    } cases[] = {
        {"both fit: both whole", 300, 150, 500, {300, 150}},
        {"exactly full: both whole", 300, 150, 460, {300, 150}},
        {"a long title beside a short text: the text whole, the title cut to the rest", 900, 100, 610, {500, 100}},
        {"a text beside longer than a third: the title still has two thirds", 900, 250, 610, {400, 200}},
        {"a long text beside a short title: the title whole, the text cut to the rest", 200, 900, 610, {200, 400}},
        {"both long: two thirds and one third", 900, 900, 610, {400, 200}},
        {"no text beside: the title alone, cut to the line", 900, 0, 610, {610, 0}},
        {"too little room for the text beside: left out", 900, 300, 70, {70, 0}},
        {"no room at all", 900, 300, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shareTitleLine(c.title, c.aside, 10, c.available, 40), c.expected) << c.what;
}
