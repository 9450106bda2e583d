/*
 * Checks how a department turns its role list into a title, a device mix and a one-line summary.
 * The mix groups roles by device and the summary prints those groups after the department's words
 * and role count, so an error in grouping or ranking shows in both. The base department is the
 * exception, with a fixed title and summary.
 */
#include <gtest/gtest.h>

#include "IntercomBuilders.h"
#include "intercom/IntercomDepartment.h"

using namespace rigmere;
using namespace rigmere::testing;

TEST(IntercomDepartment, SummaryWithWordsAndMix) {
    IntercomDepartment spare{"SP", "Spare", {role(1, "SP 1", "HRM-4X")}};
    EXPECT_EQ(spare.title(), "SP");
    EXPECT_EQ(spare.summary(), "Spare \u00B7 1 role \u00B7 1 HRM-4X Remote Station");

    IntercomDepartment lighting{"LX", std::nullopt,
                                {role(1, "LX 1", "FSII-BP"), role(2, "LX 2", "HKB-2X"), role(3, "LX 3", "FSII-BP")}};
    // The order follows the device's rank, neither count nor first appearance: the single HKB-2X
    // comes before two FSII-BP roles that outnumber it and open the list.
    EXPECT_EQ(lighting.summary(), "3 roles \u00B7 1 HKB-2X Speaker Station, 2 FreeSpeak II beltpacks");
    EXPECT_EQ(lighting.id(), "LX");
}

TEST(IntercomDepartment, BaseDepartment) {
    // The words and the two roles given here do not reach the summary of a base department.
    IntercomDepartment base{"Arcadia", "Words", {role(1, "Panel", "NEP"), role(2, "Panel 2", "NEP")}};
    EXPECT_TRUE(base.isBase());
    EXPECT_EQ(base.title(), "Arcadia front panel");
    EXPECT_EQ(base.summary(), "the Central Station's own keys");

    // The base name is matched by case, so the lower-case spelling is an ordinary department with
    // the usual count and mix.
    IntercomDepartment lower{"arcadia", std::nullopt, {role(1, "arcadia 1", "NEP")}};
    EXPECT_FALSE(lower.isBase());
    EXPECT_EQ(lower.title(), "arcadia");
    EXPECT_EQ(lower.summary(), "1 role \u00B7 1 Arcadia Central Station");
}

TEST(IntercomDepartment, MixGroupsByDeviceAndRanksUnknownCodesBeforeTheCentralStation) {
    IntercomDepartment department{"X", std::nullopt,
                                  {role(1, "a", "NEP"), role(2, "b", "ZZZ"), role(3, "c", "E-BP"), role(4, "d", "ZZZ"),
                                   role(5, "e", "AAA"), role(6, "f", "HRM-4X")}};
    auto mix = department.mix();
    ASSERT_EQ(mix.size(), 5u);
    EXPECT_EQ(mix[0].device, IntercomDevice("HRM-4X"));
    EXPECT_EQ(mix[1].device, IntercomDevice("E-BP"));
    // Unknown codes are not sorted by name: ZZZ stands before AAA, having come first in the role
    // list and having more roles. Both rank after the known E-BP and before NEP.
    EXPECT_EQ(mix[2].device, IntercomDevice("ZZZ"));
    EXPECT_EQ(mix[2].count, 2);
    EXPECT_EQ(mix[3].device, IntercomDevice("AAA"));
    EXPECT_EQ(mix[4].device, IntercomDevice("NEP"));
    EXPECT_EQ(department.summary(),
              "6 roles \u00B7 1 HRM-4X Remote Station, 1 FreeSpeak Edge beltpack, 2 ZZZs, 1 AAA, 1 Arcadia Central Station");

    IntercomDepartment single{"Y", std::nullopt, {role(1, "a", "HBP-2X"), role(2, "b", "HBP-2X")}};
    EXPECT_EQ(single.mix().size(), 1u);
    EXPECT_EQ(single.summary(), "2 roles \u00B7 2 HelixNet beltpacks");
}
