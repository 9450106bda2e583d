/*
 * Checks the patch list's page model: which subscription rows it shows, in what order, and what
 * their menus and activation lead to. The model is built over a PresetIndex that stays alive
 * beside it; a filter and a search query narrow rows that are already sorted, while sort keys pile
 * up from one header click to the next. Most tests share one rig of six subscriptions, two of them
 * problems, and identify rows by receiver and channel number.
 */
#include "windows/dante/model/PatchPageModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using Filter = PatchPageModel::Filter;
using Column = PatchPageModel::Column;

// Receivers "mon 10", "Mon 2" and "FOH"; one subscription to an absent
// transmitter, one to a label the stage box lacks, one unnamed channel.
Preset rig(bool snapshot = false) {
    // The links give FOH channels 1 and 2 and the two monitors channel 1 each; the two channels
    // added by hand below bring the total to six.
    Preset preset = patchrig::preset({"Stage", "FOH", "Mon 2", "mon 10"},
                                     {{"Stage", "FOH", 2}, {"Stage", "Mon 2", 1}, {"Stage", "mon 10", 1}});
    // Refers into preset.devices, so no device may be added while it is in use.
    Device& foh = preset.devices[1];
    // "RF Rack" is not in the preset, which makes this the absent transmitter. Its label "Out 1"
    // is also used by the stage box, which the search and sort tests rely on.
    foh.rxChannels.emplace_back(3, "audio", "Wireless", "RF Rack", "Out 1", snapshot ? "NO_DEVICE" : "");
    foh.rxChannels.emplace_back(4, "audio", "", "Stage", "Talkback");
    if (snapshot) {
        // Heard at capture but not connected.
        preset.devices[2].rxChannels[0].liveStatus = "UNRESOLVED";
        preset.live = LiveSnapshot{};
    }
    return preset;
}

// Row ids join receiver and channel number with the unprintable separator 0x1F; "#" takes its
// place so that expectations and failure messages can be read.
std::vector<std::string> ids(const PatchPageModel& model) {
    std::vector<std::string> out;
    for (const PatchRow& row : model.rows()) {
        std::string id = row.id;
        std::replace(id.begin(), id.end(), '\x1F', '#');
        out.push_back(id);
    }
    return out;
}

TEST(PatchPageModel, StartsWithEveryRowByReceiverThenChannel) {
    const PresetIndex index(rig());
    PatchPageModel model(index);
    EXPECT_EQ(model.filter(), Filter::all);
    EXPECT_EQ(ids(model), (std::vector<std::string>{"FOH#1", "FOH#2", "FOH#3", "FOH#4", "Mon 2#1", "mon 10#1"}));
    EXPECT_EQ(model.countText(), "6 of 6 subscriptions");

    const PatchRow& absent = model.row(2);
    EXPECT_EQ(absent.note, "Transmitter absent when saved");
    EXPECT_TRUE(absent.problem);
    EXPECT_EQ(model.row(3).note, "No such transmit channel");
    EXPECT_EQ(model.row(3).rxName, "") << "an unnamed channel keeps its number only";
    EXPECT_EQ(model.row(3).rxId, 4);
    EXPECT_EQ(model.row(0).note, "");
    EXPECT_EQ(model.row(0).path, "") << "no Portolan system, no path";
}

TEST(PatchPageModel, SwitchAndSearchNarrowTheSortedRows) {
    const PresetIndex index(rig());
    PatchPageModel model(index);
    model.setFilter(Filter::problems);
    EXPECT_EQ(ids(model), (std::vector<std::string>{"FOH#3", "FOH#4"}));
    // The total stays at 6 whatever the filter hides, since it counts the subscriptions of the
    // preset.
    EXPECT_EQ(model.countText(), "2 of 6 subscriptions");

    // A status word is searched, though the note cell shows no mark.
    model.setFilter(Filter::all);
    model.setQuery(Query("absent"));
    EXPECT_EQ(ids(model), (std::vector<std::string>{"FOH#3"}));
    // Channel numbers and transmit labels are searched too.
    model.setQuery(Query("Out 1"));
    EXPECT_EQ(ids(model), (std::vector<std::string>{"FOH#1", "FOH#3", "Mon 2#1", "mon 10#1"}));
    model.setQuery(Query("nothing like it"));
    EXPECT_EQ(model.rowCount(), 0u);
    EXPECT_EQ(model.countText(), "0 of 6 subscriptions");
    // The one sort dates from construction; the two filter changes and three queries since then
    // have added none.
    EXPECT_EQ(model.sorts(), 1) << "filtering never sorts again";
}

TEST(PatchPageModel, SnapshotNotesAndTheLabelSearched) {
    const PresetIndex index(rig(true));
    PatchPageModel model(index);
    // The note says "at capture", the search still reads the status label.
    model.setQuery(Query("when saved"));
    ASSERT_EQ(model.rowCount(), 1u);
    EXPECT_EQ(model.row(0).note, "Transmitter absent at capture");
    model.setQuery(Query("at capture"));
    ASSERT_EQ(model.rowCount(), 1u);
    EXPECT_EQ(model.row(0).note, "Not connected at capture");
    EXPECT_EQ(model.row(0).rxDevice, "Mon 2");
}

