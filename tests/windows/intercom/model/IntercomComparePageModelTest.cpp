/*
 * Checks what the comparison page shows and where its rows lead. A page is built from the compare
 * model, the change targets, a chosen area and a query, and is read as it stands, so another
 * choice means another page. Area and query narrow the rows, while the count, the tiles and the
 * offered areas describe the whole comparison. The targets are built from this window's own index
 * and turn a change into the item to open, by id or by name depending on which save is older.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomComparePageModel.h"

using namespace rigmere;
using namespace rigmere::testing;
using rigmere::test::exampleIndex;
using Page = IntercomComparePageModel;
using Area = IntercomChangeArea;

namespace {

// Leaves the field and department of the change at their defaults; a test that needs them sets
// them afterwards.
IntercomChange change(Area area, ChangeKind kind, std::string subject, std::optional<int64_t> roleId = std::nullopt,
                      std::optional<int64_t> channelId = std::nullopt, std::string before = "", std::string after = "") {
    IntercomChange c;
    c.area = area;
    c.kind = kind;
    c.subject = std::move(subject);
    c.roleId = roleId;
    c.channelId = channelId;
    c.before = std::move(before);
    c.after = std::move(after);
    return c;
}

// Keeps the page's order, so comparisons cover the order of the areas as well as their presence.
std::vector<std::string> areaTitles(const Page& page) {
    std::vector<std::string> out;
    for (const auto& a : page.areas) out.push_back(a.title.text());
    return out;
}

}  // namespace

TEST(IntercomComparePageModel, BeforeASaveIsChosen) {
    auto self = exampleIndex();
    IntercomCompareModel model(self);
    IntercomChangeTargets targets(*self);
    const Page page(model, targets, std::nullopt, Query());
    // An absent count means nothing is compared yet; two identical saves give "0 changes" instead.
    EXPECT_FALSE(page.count);
    EXPECT_EQ(page.fileName, "No file chosen");
    EXPECT_FALSE(page.fileChosen);
    EXPECT_FALSE(page.orderEnabled);
    EXPECT_EQ(areaTitles(page), std::vector<std::string>{"All changes"});
    EXPECT_FALSE(page.areaEnabled);
    EXPECT_FALSE(page.hasComparison);
    EXPECT_TRUE(page.rows.empty());
    EXPECT_TRUE(page.tiles.empty());
}

TEST(IntercomComparePageModel, IdenticalSaves) {
    auto self = exampleIndex();
    IntercomCompareModel model(self);
    model.set(exampleIndex(), true);
    IntercomChangeTargets targets(*self);
    const Page page(model, targets, std::nullopt, Query());
    ASSERT_TRUE(page.hasComparison);
    EXPECT_EQ(page.count, "0 changes");
    EXPECT_EQ(page.fileName, "festival-stage.cca");
    EXPECT_TRUE(page.orderEnabled);
    EXPECT_TRUE(page.identical);
    EXPECT_EQ(areaTitles(page), std::vector<std::string>{"All changes"});
    // All seven tiles stay when nothing changed, whereas a page without a comparison has none.
    ASSERT_EQ(page.tiles.size(), 7u);
    for (const auto& tile : page.tiles) {
        EXPECT_EQ(tile.value, "0");
        EXPECT_FALSE(tile.warn);
    }
    // Finding the text at position 0 means the line starts with it; what follows the file name is
    // left open.
    EXPECT_EQ(page.olderLine.text().rfind("Older: festival-stage.cca", 0), 0u);
    EXPECT_EQ(page.newerLine.text().rfind("Newer: festival-stage.cca", 0), 0u);
    EXPECT_FALSE(page.warning);
    EXPECT_FALSE(page.notListed);
}

TEST(IntercomComparePageModel, AreasStripesAndTheSearch) {
    // This window holds the later system and the example is set as the older save, so the diff
    // runs from the example to this one.
    auto self = std::make_shared<const IntercomIndex>(exampleSystemLater());
    IntercomCompareModel model(self);
    model.set(exampleIndex(), true);
    IntercomChangeTargets targets(*self);
    const Page all(model, targets, std::nullopt, Query());
    const auto& diff = *model.diff();
    ASSERT_GT(diff.changes.size(), 4u);
    EXPECT_EQ(all.count, std::to_string(diff.changes.size()) + " changes");
    EXPECT_EQ(all.rows.size(), diff.changes.size());
    // Areas in their declared order, each only once, only those present.
    std::vector<std::string> expected{"All changes"};
    for (Area area : Page::areasOf(diff)) expected.push_back(plural(area));
    EXPECT_EQ(areaTitles(all), expected);
    // Index 0 is the "All changes" entry, so the first real area is at 1.
    EXPECT_EQ(all.areas[1].area, Area::role);

    // The stripes follow the rows shown: the first shown row is never striped.
    const Page keys(model, targets, Area::key, Query());
    // Without a row the loop below would check nothing.
    ASSERT_FALSE(keys.rows.empty());
    for (size_t i = 0; i < keys.rows.size(); ++i) {
        EXPECT_EQ(keys.rows[i].change->area, Area::key);
        // Counted among the rows shown, so the second, fourth and so on are striped, whatever
        // their places in the full list.
        EXPECT_EQ(keys.rows[i].striped, i % 2 == 1);
    }
    // The count and the tiles are of the whole comparison.
    const Page none(model, targets, std::nullopt, Query("no such text anywhere"));
    EXPECT_TRUE(none.rows.empty());
    // No rows because of the search is not the same as no changes: the page must not call the
    // saves identical.
    EXPECT_FALSE(none.identical);
    EXPECT_EQ(none.count, all.count);
    EXPECT_EQ(none.tiles, all.tiles);

    // An area kept while the new comparison has no change in it shows no row
    // and is not offered.
    IntercomCompareModel same(self);
    same.set(std::make_shared<const IntercomIndex>(exampleSystemLater()), true);
    const Page kept(same, targets, Area::key, Query());
    EXPECT_TRUE(kept.rows.empty());
    EXPECT_EQ(areaTitles(kept), std::vector<std::string>{"All changes"});
}

TEST(IntercomComparePageModel, WhichFieldsTheSearchTries) {
    // Filled by hand so that each searched field holds a known text. The queries below are in
    // lower case, so the match ignores case.
    IntercomChange c = change(Area::key, ChangeKind::changed, "LX Desk", 3, std::nullopt, "Stage", "Lights");
    c.field = "Key B";
    c.department = "LX";
    for (const char* text : {"desk", "key b", "stage", "lights", "lx"}) EXPECT_TRUE(Page::shows(c, std::nullopt, Query(text))) << text;
    // Kind and area are not searched.
    EXPECT_FALSE(Page::shows(c, std::nullopt, Query("Changed")));
    // Starts like the field "Key B" but is not in it, and the words for area and kind are not
    // tried.
    EXPECT_FALSE(Page::shows(c, std::nullopt, Query("Key ch")));
    // The area has to match even when the query is empty; the next line passes both the area and
    // the query.
    EXPECT_FALSE(Page::shows(c, Area::role, Query()));
    EXPECT_TRUE(Page::shows(c, Area::key, Query("desk")));
}

TEST(IntercomComparePageModel, TilesWarnAboveZeroExceptHardware) {
    // The counts go to the tiles in this order. Zeros and other numbers alternate, so both sides
    // of the warning are met, and the last count, 4, must not warn.
    IntercomDiffSummary summary{1, 0, 2, 0, 3, 0, 4};
    const auto tiles = Page::tilesOf(summary);
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(tiles[0], (Page::Tile{"1", "Roles added", true}));
    EXPECT_EQ(tiles[1], (Page::Tile{"0", "Roles removed", false}));
    EXPECT_EQ(tiles[4], (Page::Tile{"3", "Role settings", true}));
    EXPECT_EQ(tiles[5].caption, "Channel changes");
    EXPECT_EQ(tiles[6], (Page::Tile{"4", "Hardware and network", false}));
}

TEST(IntercomComparePageModel, SettingsOnlyInOneSave) {
    // With nothing to name there is no line at all, not one that says zero.
    EXPECT_FALSE(Page::notListedLine({}));
    // The key is turned into words, "micGain" into "Mic gain", and a single one takes the singular
    // "setting".
    EXPECT_EQ(Page::notListedLine({"micGain"}),
              "Not listed: 1 setting that only one of the two saves has (Mic gain). The units' software differs between "
              "the saves.");
    // Four names are the most that are listed in full. With five, the first four are followed by
    // an ellipsis, while the number still says 5.
    const auto four = *Page::notListedLine({"a", "b", "c", "d"});
    EXPECT_NE(four.text().find("4 settings"), std::string::npos);
    EXPECT_NE(four.text().find("(A, B, C, D)"), std::string::npos);
    const auto five = *Page::notListedLine({"a", "b", "c", "d", "e"});
    EXPECT_NE(five.text().find("5 settings"), std::string::npos);
    EXPECT_NE(five.text().find("(A, B, C, D \u2026)"), std::string::npos);
}

TEST(IntercomComparePageModel, DifferentSystemsAreWarned) {
    IntercomSystem other = exampleSystem();
    // Nothing but the system's id differs from the example, so the warning rests on the id and not
    // on the name or content.
    other.systemId = "OTHER/02";
    auto self = exampleIndex();
    IntercomCompareModel model(self);
    model.set(std::make_shared<const IntercomIndex>(std::move(other)), true);
    IntercomChangeTargets targets(*self);
    const Page page(model, targets, std::nullopt, Query());
    EXPECT_EQ(page.warning, Page::differentSystems);
}

TEST(IntercomChangeTargets, RowsLeadToTheRoleChannelOrHardware) {
    // This save: LX Desk is role 3, "Lights" is channel 2.
    auto self = exampleIndex();
    // Built from this window's index, so whatever a change says, it can lead just to roles and
    // channels of this save.
    const IntercomChangeTargets targets(*self);
    using Item = IntercomItem;
    struct Case {
        const char* what;
        IntercomChange change;
        // True makes this save the newer one: the change's id is tried first and the subject next.
        // False makes it the older one: the name counts, and for a rename the name before it.
        bool otherIsOlder;
        // Empty means that the row leads nowhere.
        std::optional<Item> expected;
    };
    // The subject "SND Mix" with id 3 shows the difference: in the older save the id would open LX
    // Desk, but the name leads to role 7. Network, transceiver, unit and port changes open the
    // hardware page whichever save is older. Event and system changes open nothing, even where
    // subject and id fit a role.
    const std::vector<Case> cases{
        {"newer save: by id", change(Area::setting, ChangeKind::changed, "Renamed away", 3), true, Item::role(3)},
        {"newer save: unknown id falls back to the name", change(Area::key, ChangeKind::changed, "SND Mix", 99), true,
         Item::role(7)},
        {"older save: by the subject, not the id", change(Area::role, ChangeKind::changed, "SND Mix", 3), false,
         Item::role(7)},
        {"older save: a rename by its old name",
         change(Area::role, ChangeKind::renamed, "LX Desk 2", 3, std::nullopt, "LX Desk", "LX Desk 2"), false,
         Item::role(3)},
        {"newer save: a rename by its new name",
         change(Area::role, ChangeKind::renamed, "LX Desk", 42, std::nullopt, "Old", "LX Desk"), true, Item::role(3)},
        {"names are exact", change(Area::role, ChangeKind::added, "lx desk"), false, std::nullopt},
        {"channel by id", change(Area::channel, ChangeKind::changed, "x", std::nullopt, 2), true, Item::channel(2)},
        {"channel by name", change(Area::channel, ChangeKind::changed, "Sound", std::nullopt, 2), false, Item::channel(3)},
        {"channel renamed, older save",
         change(Area::channel, ChangeKind::renamed, "Lighting", std::nullopt, 2, "Lights", "Lighting"), false,
         Item::channel(2)},
        {"missing channel", change(Area::channel, ChangeKind::removed, "Gone", std::nullopt, 77), true, std::nullopt},
        {"network", change(Area::network, ChangeKind::changed, "admin"), false, Item::of(Item::Case::hardware)},
        {"transceiver", change(Area::transceiver, ChangeKind::added, "TX"), true, Item::of(Item::Case::hardware)},
        {"unit", change(Area::unit, ChangeKind::removed, "U"), true, Item::of(Item::Case::hardware)},
        {"port", change(Area::port, ChangeKind::changed, "2W-1"), false, Item::of(Item::Case::hardware)},
        {"event", change(Area::event, ChangeKind::added, "LX Desk", 3), true, std::nullopt},
        {"system", change(Area::system, ChangeKind::changed, "LX Desk", 3), true, std::nullopt},
    };
    // Compares the optional as a whole, so a missing target and a wrong one both fail, under the
    // name of the case.
    for (const Case& c : cases) EXPECT_EQ(targets.target(c.change, c.otherIsOlder), c.expected) << c.what;
}

TEST(IntercomChangeTargets, TheFirstRoleOfANameInIndexOrderWins) {
    IntercomSystem system;
    // Roles 6 and 8 share a name, so a search by name has two answers, and the earlier one, 6,
    // must win. The change carries no id, which leaves the name alone to decide.
    system.roles = {role(5, "SND 2"), role(6, "LX Twin"), role(8, "LX Twin")};
    const IntercomIndex index(std::move(system));
    const IntercomChangeTargets targets(index);
    // Both in one department, which keeps their save order.
    EXPECT_EQ(targets.target(change(Area::role, ChangeKind::changed, "LX Twin"), false), IntercomItem::role(6));
}
