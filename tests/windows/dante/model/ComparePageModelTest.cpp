/*
 * Checks what the compare page shows for two saves: its tiles, names line, table rows, filters and
 * sorting. Compared loads one preset into a CompareModel through a reader that returns it, and a
 * ComparePageModel is then built from that model. The page model does not follow later changes by
 * itself; after the sides are swapped it needs a refresh. The two standard saves differ in four
 * changes, and the rows helper turns the visible ones into short strings so that order and content
 * are compared together.
 */
#include "windows/dante/model/ComparePageModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using Column = ComparePageModel::Column;
using Tile = ComparePageModel::Tile;

Preset older() {
    Preset p = patchrig::preset({"A", "B"}, {{"A", "B"}});
    p.fileName = "monday.xml";
    p.devices[0].sampleRate = "48000";
    return p;
}

// B listens to another channel, A runs at 96 kHz with a new first label, C is new.
Preset newer() {
    // No feeds are given because B's only subscription is added by hand below: still channel 1
    // from A, but "Out 2" in place of "Out 1". That makes it a changed subscription, not one
    // removed and one added.
    Preset p = patchrig::preset({"A", "B", "C"}, {});
    p.fileName = "tuesday.xml";
    p.devices[0].sampleRate = "96000";
    p.devices[0].txChannels[0].label = "Lead";
    p.devices[1].rxChannels.emplace_back(1, "audio", "In 1", "A", "Out 2");
    return p;
}

// Holds a model with its comparison already made. The first preset is the current save; the second
// arrives through load and so counts as older. The reader ignores the path, and the name shown
// comes from the preset's own fileName.
struct Compared {
    explicit Compared(Preset self, Preset other)
        : model(std::make_shared<const PresetIndex>(std::move(self)),
                [other](const std::string&) { return other; }) {
        model.load("other");
    }
    CompareModel model;
};

// Lists the rows in their present order, after category, search and sorting, as "device category
// kind".
std::vector<std::string> rows(const ComparePageModel& page) {
    std::vector<std::string> out;
    for (size_t i = 0; i < page.rowCount(); ++i) {
        const Change& c = page.row(i);
        out.push_back(c.device + " " + std::string(rawValue(c.category)) + " " + std::string(rawValue(c.kind)));
    }
    return out;
}

TEST(ComparePageModel, BeforeASecondSaveOnlyTheChooserShows) {
    CompareModel compare(std::make_shared<const PresetIndex>(newer()));
    ComparePageModel page(compare);
    EXPECT_EQ(page.body(), ComparePageModel::Body::chooseFile);
    EXPECT_EQ(page.otherName(), "No file chosen");
    EXPECT_FALSE(page.hasOther());
    EXPECT_FALSE(page.pickersEnabled());
    EXPECT_TRUE(page.tiles().empty());
    EXPECT_EQ(page.rowCount(), 0u);
    // No row exists yet, and asking for its device gives an empty answer.
    EXPECT_FALSE(page.deviceAt(0));
}

TEST(ComparePageModel, TilesNamesAndTheStartingOrder) {
    Compared c(newer(), older());
    ComparePageModel page(c.model);
    EXPECT_EQ(page.body(), ComparePageModel::Body::table);
    EXPECT_EQ(page.otherName(), "monday.xml");
    EXPECT_TRUE(page.pickersEnabled());
    // The four changes spread as 1 device added, 1 subscription changed and 2 under Other, which
    // are A's label and its sample rate. The Other tile does not warn even though its count is not
    // zero.
    EXPECT_EQ(page.tiles(), (std::vector<Tile>{{"1", "Devices added", true},
                                               {"0", "Devices removed", false},
                                               {"0", "Subs added", false},
                                               {"0", "Subs removed", false},
                                               {"1", "Subs changed", true},
                                               {"2", "Other", false}}));
    EXPECT_EQ(page.namesLine(), "Older: monday.xml   \u2192   Newer: tuesday.xml");
    // Device, then category in its declared order, then channel number.
    EXPECT_EQ(rows(page), (std::vector<std::string>{"A Transmit label Changed", "A Setting Changed",
                                                    "B Subscription Changed", "C Device Added"}));
    // Rows 0 and 1 are A's two changes, so row 2 is B's subscription.
    EXPECT_EQ(page.deviceAt(2), SidebarItem::device("B"));
}

TEST(ComparePageModel, SwappingTheSavesSwapsTilesAndNames) {
    Compared c(newer(), older());
    ComparePageModel page(c.model);
    page.setCategory(ChangeCategory::device);
    c.model.setOtherIsOlder(false);
    // Takes over the new direction and the new diff; the category set on the page before must
    // survive this.
    page.refresh(c.model);
    EXPECT_FALSE(page.otherIsOlder());
    EXPECT_EQ(page.namesLine(), "Older: tuesday.xml   \u2192   Newer: monday.xml");
    EXPECT_EQ(page.tiles()[0], (Tile{"0", "Devices added", false}));
    // The warning goes with the count: C moves from the added tile to the removed one, and the
    // mark moves along.
    EXPECT_EQ(page.tiles()[1], (Tile{"1", "Devices removed", true}));
    EXPECT_EQ(rows(page), (std::vector<std::string>{"C Device Removed"})) << "the category stays chosen";
}

