/*
 * Checks what the intercom overview shows: heading, tiles, department rows and facts, and the card
 * for the show's notes. For tiles and departments a system is wrapped in an IntercomIndex, the
 * model is built over that index, and its finished texts are compared. Heading, short label and
 * notes card come from static functions, so those tests call them without building a model.
 * Expected texts are spelled out, apart from dates, product title and department data, which are
 * asked from the same code the model draws on.
 */
#include <gtest/gtest.h>

#include "../../../intercom/IntercomExample.h"
#include "preset/Fmt.h"
#include "windows/intercom/model/IntercomOverviewModel.h"

using namespace rigmere;
using namespace rigmere::testing;
using Model = IntercomOverviewModel;

namespace {

FileNotes showNamed(std::string name) {
    FileNotes notes;
    notes.showName = std::move(name);
    return notes;
}

// Finds a tile by its caption, so a test need not know its position. The pointer leads into the
// model's own tiles and holds only while that model lives; null means no such tile, which callers
// assert before they read through it.
const Model::Tile* tile(const Model& model, const std::string& caption) {
    for (const auto& t : model.tiles)
        if (t.caption.text() == caption) return &t;
    return nullptr;
}

}  // namespace

TEST(IntercomOverviewModel, HeadingFollowsShowNameThenSystemName) {
    IntercomSystem system = exampleSystem();
    const std::string product = system.productTitle();
    // With either date left in, the subtitle would go on after the file name and no row of the
    // table would match.
    system.saved.reset();
    system.fileModified.reset();
    const struct {
        const char* systemName;
        const char* showName;
        const char* title;
        std::string subtitle;
    } cases[] = {
        {"", "", "Intercom", product + " \u00B7 a.cca"},
        {"Festival Stage", "", "Festival Stage", product + " \u00B7 a.cca"},
        {"Festival Stage", " \t ", "Festival Stage", product + " \u00B7 a.cca"},  // blanks are no show name
        {"Festival Stage", "  Gala  ", "Gala", "Festival Stage \u00B7 " + product + " \u00B7 a.cca"},
        {"Festival Stage", "Festival Stage", "Festival Stage", product + " \u00B7 a.cca"},
        {"", "Gala", "Gala", product + " \u00B7 a.cca"},
    };
    // The show name wins the title once its blanks are trimmed: "  Gala  " gives "Gala", and the
    // system name it displaced moves to the front of the subtitle. Where both names are the same,
    // or the system has none, nothing moves there. With neither name the title falls back to
    // "Intercom".
    for (const auto& c : cases) {
        system.name = c.systemName;
        const auto heading = Model::heading("a.cca", system, showNamed(c.showName));
        EXPECT_EQ(heading.title.text(), c.title) << c.showName;
        EXPECT_EQ(heading.subtitle.text(), c.subtitle) << c.showName;
    }
}

TEST(IntercomOverviewModel, SubtitleEndsWithSavedElseFileDate) {
    IntercomSystem system = exampleSystem();
    const Instant saved = Instant::fromMillis(1714566600000), modified = Instant::fromMillis(1714570000000);
    // Both times are set at first, so the saved one has to win. Clearing them one after the other
    // then brings out the file date, and at last a subtitle that stops at the file name.
    system.saved = saved;
    system.fileModified = modified;
    EXPECT_TRUE(Model::heading("a.cca", system, {}).subtitle.text().ends_with(" \u00B7 a.cca \u00B7 saved " + Fmt::date(saved)));
    system.saved.reset();
    EXPECT_TRUE(
        Model::heading("a.cca", system, {}).subtitle.text().ends_with(" \u00B7 a.cca \u00B7 file dated " + Fmt::date(modified)));
    system.fileModified.reset();
    EXPECT_TRUE(Model::heading("a.cca", system, {}).subtitle.text().ends_with(" \u00B7 a.cca"));
}

TEST(IntercomOverviewModel, TilesCountRolesChannelsDevicesAndUnusedChannels) {
    IntercomSystem system;
    system.channels = {channel(1), channel(2), channel(3)};
    // Keys reach channels 1 and 2 only, which leaves channel 3 as the one unused. The two FSII-BP
    // roles make "2 FreeSpeak packs", the single HBP-2X makes "1 HelixNet pack" in the singular,
    // and the NEP role counts among the 4 roles alone.
    system.roles = {role(1, "A", "FSII-BP", {channelKey(1)}), role(2, "B", "FSII-BP"), role(3, "C", "HBP-2X"),
                    role(4, "Front", "NEP", {channelKey(2)})};
    IntercomIndex index(system);
    const Model model(index, nullptr);
    // Value and caption are compared as one ordered list, so a missing, extra or misplaced tile
    // fails too. HelixNet stands before FreeSpeak although the first role is a FreeSpeak one.
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& t : model.tiles) seen.emplace_back(t.value.text(), t.caption.text());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"4", "Roles"}, {"3", "Channels"}, {"1", "HelixNet pack"}, {"2", "FreeSpeak packs"}, {"1", "Channels unused"}};
    EXPECT_EQ(seen, expected);  // the Central Station's role gets no tile
    using Case = IntercomItem::Case;
    EXPECT_EQ(model.tiles[0].opens, IntercomItem::of(Case::roles));
    EXPECT_EQ(model.tiles[1].opens, IntercomItem::of(Case::channels));
    EXPECT_FALSE(model.tiles[2].opens);
    const auto* unused = tile(model, "Channels unused");
    ASSERT_TRUE(unused);
    EXPECT_TRUE(unused->warn);
    EXPECT_EQ(unused->opens, IntercomItem::of(Case::channels));
    EXPECT_EQ(unused->toolTip, "Channels no role has on a key");

    // Role B takes channel 3, the last one free. The tile then stays and reads 0, but drops its
    // warning.
    system.roles[1].keys = {channelKey(3)};
    IntercomIndex allUsed(system);
    const Model used(allUsed, nullptr);
    const auto* none = tile(used, "Channels unused");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->value, "0");
    EXPECT_FALSE(none->warn);

    IntercomIndex empty{IntercomSystem{}};
    const Model bare(empty, nullptr);
    // A system with nothing in it still gets tiles, the first reading 0, while the department list
    // is simply empty.
    ASSERT_EQ(bare.tiles.size(), 3u);
    EXPECT_EQ(bare.tiles[0].value, "0");
    EXPECT_TRUE(bare.departments.empty());
}

