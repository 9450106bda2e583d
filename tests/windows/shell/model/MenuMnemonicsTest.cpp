/*
 * Checks the marking of menu titles with keyboard letters, a whole list at a time, because the
 * letter one title gets depends on the others. One table pairs each list with its expected texts,
 * where an ampersand stands before the chosen letter and a title left without a letter comes back
 * unmarked.
 */
#include "windows/shell/model/MenuMnemonics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rigmere::shell;

TEST(MenuMnemonics, EachTitleGetsALetterOfItsOwn) {
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        // Same order and count as the titles; a literal ampersand is doubled here.
        std::vector<std::string> texts;
    };
    // Capital initials are settled across the whole list before fallbacks: with Cut, Copy, Paste
    // and Over, the letters C, P and O are gone, so Copy gets y.
    const Case cases[] = {
        {"the menu bar", {"File", "View", "Help"}, {"&File", "&View", "&Help"}},
        {"capitalised initials first, then small words, then any letter, else none",
         {"Zoom In", "Zoom Out", "Actual Size", "Zoom to Fit", "Zoom to Selection", "Zoo"},
         {"&Zoom In", "Zoom &Out", "&Actual Size", "Zoom to &Fit", "Zoom to &Selection", "Zoo"}},
        {"a later title keeps its initial from an earlier one's fallback",
         {"Cut", "Copy", "Paste", "Over"},
         {"&Cut", "Cop&y", "&Paste", "&Over"}},
        {"the File menu of a Dante window",
         {"Open\u2026", "Open Recent", "Open Folder of Switch Configurations\u2026", "Close", "Compare With\u2026",
          "Import Portolan System\u2026", "Export PDF Report\u2026", "Export Patch Changes PDF\u2026", "Export CSV",
          "Quit"},
         {"&Open\u2026", "Open &Recent", "Open &Folder of Switch Configurations\u2026", "&Close",
          "Compare &With\u2026", "&Import Portolan System\u2026", "&Export PDF Report\u2026",
          "Export &Patch Changes PDF\u2026", "E&xport CSV", "&Quit"}},
        {"letters are told apart without their case", {"alpha", "Apple", "a"}, {"a&lpha", "&Apple", "a"}},
        {"a file's ampersand stays a letter", {"Rock & Roll.xml", "R&B"}, {"&Rock && Roll.xml", "R&&&B"}},
        {"only ASCII letters and digits are marked", {"\u00c9t\u00e9", "2024 \u00e9t\u00e9"},
         {"\u00c9&t\u00e9", "&2024 \u00e9t\u00e9"}},
        {"nothing to mark", {"", "\u2014"}, {"", "\u2014"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuMnemonics::mark(c.titles), c.texts) << c.name;
}