TEST(ComparePageModel, CategoryAndSearchNarrowTheRows) {
    Compared c(newer(), older());
    ComparePageModel page(c.model);
    page.setCategory(ChangeCategory::setting);
    EXPECT_EQ(rows(page), (std::vector<std::string>{"A Setting Changed"}));
    page.setCategory(ChangeCategory::flow);
    EXPECT_EQ(page.rowCount(), 0u);
    // The body depends on whether the saves differ at all, not on how many rows the filter leaves.
    EXPECT_EQ(page.body(), ComparePageModel::Body::table) << "an empty filter is no \"No differences\"";

    page.setCategory(std::nullopt);
    // Category words are not searched; before and after texts are.
    page.setQuery(Query("Setting"));
    EXPECT_EQ(page.rowCount(), 0u);
    // The stored rate is "96000"; the search runs over the worded text in kHz and ignores case.
    page.setQuery(Query("96 KHZ"));
    EXPECT_EQ(rows(page), (std::vector<std::string>{"A Setting Changed"}));
    page.setQuery(Query("tx 1"));
    EXPECT_EQ(rows(page), (std::vector<std::string>{"A Transmit label Changed"})) << "the channel text";
}

TEST(ComparePageModel, HeaderClicksSortByEnumOrderAndNaturalNames) {
    Compared c(newer(), older());
    ComparePageModel page(c.model);
    // Added comes before Changed. Within Changed the earlier order by device, category and channel
    // remains.
    page.sortBy(Column::kind, true);
    EXPECT_EQ(rows(page), (std::vector<std::string>{"C Device Added", "A Transmit label Changed", "A Setting Changed",
                                                    "B Subscription Changed"}));
    // Only the device order turns round: A's two rows still have the label before the setting.
    page.sortBy(Column::device, false);
    EXPECT_EQ(rows(page), (std::vector<std::string>{"C Device Added", "B Subscription Changed",
                                                    "A Transmit label Changed", "A Setting Changed"}));
    page.sortBy(Column::category, false);
    // Categories sort by their declared place, not by their words: descending by words, "Transmit
    // label" would lead, but Setting is declared after it.
    EXPECT_EQ(rows(page).front(), "A Setting Changed");
    EXPECT_EQ(page.sortOrder().front(), (ComparePageModel::SortKey{ComparePageModel::Key::category, false}));
}

TEST(ComparePageModel, IdenticalSavesShowSixQuietZeroes) {
    Compared c(older(), older());
    ComparePageModel page(c.model);
    // Here the saves themselves are alike, unlike the empty filter above, so the page says so
    // instead of showing a table.
    EXPECT_EQ(page.body(), ComparePageModel::Body::noDifferences);
    ASSERT_EQ(page.tiles().size(), 6u);
    for (const Tile& tile : page.tiles()) {
        EXPECT_EQ(tile.value, "0");
        EXPECT_FALSE(tile.warn);
    }
}

TEST(ComparePageModel, RenamesRaiseNoTileButAreListed) {
    Preset before = patchrig::preset({"Desk"}, {});
    before.devices[0].deviceId = "0011";
    // Copied after the device id is set, so both saves share it. The id ties the two names
    // together, and the change is one rename instead of a device removed and another added.
    Preset after = before;
    after.devices[0].name = "Main Desk";
    Compared c(after, before);
    ComparePageModel page(c.model);
    for (const Tile& tile : page.tiles()) EXPECT_EQ(tile.value, "0") << tile.caption;
    ASSERT_EQ(page.body(), ComparePageModel::Body::table);
    // The table is shown although every tile reads 0, so the tiles' sum cannot be used to decide
    // that two saves are alike.
    EXPECT_EQ(page.row(0).kind, ChangeKind::renamed);
}

TEST(ComparePageModel, CellsWordEnumsAndDashEmptySides) {
    Change change;
    change.category = ChangeCategory::rxName;
    change.kind = ChangeKind::added;
    change.after = "Vox";
    EXPECT_EQ(ComparePageModel::cellText(change, Column::category), "Receive name");
    EXPECT_EQ(ComparePageModel::cellText(change, Column::kind), "Added");
    // The before side was never set, as for anything added, and an empty side shows a dash rather
    // than a blank cell.
    EXPECT_EQ(ComparePageModel::cellText(change, Column::before), "\u2014");
    EXPECT_EQ(ComparePageModel::cellText(change, Column::after), "Vox");
    EXPECT_EQ(ComparePageModel::categoryChoices(),
              (std::vector<std::string>{"All changes", "Devices", "Subscriptions", "Transmit labels", "Receive names",
                                        "Settings", "Networks", "Transmit flows"}));
}

}  // namespace
}  // namespace rigmere
