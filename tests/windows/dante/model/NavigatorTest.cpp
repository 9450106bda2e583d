/*
 * Checks the back and forward history of a window and the trail of recent devices drawn from it.
 * The window reports each page it reaches through visited; back and forward move the cursor,
 * return the page to go to and then await one report of that page, the echo. Tests that step back
 * or forward therefore pass the returned page to visited before going on, unless a missing echo is
 * the point. The history, the cursor and the count of awaited echoes must stay in step throughout.
 */
#include "windows/dante/model/Navigator.h"

#include <gtest/gtest.h>

namespace rigmere {
namespace {

using C = SidebarItem::Case;
SidebarItem dev(const char* name) { return SidebarItem::device(name); }
SidebarItem page(C kind) { return SidebarItem::of(kind); }

TEST(Navigator, NewIsEmpty) {
    Navigator nav;
    EXPECT_FALSE(nav.canGoBack());
    EXPECT_FALSE(nav.canGoForward());
    EXPECT_EQ(nav.current(), std::nullopt);
    EXPECT_EQ(nav.back(), std::nullopt);
    EXPECT_EQ(nav.forward(), std::nullopt);
    EXPECT_TRUE(nav.trail().empty());
    // With no entries the cursor is -1; otherwise it is the index of the current entry.
    EXPECT_EQ(nav.cursor(), -1);
}

TEST(Navigator, RepeatsAndSearchAreNotRecorded) {
    Navigator nav;
    nav.visited(page(C::overview));
    EXPECT_EQ(nav.history(), std::vector<SidebarItem>{page(C::overview)});
    EXPECT_EQ(nav.cursor(), 0);
    nav.visited(page(C::overview));
    // Search leaves neither an entry nor a gap: "A" follows the overview directly.
    nav.visited(page(C::search));
    nav.visited(dev("A"));
    EXPECT_EQ(nav.history(), (std::vector<SidebarItem>{page(C::overview), dev("A")}));
}

TEST(Navigator, BackThenVisitDropsTheForwardPart) {
    Navigator nav;
    // Three entries put the cursor at 2; the two steps back below bring it to 0.
    for (const auto& item : {page(C::overview), dev("A"), dev("B")}) nav.visited(item);
    for (int i = 0; i < 2; ++i) {
        auto item = nav.back();
        ASSERT_TRUE(item);
        nav.visited(*item);  // the window's echo
    }
    EXPECT_EQ(nav.cursor(), 0);
    EXPECT_EQ(nav.suppress(), 0);
    EXPECT_TRUE(nav.canGoForward());
    EXPECT_EQ(nav.forward(), dev("A"));
    nav.visited(dev("A"));
    EXPECT_EQ(nav.back(), page(C::overview));
    nav.visited(page(C::overview));
    // The cursor is at 0 here, so a new visit drops both "A" and "B" and leaves nothing to go
    // forward to.
    nav.visited(page(C::patch));
    EXPECT_EQ(nav.history(), (std::vector<SidebarItem>{page(C::overview), page(C::patch)}));
    EXPECT_FALSE(nav.canGoForward());
}

TEST(Navigator, AnAwaitedEchoIsNotRecorded) {
    Navigator nav;
    for (const auto& item : {page(C::overview), dev("A")}) nav.visited(item);
    EXPECT_EQ(nav.back(), page(C::overview));
    // One echo is now awaited. The matching report uses it up without adding an entry, so the
    // history keeps its two items.
    EXPECT_EQ(nav.suppress(), 1);
    nav.visited(page(C::overview));
    EXPECT_EQ(nav.suppress(), 0);
    EXPECT_EQ(nav.history().size(), 2u);
    EXPECT_EQ(nav.cursor(), 0);
}

// The window was already on the page Back handed it, so no echo comes: the
// next report is a real visit and is recorded.
TEST(Navigator, AnEchoThatNeverArrivesSwallowsNoVisit) {
    Navigator nav;
    for (const auto& item : {page(C::overview), dev("A")}) nav.visited(item);
    ASSERT_EQ(nav.back(), page(C::overview));
    nav.visited(page(C::patch));
    EXPECT_EQ(nav.suppress(), 0);
    // The step back had already put the cursor on the overview, so the new page goes in behind it
    // and "A" is dropped.
    EXPECT_EQ(nav.history(), (std::vector<SidebarItem>{page(C::overview), page(C::patch)}));
    EXPECT_EQ(nav.cursor(), 1);
}

TEST(Navigator, HistoryKeepsTwoHundred) {
    Navigator nav;
    // One visit more than the limit: the oldest entry, "1", goes, and the cursor stays on the last
    // index, 199.
    for (int i = 1; i <= 201; ++i) nav.visited(dev(std::to_string(i).c_str()));
    ASSERT_EQ(nav.history().size(), 200u);
    EXPECT_EQ(nav.cursor(), 199);
    EXPECT_EQ(nav.history().front(), dev("2"));
    EXPECT_EQ(nav.history().back(), dev("201"));
}

std::vector<std::string> names(const std::vector<SidebarItem>& trail) {
    std::vector<std::string> out;
    for (const SidebarItem& item : trail) out.push_back(item.name);
    return out;
}

TEST(Navigator, Trail) {
    Navigator nav;
    // The trail holds devices only, each at its latest visit. The first "A" gives way to the later
    // one and the overview is left out, which gives B, A, C.
    for (const auto& item : {dev("A"), page(C::overview), dev("B"), dev("A"), dev("C")}) nav.visited(item);
    EXPECT_EQ(names(nav.trail()), (std::vector<std::string>{"B", "A", "C"}));

    Navigator ten;
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) ten.visited(dev(name));
    // At most eight devices are kept, the latest ones, so "1" and "2" fall off.
    EXPECT_EQ(names(ten.trail()), (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "10"}));

