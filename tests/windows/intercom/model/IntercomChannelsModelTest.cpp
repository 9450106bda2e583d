/*
 * Builds small intercom systems in memory and checks the texts and flags that the channel list and
 * the page of one channel are given to show. A system goes into an index, and the index goes, with
 * notes and a query or with one channel, into a model whose fields are filled once it is
 * constructed. A changed note or query is therefore checked on a newly built model. The last test
 * needs no index: it works on the static width arithmetic of the holders table.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "../../../intercom/IntercomExample.h"
#include "windows/intercom/model/IntercomChannelsModel.h"

using namespace rigmere;
using namespace rigmere::testing;
using Talk = IntercomChannelModel::Talk;

namespace {

// Keeps the order of the rows, so comparing the result checks the sorting as well as the filter.
std::vector<int64_t> ids(const IntercomChannelsModel& model) {
    std::vector<int64_t> out;
    for (const auto& row : model.rows) out.push_back(row.id);
    return out;
}

}  // namespace

TEST(IntercomChannelsModel, SearchKeepsNamesNotesAndPortNamesOnly) {
    IntercomIndex index(exampleSystem());
    FileNotes notes;
    notes.set("channel", 2, "band talkback");
    const struct {
        const char* query;
        // Ids in row order, which is not numeric: the empty query puts 12 before 1, 2 and 3.
        std::vector<int64_t> kept;
        // The empty query words the plain total; the other queries word the kept rows out of all,
        // also when none is kept.
        const char* count;
    } cases[] = {
        {"", {12, 1, 2, 3}, "4 channels"},
        {"zzz", {}, "0 of 4"},
        {"12", {}, "0 of 4"},        // the number is not searched
        {"Listen", {}, "0 of 4"},    // nor a port's mode
        {"4w-2", {1}, "1 of 4"},     // a port name is
        {"TALKBACK", {2}, "1 of 4"}, // and the use note
        {"sound", {3}, "1 of 4"},
    };
    for (const auto& c : cases) {
        const IntercomChannelsModel model(index, notes, Query(c.query));
        EXPECT_EQ(ids(model), c.kept) << c.query;
        EXPECT_EQ(model.count, c.count) << c.query;
    }
    // A note-only match highlights nothing in its row.
    const IntercomChannelsModel byNote(index, notes, Query("talkback"));
    // The lines below read the first row, so an empty list has to stop the test here.
    ASSERT_EQ(byNote.rows.size(), 1u);
    EXPECT_FALSE(byNote.rows[0].name.highlight);
    EXPECT_EQ(byNote.rows[0].note, "band talkback");
    // Editing the note away from the query drops the row.
    notes.set("channel", 2, "band");
    EXPECT_EQ(IntercomChannelsModel(index, notes, Query("talkback")).count, "0 of 4");
    // A blank note removes it.
    notes.set("channel", 2, "  \n");
    EXPECT_EQ(notes.channel(2), "");
}

TEST(IntercomChannelsModel, RowsWordPortsAndHolders) {
    IntercomSystem system = exampleSystem();
    // Joins before the index is built from the system. No role gets a key for it, which makes it
    // the unheld channel checked at the end.
    system.channels.push_back(channel(9, "Spare"));
    IntercomIndex index(system);
    const IntercomChannelsModel model(index, {}, Query("4W"));
    ASSERT_EQ(model.rows.size(), 1u);
    const auto& stage = model.rows[0];
    EXPECT_EQ(stage.number, "1");
    EXPECT_EQ(stage.toolTip, "Every role that has Stage, Main, key by key");
    ASSERT_EQ(stage.ports.size(), 2u);
    EXPECT_EQ(stage.ports[0].text, "4W-2 (Talk only)");
    EXPECT_EQ(stage.ports[1].text, "4W-1");
    // The two characters of the query "4W", found at the start of the port's text.
    EXPECT_EQ(stage.ports[0].highlight, (Utf16Range{0, 2}));
    EXPECT_TRUE(stage.held);
    // Compared with the index and not with fixed words: what matters here is that the row repeats
    // the index's own line and role count.
    EXPECT_EQ(stage.holders, index.holdersLine(1));
    EXPECT_EQ(stage.roles, std::to_string(index.roleCount(1)));

    const IntercomChannelsModel all(index, {}, Query());
    const auto& spare = all.rows.back();
    EXPECT_EQ(spare.id, 9);
    EXPECT_TRUE(spare.ports.empty());
    EXPECT_FALSE(spare.held);
    EXPECT_EQ(spare.holders, "No role has this channel on a key");
    EXPECT_EQ(spare.roles, "0");
}

TEST(IntercomChannelModel, CountsKeysRolesAndPrograms) {
    IntercomSystem system;
    system.channels = {channel(1, "Stage"), channel(2, "Band"), channel(3, "Spare"), channel(4, "Both")};
    system.channels[0].ports = {{"4W-1", "Talk-Listen"}, {"2W-1", "Listen"}, {"2W-2", ""}};
    // Channel 1 has two keys on role A and one on B. Channel 2 is just the program of A and B.
    // Role C has channel 4 both on a key and as its program, and nothing uses channel 3.
    system.roles = {role(1, "A", "HRM-4X", {channelKey(1), channelKey(1, "non-latching", true), programKey(2)}),
                    role(2, "B", "HRM-4X", {programKey(2), channelKey(1, "disabled")}),
                    role(3, "C", "HRM-4X", {channelKey(4), programKey(4)})};
    IntercomIndex index(system);
    const struct {
        int64_t channel;
        const char* counts;
        // Counts holdings, not roles: channel 1 gets three rows from two roles, while the key and
        // the program of channel 4 on role C share one row.
        size_t rows;
    } cases[] = {{1, "3 keys on 2 roles", 3}, {2, "program for 2", 2}, {3, "0 keys on 0 roles", 0},
                 {4, "1 key on 1 role \u00B7 program for 1", 1}};
    // The counts leave out the part that is zero, so channel 2 reads "program for 2" with no word
    // on keys. Channel 3 has neither and still says "0 keys on 0 roles".
    for (const auto& c : cases) {
        const IntercomChannelModel model(index, *index.channel(c.channel));
        EXPECT_EQ(model.counts, c.counts) << c.channel;
        EXPECT_EQ(model.rows.size(), c.rows) << c.channel;
    }

    const IntercomChannelModel stage(index, *index.channel(1));
    EXPECT_EQ(stage.title, "Stage");
    // A mode is worded just where it limits the port: "Talk-Listen" and the empty mode leave the
    // bare name, while "Listen" adds "(Listen only)".
    EXPECT_EQ(stage.subtitle, "Channel 1 \u00B7 4W-1, 2W-1 (Listen only), 2W-2");
    ASSERT_EQ(stage.rows.size(), 3u);
    // Two keys of one role: two rows, in slot order.
    EXPECT_EQ(stage.rows[0].id, "1-0");
    // The id joins the role's id and the slot counted from 0, so two keys of one role stay apart.
    EXPECT_EQ(stage.rows[1].id, "1-1");
    EXPECT_EQ(stage.rows[0].key, "Key A");
    // Latching is shown as plain text; the non-latching and the disabled key below become chips.
    EXPECT_EQ(stage.rows[0].talk, Talk::plain);
    EXPECT_EQ(stage.rows[0].talkText, "Latching");
    EXPECT_FALSE(stage.rows[0].tally);
    EXPECT_EQ(stage.rows[1].talk, Talk::chip);
    EXPECT_EQ(stage.rows[1].talkText, "Non-latching");
    EXPECT_TRUE(stage.rows[1].tally);
    // Role A does have a program, but it is channel 2, so A's rows for channel 1 are not marked.
    EXPECT_TRUE(stage.rows[0].program == false);
    EXPECT_EQ(stage.rows[2].talkText, "Talk key disabled");
    EXPECT_EQ(stage.rows[2].talk, Talk::chip);
    EXPECT_EQ(stage.rows[2].role, "B");

    const IntercomChannelModel band(index, *index.channel(2));
    // The table above has already checked that this channel has two rows, so the loop does run.
    // With no key behind them, the rows leave key, tally and behaviour empty, and their id ends in
    // "-program" instead of a slot.
    for (const auto& row : band.rows) {
        EXPECT_FALSE(row.key);
        EXPECT_FALSE(row.hasKey);
        EXPECT_TRUE(row.program);
        EXPECT_FALSE(row.tally);
        EXPECT_EQ(row.behaviour, "");
        EXPECT_TRUE(row.id.ends_with("-program"));
    }
    const IntercomChannelModel both(index, *index.channel(4));
    ASSERT_EQ(both.rows.size(), 1u);
    EXPECT_TRUE(both.rows[0].program);
    EXPECT_EQ(both.rows[0].key, "Key A");

    const IntercomChannelModel spare(index, *index.channel(3));
    EXPECT_EQ(spare.subtitle, "Channel 3 \u00B7 no Arcadia port on it");
}

// A key without a talk mode keeps its row, and gets neither a chip nor a substitute text.
TEST(IntercomChannelModel, EmptyTalkModeIsPlainAndBlank) {
    IntercomSystem system;
    system.channels = {channel(1)};
    system.roles = {role(1, "A", "HRM-4X", {channelKey(1, "", false, "")})};
    IntercomIndex index(system);
    const IntercomChannelModel model(index, *index.channel(1));
    ASSERT_EQ(model.rows.size(), 1u);
    EXPECT_EQ(model.rows[0].talk, Talk::plain);
    EXPECT_EQ(model.rows[0].talkText, "");
}

// The holders table at the window's least width: the key behaviour's text
// stays whole and the given columns make room for it in proportion, each
// down to its texts' needs or its kept share; with room, each keeps its width.
TEST(IntercomChannelModel, AShortHoldersTableMakesRoomForTheKeyBehaviour) {
    const auto& columns = IntercomChannelModel::columns;
    // Captions and short texts, a talk key chip wider than its kept share,
    // and the key behaviour's longest text.
    const std::vector<double> needed{60, 40, 60, 50, 120, 50, 70, 110};
    double given = 0;
    for (const auto& column : columns) given += column.width;
    const double least = IntercomChannelModel::leastInner(needed);
    // The first four columns shrink to the kept share of their widths 110, 160, 200 and 90. The
    // other four stop at what their texts need: 120, 50, 70 and 110.
    EXPECT_DOUBLE_EQ(least, (110 + 160 + 200 + 90) * IntercomChannelModel::keptShare + 120 + 50 + 70 + 110);
    struct Case {
        double inner;
        bool roomy;
    };
    // The least, the page of a window of 1184 points (888 with a scroll
    // bar), just short of room, just enough, and a wide window.
    for (const Case c : {Case{least, false}, Case{888, false}, Case{given + 109, false}, Case{given + 110, true},
                         Case{1400, true}}) {
        // Names the inner width in a failure, as the checks below are the same for each case.
        SCOPED_TRACE(c.inner);
        const auto widths = IntercomChannelModel::columnWidths(c.inner, needed);
        ASSERT_EQ(widths.size(), std::size(columns));
        // Sharing out widths in proportion leaves rounding in the sum, hence the small tolerance
        // here and in the lower bounds.
        EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), c.inner, 1e-6) << "every column in sight";
        EXPECT_GE(widths.back(), needed.back() - 1e-6) << "the key behaviour whole";
        // Stops before the last column, the key behaviour, which is held to its text's need above
        // and not to a given width.
        for (size_t column = 0; column + 1 < std::size(columns); ++column) {
            // The width a column may not go below: its text's need or its kept share, whichever is
            // larger, but no more than its given width. The fifth column's chip needs 120, so it
            // stops there and not at its share.
            const double keeps = std::min(columns[column].width,
                                          std::max(needed[column], columns[column].width * IntercomChannelModel::keptShare));
            EXPECT_GE(widths[column], keeps - 1e-6) << columns[column].caption;
            if (c.roomy) {
                EXPECT_DOUBLE_EQ(widths[column], columns[column].width) << columns[column].caption;
            } else if (keeps < columns[column].width) {
                // Asked just of columns with something to give: one whose lower limit is already
                // its given width cannot get narrower.
                EXPECT_LT(widths[column], columns[column].width) << columns[column].caption;
            }
        }
    }
}
