/*
 * Checks how a ConsoleMacrosModel lays macros out by bank and key, with those on no key in a list
 * of their own. A macro's mark says whether it is its key's on or off macro, or on no key, and its
 * key number gives the bank and the place in it. A search keeps whole keys, and banks without a
 * match drop out.
 */
#include <gtest/gtest.h>

#include "windows/console/model/ConsoleMacrosModel.h"

using namespace rigmere;

namespace {

DigicoMacro macro(int64_t id, std::string name, int64_t mark, int64_t key, Bytes colour = {}) {
    DigicoMacro m;
    m.id = id;
    m.name = std::move(name);
    m.mark = mark;
    m.key = key;
    m.colour = std::move(colour);
    return m;
}

// Keys 0 and 3 of bank 1 and key 25 of bank 3; one macro on no key.
ConsoleIndex session() {
    DigicoSession s;
    // Mark 3 puts a macro on a key as its on macro, 4 as its off macro. Spare has key 0 like the
    // drum macros, but its mark of 0 keeps it off the key.
    s.macros = {macro(1, "Drums on", 3, 0, {255, 0, 0}), macro(2, "Drums off", 4, 0), macro(3, "Band, Mute", 4, 3),
                macro(4, "Talk", 3, 25, {1, 2}), macro(5, "Spare", 0, 0)};
    s.macros[4].more = 2;
    return ConsoleIndex(std::move(s));
}

std::vector<int64_t> banks(const ConsoleMacrosModel& page) {
    std::vector<int64_t> out;
    for (const auto& bank : page.banks) out.push_back(bank.number);
    return out;
}

}  // namespace

TEST(ConsoleMacrosModel, BanksKeysAndTheNoKeySection) {
    const ConsoleIndex index = session();
    const ConsoleMacrosModel page(index, Query());
    EXPECT_EQ(page.subtitle.text().substr(0, 9), "5 macros ");
    // Bank 2 holds no macro and is not listed, so a bank's place in the list is not its number.
    EXPECT_EQ(banks(page), (std::vector<int64_t>{1, 3}));
    ASSERT_EQ(page.banks[0].keys.size(), 2u);
    const auto& first = page.banks[0].keys[0];
    EXPECT_EQ(first.keyInBank, 1);
    ASSERT_EQ(first.on.size(), 1u);
    ASSERT_EQ(first.off.size(), 1u);
    EXPECT_EQ(first.on[0].colour, (std::array<uint8_t, 3>{255, 0, 0}));
    // A key with only an off macro: its on list is empty ("—").
    EXPECT_TRUE(page.banks[0].keys[1].on.empty());
    EXPECT_EQ(page.banks[0].keys[1].keyInBank, 4);
    // Ten keys make a bank, and both counts start at 1: key 25 is in bank 25 / 10 + 1 = 3, at
    // place 25 % 10 + 1 = 6.
    EXPECT_EQ(page.banks[1].keys[0].keyInBank, 6);
    EXPECT_FALSE(page.banks[1].keys[0].on[0].colour);  // two colour bytes: the cell tone
    ASSERT_EQ(page.noKey.size(), 1u);
    EXPECT_TRUE(page.noKey[0].noCommands);
    EXPECT_EQ(page.noKey[0].unread, "and 2 more entries Rigmere does not read yet");

    // A match on the off macro shows the whole key; only no-key matches show no bank.
    const ConsoleMacrosModel off(index, Query("drums off"));
    EXPECT_EQ(banks(off), (std::vector<int64_t>{1}));
    EXPECT_EQ(off.banks[0].keys.size(), 1u);
    // The on macro does not match the search itself; it stays because its key does.
    EXPECT_EQ(off.banks[0].keys[0].on.size(), 1u);
    const ConsoleMacrosModel spare(index, Query("spare"));
    EXPECT_TRUE(spare.banks.empty());
    EXPECT_EQ(spare.noKey.size(), 1u);
    EXPECT_FALSE(spare.nothingShown());
    EXPECT_TRUE(ConsoleMacrosModel(index, Query("zzz")).nothingShown());
    // The subtitle's count does not follow the search.
    EXPECT_EQ(spare.subtitle, page.subtitle);
}

TEST(ConsoleMacrosModel, NameLinesAndUnreadWords) {
    using Lines = std::vector<std::string>;
    // A name breaks at its commas, and each part is trimmed.
    EXPECT_EQ(ConsoleMacrosModel::nameLines("Band, Mute"), (Lines{"Band", "Mute"}));
    // Empty parts are kept, in the middle and at the end, so there is always one line more than
    // there are commas, and an empty name gives one empty line.
    EXPECT_EQ(ConsoleMacrosModel::nameLines("A,,B"), (Lines{"A", "", "B"}));
    EXPECT_EQ(ConsoleMacrosModel::nameLines("A,"), (Lines{"A", ""}));
    EXPECT_EQ(ConsoleMacrosModel::nameLines(""), (Lines{""}));
    // Trimming takes no-break spaces, tabs and thin spaces too, not only plain blanks.
    EXPECT_EQ(ConsoleMacrosModel::nameLines("\u00A0 One\t,\u2009Two "), (Lines{"One", "Two"}));
    EXPECT_EQ(ConsoleMacrosModel::nameLines("Line\nbreak"), (Lines{"Line\nbreak"}));

    const ConsoleIndex index{DigicoSession{}};
    DigicoMacro one = macro(1, "x", 0, 0);
    // One entry takes the singular, and none takes no words at all.
    one.more = 1;
    EXPECT_EQ(ConsoleMacrosModel::macro(index, one).unread, "and 1 more entry Rigmere does not read yet");
    one.more = 0;
    EXPECT_EQ(ConsoleMacrosModel::macro(index, one).unread, "");
    EXPECT_TRUE(ConsoleMacrosModel(index, Query()).nothingShown());
}