    // Entries ahead of the cursor count too.
    Navigator behind;
    for (const char* name : {"A", "B", "C"}) behind.visited(dev(name));
    // Each step back is echoed at once, as the window would do it; after two of them the cursor is
    // on the first entry.
    behind.visited(*behind.back());
    behind.visited(*behind.back());
    EXPECT_EQ(behind.cursor(), 0);
    EXPECT_EQ(names(behind.trail()), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Navigator, TwoDevicesOfOneNameAreTwoStepsOfTheTrail) {
    Navigator nav;
    for (const auto& item : {SidebarItem::device("FOH", 0), SidebarItem::device("FOH", 1), dev("Mon"),
                             SidebarItem::device("FOH", 1)})
        nav.visited(item);
    // Devices are told apart by name and number together. Only the repeated visit to number 1 is
    // merged, into its later place.
    EXPECT_EQ(nav.trail(), (std::vector<SidebarItem>{SidebarItem::device("FOH", 0), dev("Mon"),
                                                     SidebarItem::device("FOH", 1)}));
    EXPECT_EQ(*nav.back(), dev("Mon"));
    nav.visited(dev("Mon"));
    // Back walks the full history and not the shortened trail, so the earlier visit to number 1 is
    // still a step of its own.
    EXPECT_EQ(*nav.back(), SidebarItem::device("FOH", 1));
}

TEST(Navigator, FocusIsTakenOnlyByItsDevice) {
    Navigator nav;
    nav.focus = Navigator::Focus{"A", DeviceMode::transmit, 3};
    // Asking for another device must leave the waiting focus in place for its owner. The matching
    // call hands it over and clears it, so it is applied once.
    EXPECT_EQ(nav.takeFocus("B"), std::nullopt);
    ASSERT_TRUE(nav.focus);
    auto taken = nav.takeFocus("A");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->txId, 3);
    EXPECT_FALSE(nav.focus);
}

}  // namespace
}  // namespace rigmere