TEST(PatchPageModel, EmptyPresetCountsNothingUnderEitherSegment) {
    const PresetIndex index(patchrig::preset({"A", "B"}, {}));
    PatchPageModel model(index);
    EXPECT_EQ(model.countText(), "0 of 0 subscriptions");
    model.setFilter(Filter::problems);
    EXPECT_EQ(model.countText(), "0 of 0 subscriptions");
    // With no rows, even row 0 is out of range: it yields an empty menu and no target.
    EXPECT_TRUE(model.menu(0).empty());
    EXPECT_FALSE(model.activate(0));
}

TEST(PatchPageModel, HeaderClicksSortByTheColumnAndKeepEarlierKeysAsTieBreaks) {
    const PresetIndex index(rig());
    PatchPageModel model(index);
    struct Case {
        Column column;
        bool ascending;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Natural order: case-insensitive, digit runs by value.
        {Column::receiver, false, {"mon 10#1", "Mon 2#1", "FOH#1", "FOH#2", "FOH#3", "FOH#4"}},
        // Plain order of the text, then the receiver order kept behind it.
        {Column::txChannel, true, {"mon 10#1", "Mon 2#1", "FOH#1", "FOH#3", "FOH#2", "FOH#4"}},
        {Column::rxName, true, {"FOH#4", "mon 10#1", "Mon 2#1", "FOH#1", "FOH#2", "FOH#3"}},
        // Numbers by value; the keys before break the ties.
        {Column::rxId, false, {"FOH#4", "FOH#3", "FOH#2", "mon 10#1", "Mon 2#1", "FOH#1"}},
        {Column::note, false, {"FOH#3", "FOH#4", "FOH#2", "mon 10#1", "Mon 2#1", "FOH#1"}},
    };
    // The cases run on one model and depend on their order, as each click puts its key in front of
    // the earlier ones. In the last case the notes sort first, "Transmitter…" before "No such…",
    // and the four blank ones keep the order of the rxId click: FOH#2, then the channel 1 rows.
    for (const Case& c : cases) {
        model.sortBy(c.column, c.ascending);
        EXPECT_EQ(ids(model), c.expected) << PatchPageModel::title(c.column);
        EXPECT_EQ(model.sortOrder().front(), (PatchPageModel::SortKey{c.column, c.ascending}));
    }
    EXPECT_EQ(model.sortOrder().size(), 5u) << "each column once";
}

TEST(PatchPageModel, EqualRowsKeepTheIndexOrder) {
    // Two receivers of one name in different case: natural order calls them
    // equal, so the index's order decides.
    Preset preset = patchrig::preset({"Stage", "desk", "DESK"}, {{"Stage", "desk"}, {"Stage", "DESK"}});
    const PresetIndex index(std::move(preset));
    PatchPageModel model(index);
    // Receiver is the sole key, so no channel number can settle the tie.
    model.setSortOrder({{Column::receiver, true}});
    ASSERT_EQ(model.rowCount(), 2u);
    EXPECT_EQ(model.row(0).rxDevice, index.subscriptions()[0].rxDevice);
    EXPECT_EQ(model.row(1).rxDevice, index.subscriptions()[1].rxDevice);
}

TEST(PatchPageModel, MenusOfferTheTransmitterOnlyWhenThePresetHoldsIt) {
    const PresetIndex index(rig());
    PatchPageModel model(index);
    using Item = PatchPageModel::MenuItem;
    EXPECT_EQ(model.menu(0), (std::vector<Item>{{"Show FOH", "FOH"}, {"Show Stage", "Stage"}}));
    EXPECT_EQ(model.menu(2), (std::vector<Item>{{"Show FOH", "FOH"}})) << "the transmitter was absent";
    EXPECT_EQ(model.menu(3), (std::vector<Item>{{"Show FOH", "FOH"}, {"Show Stage", "Stage"}}))
        << "a missing label still has its device";
    // Row 4 is Mon 2#1: activating a row leads to its receiver, not its transmitter.
    EXPECT_EQ(model.activate(4), SidebarItem::device("Mon 2"));
    // Six rows end at index 5, so 6 tests the first index past the end.
    EXPECT_TRUE(model.menu(6).empty());
    EXPECT_FALSE(model.activate(99));
}

TEST(PatchPageModel, FilterNamesRoundTrip) {
    for (Filter filter : PatchPageModel::allFilters)
        EXPECT_EQ(PatchPageModel::filterFromRawValue(PatchPageModel::rawValue(filter)), filter);
    EXPECT_EQ(PatchPageModel::rawValue(Filter::problems), "Need attention");
    // The raw value is the filter's wording, as in "Need attention", so the enumerator's own name
    // is refused.
    EXPECT_FALSE(PatchPageModel::filterFromRawValue("all"));
}

}  // namespace
}  // namespace rigmere