TEST(IntercomOverviewModel, DepartmentRowsWordTheirMix) {
    IntercomIndex index(exampleSystem());
    const Model model(index, nullptr);
    // The loop below pairs rows and departments by position, so unequal sizes must stop the test
    // before anything is indexed.
    ASSERT_EQ(model.departments.size(), index.departments().size());
    bool sawBase = false;
    for (size_t i = 0; i < model.departments.size(); ++i) {
        const auto& row = model.departments[i];
        const auto& department = index.departments()[i];
        EXPECT_EQ(row.code, department.code);
        // Both sides become an optional string, so a department without words must give a row
        // without words, not one with an empty text.
        EXPECT_EQ(row.words ? std::optional(row.words->text()) : std::nullopt, department.words);
        EXPECT_EQ(row.roles.text(), std::to_string(department.roles.size()));
        if (department.isBase()) {
            sawBase = true;
            EXPECT_EQ(row.title, "Arcadia front panel");
            EXPECT_EQ(row.what, "the Central Station's own keys");
        }
    }
    // Without this the two front panel checks could be skipped unnoticed if the example had no
    // base department.
    EXPECT_TRUE(sawBase);
    const auto lx = std::find_if(model.departments.begin(), model.departments.end(),
                                 [](const auto& row) { return row.code == "LX"; });
    ASSERT_NE(lx, model.departments.end());
    // Each kind of device is counted and named on its own, and the kinds are joined with commas.
    EXPECT_EQ(lx->what, "1 HRM-4X Remote Station, 1 FreeSpeak II beltpack");
    std::vector<std::string> facts;
    for (const ShownText& fact : model.facts) facts.push_back(fact.text());
    EXPECT_EQ(facts, index.facts(nullptr));
}

TEST(IntercomOverviewModel, ShortLabels) {
    EXPECT_EQ(Model::shortLabel(IntercomDevice("HRM-4X")), "Remote Station");
    // A device of no known kind has no short name, so its own code is shown.
    EXPECT_EQ(Model::shortLabel(IntercomDevice::other("XYZ-1")), "XYZ-1");
}

TEST(IntercomNotesCardModel, ExportNeedsVisibleNotes) {
    FileNotes notes;
    // The arguments after the notes are the problem text, the system name offered as placeholder
    // for the show name, and whether there is a system to keep the notes for.
    const auto empty = IntercomNotesCardModel::of(notes, "", "Festival Stage", true);
    EXPECT_TRUE(empty.links);
    EXPECT_FALSE(empty.exportEnabled);
    EXPECT_EQ(empty.exportToolTip, "There are no notes to export yet");
    EXPECT_EQ(empty.showNamePlaceholder, "Festival Stage");
    EXPECT_TRUE(empty.problem.empty());

    // Any one of show name, text or channel note is enough to export, but blanks, tabs and line
    // breaks alone count as nothing.
    const struct {
        const char* showName;
        const char* text;
        const char* channelNote;
        bool enabled;
    } cases[] = {{"   ", "", "", false},   {"", " \n\t ", "", false}, {"x", "", "", true},
                 {"", "a", "", true},      {"", "", "Band", true}};
    for (const auto& c : cases) {
        notes = {};
        notes.showName = c.showName;
        notes.text = c.text;
        // Runs for every row, so the first two also show that setting an empty channel note does
        // not make the notes exportable.
        notes.set("channel", 4, c.channelNote);
        const auto card = IntercomNotesCardModel::of(notes, "", "S", true);
        EXPECT_EQ(card.exportEnabled, c.enabled) << c.showName << "|" << c.text << "|" << c.channelNote;
        EXPECT_EQ(card.exportToolTip.text(), c.enabled ? "Write these notes to a file, to hand to another computer or another person"
                                                : "There are no notes to export yet");
    }

    // No system to keep the notes for: the links go and the card says the notes are not kept. The
    // empty system name gives the placeholder "The show", and the problem text passes through
    // unchanged.
    const auto loose = IntercomNotesCardModel::of({}, "The notes could not be read.", "", false);
    EXPECT_FALSE(loose.links);
    EXPECT_EQ(loose.showNamePlaceholder, "The show");
    EXPECT_EQ(loose.keeping, "These notes are not kept: the file names no system to keep them for.");
    EXPECT_EQ(loose.problem, "The notes could not be read.");

    // The texts name no platform: notes are kept on, and handed to, a computer.
    const auto kept = IntercomNotesCardModel::of({}, "", "S", true);
    EXPECT_EQ(kept.keeping, "Kept by Rigmere on this computer for every save of this system, and printed on the report. "
                            "Export hands them to another computer. The save itself is never written to.");
    EXPECT_EQ(std::string(IntercomNotesCardModel::importToolTip),
              "Take notes that Export wrote on another computer. Notes already here are kept.");
}
