/*
 * Checks the roles page from the inside out: how one key becomes a cell, how the cells of a role
 * break into lines of five, and how the roles gather into department blocks. The cell and line
 * tests call static functions with keys made by hand. The page tests index the example save or
 * snapshot, choose departments through pointers into that index, and look at count, title,
 * highlights and station texts under different queries.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomRolesModel.h"

using namespace rigmere;
using namespace rigmere::testing;
using Body = IntercomKeyCellModel::Body;
using Latch = IntercomKeyCellModel::Latch;

namespace {

// Selects every department. The pointers lead into the index, so it must outlive both the result
// and its use.
std::vector<const IntercomDepartment*> all(const IntercomIndex& index) {
    std::vector<const IntercomDepartment*> out;
    for (const auto& d : index.departments()) out.push_back(&d);
    return out;
}

// Adds up the rows of all blocks, to set against the count the model words for itself.
size_t rowCount(const IntercomRolesModel& model) {
    size_t n = 0;
    for (const auto& b : model.blocks) n += b.rows.size();
    return n;
}

}  // namespace

TEST(IntercomKeyCellModel, EachKeyKind) {
    // A key whose activation is the usual one shows none; another shows its own.
    IntercomIndex index(exampleSystem());
    ASSERT_FALSE(index.usualBehaviour().empty());
    // Picks a behaviour that is sure to differ from the usual one, whichever that is in the
    // example.
    const std::string other = index.usualBehaviour() == "talk" ? "talklisten" : "talk";
    const Query none;
    // After the channel number come talk mode, tally and behaviour. The five keys change these one
    // or two at a time, so each part of the cell can be traced to its cause.
    IntercomKey latching = channelKey(1, "latching", false, index.usualBehaviour());
    IntercomKey held = channelKey(2, "non-latching", true, other);
    IntercomKey disabled = channelKey(2, "disabled", false, "");
    IntercomKey silent = channelKey(2, "", true, "");
    IntercomKey odd = channelKey(2, "non-latching", false, other);
    odd.kind = IntercomKey::Kind::unknown;

    auto cell = IntercomKeyCellModel::of(latching, std::nullopt, index, none);
    EXPECT_EQ(cell.body, Body::names);
    EXPECT_EQ(cell.text, "CH 1");
    // Latching is the ordinary case and is written plainly. Non-latching and disabled stand out as
    // a chip, and an empty talk mode shows nothing at all.
    EXPECT_EQ(cell.latch, Latch::plain);
    EXPECT_EQ(cell.latchText, "Latching");
    EXPECT_FALSE(cell.activation);

    cell = IntercomKeyCellModel::of(held, std::nullopt, index, none);
    EXPECT_EQ(cell.latch, Latch::chip);
    EXPECT_EQ(cell.latchText, "Non-latching");
    EXPECT_TRUE(cell.tally);
    EXPECT_TRUE(cell.activation);

    cell = IntercomKeyCellModel::of(disabled, std::nullopt, index, none);
    EXPECT_EQ(cell.latchText, "Talk key disabled");
    EXPECT_EQ(cell.latch, Latch::chip);

    cell = IntercomKeyCellModel::of(silent, std::nullopt, index, none);
    EXPECT_EQ(cell.latch, Latch::none);
    EXPECT_TRUE(cell.tally);
    EXPECT_FALSE(cell.activation);

    cell = IntercomKeyCellModel::of(odd, std::nullopt, index, none);
    EXPECT_EQ(cell.body, Body::names);
    // The unknown kind still lists its names like a channel key, but carries a warning.
    EXPECT_TRUE(cell.warn);
    EXPECT_FALSE(cell.activation);  // only channel keys show one

    // None of these keys shows a talk mode or a tally, and the caption handed in comes back
    // unchanged whatever the body is.
    const struct {
        IntercomKey key;
        Body body;
        const char* text;
    } quiet[] = {{keyOf(IntercomKey::Kind::program), Body::quiet, "No program"},
                 {keyOf(IntercomKey::Kind::call), Body::quiet, "Call key"},
                 {keyOf(IntercomKey::Kind::reply), Body::quiet, "Reply key"},
                 {keyOf(IntercomKey::Kind::empty), Body::dash, ""},
                 {programKey(12), Body::program, "CH 12"}};
    for (const auto& q : quiet) {
        cell = IntercomKeyCellModel::of(q.key, "Key 7", index, none);
        EXPECT_EQ(cell.body, q.body) << q.text;
        EXPECT_EQ(cell.text, q.text);
        EXPECT_EQ(cell.latch, Latch::none);
        EXPECT_FALSE(cell.tally);
        EXPECT_EQ(cell.caption, "Key 7");
    }

    // No key at all gives a blank cell, whereas a key of the empty kind, in the table above, gives
    // a dash.
    cell = IntercomKeyCellModel::of(std::nullopt, std::nullopt, index, none);
    EXPECT_EQ(cell.body, Body::blank);
    EXPECT_FALSE(cell.caption);

    // The first match in the joined names is marked.
    IntercomKey both = keyOf(IntercomKey::Kind::channel, {IntercomTarget::channel(1, "Stage"), IntercomTarget::channel(2, "Stage B")});
    cell = IntercomKeyCellModel::of(both, std::nullopt, index, Query("stage"));
    EXPECT_EQ(cell.text, "Stage + Stage B");
    // The query is in lower case and still matches. "Stage" occurs twice in the joined text, and
    // only the first five characters are marked.
    EXPECT_EQ(cell.highlight, (Utf16Range{0, 5}));
}

TEST(IntercomRolesModel, KeysInLinesOfFive) {
    IntercomIndex index(exampleSystem());
    // Lines are the slots divided by five, rounded up, but at least one: 12 slots break into 5 + 5
    // + 2, and a role without slots keeps a single line with no cell filled.
    const struct {
        size_t slots;
        size_t lines;
        size_t lastFilled;  // cells in the last line
    } cases[] = {{0, 1, 0}, {4, 1, 4}, {5, 1, 5}, {6, 2, 1}, {7, 2, 2}, {12, 3, 2}};
    for (const auto& c : cases) {
        IntercomRole r = role(9, "LX Test", "HRM-4X", std::vector<std::optional<IntercomKey>>(c.slots, channelKey(1)));
        auto lines = IntercomRolesModel::keyLines(r, index, Query());
        ASSERT_EQ(lines.size(), c.lines) << c.slots;
        size_t filled = 0;
        // Counts the cells that are filled, not the length of the line, because places beyond the
        // last slot are empty optionals.
        for (const auto& cell : lines.back()) filled += cell.has_value();
        EXPECT_EQ(filled, c.lastFilled) << c.slots;
        // Cells carry their own caption only when the role has more than five slots.
        if (c.slots > 0) {
            EXPECT_EQ(lines[0][0]->caption.has_value(), c.slots > 5) << c.slots;
        }
    }
    IntercomRole seven = role(9, "LX Test", "HRM-4X", std::vector<std::optional<IntercomKey>>(7, channelKey(1)));
    // The seventh slot, index 6, falls on the second cell of the second line. It loses its key but
    // not its place: the cell is there, blank, and keeps its caption.
    seven.keys[6] = std::nullopt;
    auto lines = IntercomRolesModel::keyLines(seven, index, Query());
    ASSERT_TRUE(lines[1][1]);
    EXPECT_EQ(lines[1][1]->caption, seven.keyTitle(6));
    EXPECT_EQ(lines[1][1]->body, Body::blank);
}

TEST(IntercomRolesModel, CountsTitlesAndSearch) {
    auto file = test::saveFile();
    const IntercomIndex& index = *file->index();
    const auto departments = all(index);
    const size_t total = index.roles().size();
    // The literal counts below, such as "12 roles" and "0 of 12", depend on this size, so a
    // changed example stops here first.
    ASSERT_EQ(total, 12u);

    IntercomRolesModel everything(index, departments, Query(), nullptr);
    EXPECT_EQ(everything.title, "Roles");
    EXPECT_EQ(everything.count, "12 roles");
    EXPECT_EQ(rowCount(everything), total);
    EXPECT_FALSE(everything.stationNote);

    const IntercomRole& wanted = index.roles()[3];
    // Other roles may match the name as well, so the count is compared with the rows found and not
    // with 1.
    IntercomRolesModel narrowed(index, departments, Query(wanted.name), nullptr);
    ASSERT_FALSE(narrowed.blocks.empty());
    EXPECT_EQ(narrowed.count, std::to_string(rowCount(narrowed)) + " of 12");
    // The block's summary counts only the kept roles.
    const auto& block = narrowed.blocks.front();
    // Stops at "role", so that both the singular and the plural pass.
    EXPECT_NE(block.summary.text().find(std::to_string(block.rows.size()) + " role"), std::string::npos) << block.summary;
    bool found = false;
    for (const auto& b : narrowed.blocks)
        for (const auto& row : b.rows)
            if (row.roleId == wanted.id) {
                found = true;
                // The whole name must be marked. The size in bytes equals the length in UTF-16
                // units only while the name is plain ASCII.
                EXPECT_EQ(row.name.highlight, (Utf16Range{0, int(wanted.name.size())}));
            }
    EXPECT_TRUE(found);

    IntercomRolesModel nothing(index, departments, Query("zzzz"), nullptr);
    EXPECT_TRUE(nothing.blocks.empty());
    EXPECT_EQ(nothing.count, "0 of 12");
    EXPECT_EQ(nothing.noMatch, "No role matches \u201Czzzz\u201D.");

    const IntercomDepartment& one = index.departments().front();
    // With a single department chosen, its own title and words head the page in place of "Roles".
    IntercomRolesModel single(index, {&one}, Query(), nullptr);
    EXPECT_EQ(single.title, one.title());
    EXPECT_EQ(single.words, one.words);
    EXPECT_EQ(single.count, std::to_string(one.roles.size()) + (one.roles.size() == 1 ? " role" : " roles"));

    IntercomSystem empty;
    IntercomIndex bare(std::move(empty));
    IntercomRolesModel none(bare, all(bare), Query(), nullptr);
    EXPECT_EQ(none.count, "0 roles");
    // The text for no match is filled in even without a search, and then quotes an empty query.
    EXPECT_EQ(none.noMatch, "No role matches \u201C\u201D.");
}

TEST(IntercomRolesModel, SnapshotNamesTheStationsOfRolesWithoutUnits) {
    auto file = test::snapshotFile();
    ASSERT_TRUE(file->stations());
    const IntercomIndex& index = *file->index();
    IntercomRolesModel model(index, all(index), Query(), file->stations());
    ASSERT_TRUE(model.stationNote);
    // The number in the note must be the one the stations themselves report, so the two cannot
    // drift apart.
    EXPECT_NE(model.stationNote->text().find("(" + std::to_string(file->stations()->holding()) + " reported a role)"),
              std::string::npos);
    for (const auto& block : model.blocks)
        for (const auto& row : block.rows) {
            const IntercomRole& role = *index.role(row.roleId);
            // A row names units exactly when the role lists some, and such a row must not name a
            // holding station as well.
            EXPECT_EQ(row.units.has_value(), !role.units.empty());
            if (!role.units.empty()) {
                EXPECT_FALSE(row.held);
            }
        }
    // Without a snapshot no line names a station.
    IntercomRolesModel plain(index, all(index), Query(), nullptr);
    for (const auto& block : plain.blocks)
        for (const auto& row : block.rows) EXPECT_FALSE(row.held);
}
