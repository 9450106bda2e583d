/*
 * Checks what the events page shows for small hand-written logs: its sources, filters, episodes,
 * captions, row texts and menus. Each test turns its lines into a preset index, builds a model
 * over it with an empty query, changes the model's state through its setters and compares what the
 * read methods then return. The filters build on one another within a test, so the order of calls
 * matters and a filter stays in force until it is reset. Where a test depends on the starting
 * source or on a cue, it calls shown first; the others work on the model as constructed.
 */
#include "windows/dante/model/EventsPageModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "EventLog.h"

namespace rigmere {
namespace {

using K = LogEvent::Kind;
using Model = EventsPageModel;
using eventlog::Line;

// A preset holding devices "Amp 2" and "Stage", with a snapshot of these lines.
PresetIndex snapshotIndex(const std::vector<Line>& lines) {
    // These two are the only devices the preset knows. Lines that name others, such as "A" or
    // "Ghost", come from devices absent from it, which decides row tones and menus further down.
    Preset preset = patchrig::preset({"Amp 2", "Stage"}, {});
    // The snapshot has to exist before its events can be set through the arrow. Only the events
    // are filled in; its other fields keep their defaults.
    preset.live = LiveSnapshot{};
    preset.live->events = eventlog::events(lines);
    return PresetIndex(std::move(preset));
}

// Joins key and title so that one comparison checks both, along with the order of the segments.
std::vector<std::string> keys(const Model& model) {
    std::vector<std::string> out;
    for (const auto& s : model.sources()) out.push_back(s.key + ":" + s.title.text());
    return out;
}

// The log builder numbers lines from 1 in the order written, so {1, 3} means the first and third
// line of a test's list, whatever their times.
std::vector<int64_t> ids(const std::vector<const LogEvent*>& events) {
    std::vector<int64_t> out;
    for (const LogEvent* e : events) out.push_back(e->id());
    return out;
}

TEST(EventsPageModel, SourcesFollowTheLogsPresent) {
    {
        // With a single log there is nothing to combine, so no "all" segment is offered.
        auto index = snapshotIndex({{K::info, "A", 0}});
        Model model(index, Query());
        model.shown(RenderCue());
        EXPECT_EQ(keys(model), (std::vector<std::string>{"events:Event log"}));
        EXPECT_EQ(model.state().source, "events");
    }
    {
        // Four lines in three logs, 0 to 3 s after the start. The log "odd" gets no segment of its
        // own, so its line can be reached only through "all".
        auto index = snapshotIndex({{K::info, "A", 0, "e"},
                                    {K::gateway, "", 1, "g", "gateway"},
                                    {K::muted, "B", 2, "m", "gateway"},
                                    {K::info, "", 3, "x", "odd"}});
        Model model(index, Query());
        model.shown(RenderCue());
        EXPECT_EQ(keys(model), (std::vector<std::string>{"events:Event log", "gateway:Gateway", "all:All"}));
        // The starting source is "events", which holds one of the four lines.
        EXPECT_EQ(model.all().size(), 1u);
        model.chooseSource("all");
        // "All" shows a log no segment names, too.
        EXPECT_EQ(ids(model.all()), (std::vector<int64_t>{1, 2, 3, 4}));
        EXPECT_EQ(model.count(K::gateway), 1);
        // The gateway line and the "odd" line name no device and add no entry here.
        EXPECT_EQ(model.devicesSeen(), (std::vector<std::string>{"A", "B"}));
        // The lines lie a second apart and form one episode. Of the four, only the muted line
        // counts as an alarm.
        EXPECT_EQ(model.linesCaption(), "4 lines · 1 episode · 1 alarm");
    }
    {
        auto index = snapshotIndex({{K::info, "A", 0, "a", "agent"}, {K::info, "A", 1, "i", "internal"}});
        Model model(index, Query());
        // Until shown is called the model stays on its starting source, which has no lines in this
        // log. shown then moves it to the first segment that is present.
        EXPECT_TRUE(model.all().empty());
        model.shown(RenderCue());
        EXPECT_EQ(model.state().source, "internal");
        // Segments have an order of their own: Internal comes before Agent although the agent line
        // is the earlier one.
        EXPECT_EQ(keys(model), (std::vector<std::string>{"internal:Internal", "agent:Agent", "all:All"}));
        EXPECT_EQ(ids(model.all()), (std::vector<int64_t>{2}));
    }
}

// A preset without a snapshot must read as an empty log. The episode cue is passed on purpose:
// with no episodes to pick from, it has to leave the choice unset.
TEST(EventsPageModel, APresetWithoutSnapshotShowsAnEmptyOne) {
    PresetIndex index(patchrig::preset({"A"}, {}));
    Model model(index, Query());
    model.shown(RenderCue::cue(RenderCue::Cue::episode));
    EXPECT_EQ(model.captureLine(), "Dante Controller on its Mac · captured —");
    EXPECT_EQ(model.linesCaption(), "0 lines · 0 episodes · 0 alarms");
    EXPECT_TRUE(model.sources().empty());
    EXPECT_TRUE(model.kindToggles().empty());
    EXPECT_TRUE(model.episodes().empty());
    EXPECT_TRUE(model.rows().empty());
    EXPECT_EQ(model.state().episode, std::nullopt);
    EXPECT_EQ(model.countText(), "0 of 0");
    EXPECT_FALSE(model.leaderCaption());
    EXPECT_FALSE(model.outOfSyncCaption());
}

TEST(EventsPageModel, StampsCarryTheDateOnlyAcrossDays) {
    // 23:59:58 and, in the gateway log, 00:00:03 the next day.
    auto index = snapshotIndex({{K::info, "A", 10 * 3600 - 2}, {K::info, "A", 10 * 3600 - 1},
                                {K::gateway, "", 10 * 3600 + 3, "g", "gateway"}});
    Model model(index, Query());
    // Only the lines of the chosen source count: both event lines fall on 1 March. Choosing "all"
    // brings in the line after midnight, and then every stamp gets its date, also those of the
    // first day.
    EXPECT_FALSE(model.spansDays());
    EXPECT_EQ(model.row(0).time, "23:59:58");
    EXPECT_EQ(model.entry(0).stamp, "23:59:58");
    model.chooseSource("all");
    EXPECT_TRUE(model.spansDays());
    EXPECT_EQ(model.row(0).time, "2024-03-01 23:59:58");
    EXPECT_EQ(model.row(2).time, "2024-03-02 00:00:03");
    EXPECT_EQ(model.entry(0).stamp, "2024-03-01 23:59:58");
}

TEST(EventsPageModel, FilterWordsIgnoreCaseOnlyAndSearchKindTitles) {
    // The first line has "leader" only in its kind's title, the third only in its message. That
    // tells the page's own text filter apart from the window's query below.
    auto index = snapshotIndex({{K::leaderChange, "Stage", 0, "grandmaster moved"},
                                {K::info, "Amp 2", 1, "Café open"},
                                {K::info, "Amp 2", 2, "LEADER of the pack"}});
    Model model(index, Query());
    // Spaces around the words are trimmed; "leader" finds the kind's title
    // "Clock leader" and a message, whatever the case.
    model.setText("  leader\t");
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{1, 3}));
    // Case, not diacritics: "cafe" misses "Café", "CAFÉ" finds it.
    model.setText("cafe");
    EXPECT_TRUE(model.rows().empty());
    model.setText("CAFÉ");
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{2}));
    // The text filter also looks at device names: neither message contains "amp 2".
    model.setText("amp 2");
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{2, 3}));
    // The text filter is cleared so that the checks below see the query alone.
    model.setText("");

    // The window's query searches message and device, not the kind's title,
    // and ignores diacritics.
    model.setQuery(Query("leader"));
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{3}));
    model.setQuery(Query("cafe"));
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{2}));
}

TEST(EventsPageModel, FiltersCountWithinTheSource) {
    std::vector<Line> lines;
    for (int i = 0; i < 240; ++i) {
        const K kind = i % 20 == 0 ? K::syncLost : K::info;
        lines.push_back({kind, i % 2 ? "Amp 2" : "Stage", double(i) * 2});
    }
    auto index = snapshotIndex(lines);
    Model model(index, Query());
    EXPECT_EQ(model.countText(), "240 of 240");
    model.setProblemsOnly(true);
    EXPECT_EQ(model.countText(), "12 of 240");
    // The caption describes the source and ignores the filters: it still says 240 lines while the
    // table shows 12.
    EXPECT_EQ(model.linesCaption(), "240 lines · 1 episode · 12 alarms");
    // The toggles count within the source, before the filters.
    const auto toggles = model.kindToggles();
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].title, "Lost sync 12");
    EXPECT_EQ(toggles[1].title, "Information 228");

    model.setNewestFirst(true);
    // The last lost sync is i = 220, and ids start at 1, so its id is 221.
    EXPECT_EQ(model.rows().front()->id(), 221);
    model.setDevice("Amp 2");
    EXPECT_TRUE(model.rows().empty());  // every problem line is Stage's
    EXPECT_EQ(model.deviceLabel(), "Amp 2");
    // An empty name lifts the device filter.
    model.setDevice("");
    EXPECT_EQ(model.deviceLabel(), "Every device");

    // "None" empties the table; the toggles stay, switched off.
    model.setProblemsOnly(false);
    model.noKinds();
    EXPECT_TRUE(model.rows().empty());
    ASSERT_EQ(model.kindToggles().size(), 2u);
    EXPECT_FALSE(model.kindToggles()[0].on);
    // Switching one kind on after "None" shows that kind alone, hence the 12 lost syncs and none
    // of the 228 information lines.
    model.setKind(K::syncLost, true);
    EXPECT_EQ(model.rows().size(), 12u);
    model.allKinds();
    EXPECT_EQ(model.rows().size(), 240u);
}

TEST(EventsPageModel, AnEpisodeNarrowsTheTableUntilTheSourceChanges) {
    auto index = snapshotIndex({{K::syncLost, "Stage", 0},
                                {K::info, "Stage", 10},
                                {K::syncRegained, "Stage", 20},
                                {K::muted, "Amp 2", 500},
                                {K::gateway, "", 501, "g", "gateway"}});
    Model model(index, Query());
    ASSERT_EQ(model.episodes().size(), 2u);
    model.pressEpisode(0);
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(model.entry(0).chosen);
    model.setProblemsOnly(true);
    EXPECT_EQ(ids(model.rows()), (std::vector<int64_t>{1}));
    // The caption keeps counting the whole source: the lost sync and the muted line are its two
    // alarms.
    EXPECT_EQ(model.linesCaption(), "4 lines · 2 episodes · 2 alarms");
    model.setDevice("Stage");
    // Pressing the chosen episode again lifts the choice.
    model.pressEpisode(0);
    EXPECT_EQ(model.state().episode, std::nullopt);
    // Chooses an episode again, so that the change of source below has both an episode and a
    // device to clear.
    model.pressEpisode(1);

    model.chooseSource("all");
    EXPECT_EQ(model.state().episode, std::nullopt);
    EXPECT_EQ(model.state().device, "");
    EXPECT_TRUE(model.state().problemsOnly);  // the other filters stay
    EXPECT_FALSE(model.entry(0).chosen);

    // An id that names no episode of the log is no episode at all.
    model.setProblemsOnly(false);
    model.setEpisode(7);
    // All five lines show, because an unknown episode must not leave the table empty.
    EXPECT_EQ(model.rows().size(), 5u);
}

TEST(EventsPageModel, DeviceMenuInNaturalOrder) {
    // Natural order compares 2, 3 and 10 as numbers and ignores case. Plain byte order would put
    // "Amp 10" first and "amp 3" last. The line without a device gets no menu entry.
    auto index = snapshotIndex({{K::info, "Amp 10", 0}, {K::info, "amp 3", 1}, {K::info, "Amp 2", 2},
                                {K::info, "Amp 10", 3}, {K::info, "", 4}});
    Model model(index, Query());
    std::vector<std::string> titles;
    for (const auto& item : model.deviceItems()) titles.push_back(item.title.text());
    EXPECT_EQ(titles, (std::vector<std::string>{"Amp 2  (1)", "amp 3  (1)", "Amp 10  (2)"}));
    EXPECT_EQ(model.devicesSeen(), (std::vector<std::string>{"Amp 2", "amp 3", "Amp 10"}));
}

TEST(EventsPageModel, RowsMenusAndActions) {
    auto index = snapshotIndex({{K::info, "", 0, "no device"},
                                {K::muted, "Ghost", 1, "muted"},
                                {K::addressMismatch, "Stage", 2, "off"},
                                {K::leaderChange, "Amp 2", 3, "leader"}});
    Model model(index, Query());
    // row takes a position counted from 0, while menu and primaryAction take an event id counted
    // from 1, so row(0) and menu(1) concern the same line.
    const auto none = model.row(0);
    EXPECT_EQ(none.device, "—");
    EXPECT_EQ(none.deviceTone, Model::DeviceTone::missing);
    EXPECT_FALSE(none.kindStands);
    EXPECT_EQ(none.level, "INFO");
    EXPECT_TRUE(model.menu(1).empty());
    EXPECT_EQ(model.primaryAction(1), std::nullopt);

    using Item = Model::MenuItem;
    const auto ghost = model.row(1);
    // Three cases are told apart: missing when the line names no device, absent when the preset
    // lacks the named one, held when the preset has it.
    EXPECT_EQ(ghost.deviceTone, Model::DeviceTone::absent);
    EXPECT_TRUE(ghost.kindStands);
    EXPECT_EQ(ghost.kindTone, EventTone::alarm);
    // A device absent from the preset cannot be shown, but the table can still be narrowed to it.
    EXPECT_EQ(model.menu(2), (std::vector<Item>{{Item::Action::only, "Only Ghost", "Ghost"}}));
    EXPECT_EQ(model.primaryAction(2), "Ghost");

    EXPECT_EQ(model.row(2).deviceTone, Model::DeviceTone::held);
    EXPECT_EQ(model.row(2).kindTone, EventTone::warn);
    EXPECT_EQ(model.menu(3), (std::vector<Item>{{Item::Action::show, "Show Stage", "Stage"},
                                                {Item::Action::only, "Only Stage", "Stage"}}));
    EXPECT_FALSE(model.row(3).kindStands);
    // An id no longer among the lines: nothing to offer.
    model.setKind(K::muted, false);
    EXPECT_TRUE(model.menu(2).empty());
    EXPECT_EQ(model.primaryAction(2), std::nullopt);
    // With the muted line filtered out, ids 1, 3 and 4 remain, so id 3 moves up to position 1.
    EXPECT_EQ(model.rowOf(3), 1u);
}

TEST(EventsPageModel, EpisodeEntries) {
    std::vector<Line> lines;
    // Eight devices a second apart span 7 s. An entry names the first six and sums up the rest as
    // "+2".
    for (int i = 0; i < 8; ++i) lines.push_back({K::info, "D" + std::to_string(i + 1), double(i)});
    lines.push_back({K::info, "", 1000});
    auto index = snapshotIndex(lines);
    Model model(index, Query());
    const auto busy = model.entry(0);
    EXPECT_EQ(busy.stamp, "14:00:00");
    EXPECT_EQ(busy.detail, "· 7 s · 8 lines");
    EXPECT_EQ(busy.devices, "D1 · D2 · D3 · D4 · D5 · D6 · +2");
    EXPECT_EQ(busy.summary, "8 notes");
    const auto lone = model.entry(1);
    // A single line spans no time, so the length is put in words, and "line" is singular.
    EXPECT_EQ(lone.detail, "· an instant · 1 line");
    EXPECT_EQ(lone.devices, "");
    EXPECT_EQ(lone.tone, EventTone::ok);
}

TEST(EventsPageModel, TheEpisodeCueChoosesTheMostSevereBusiestEarliest) {
    struct Case {
        std::vector<Line> lines;
        std::optional<int64_t> chosen;
    };
    // Gaps of about 500 s split each list into episodes. First case: two information lines lose to
    // one warning. Second: two episodes of equal severity, where two lines beat one. Third: two
    // alarms of one line each, so episode 0 wins the tie.
    const std::vector<Case> cases = {
        // Severity first.
        {{{K::info, "A", 0}, {K::info, "A", 1}, {K::addressMismatch, "A", 500}}, 1},
        // Then more events.
        {{{K::error, "A", 0}, {K::syncLost, "A", 500}, {K::info, "A", 501}}, 1},
        // Then the earlier.
        {{{K::error, "A", 0}, {K::muted, "A", 500}, {K::info, "A", 1000}}, 0},
    };
    for (const Case& c : cases) {
        auto index = snapshotIndex(c.lines);
        Model model(index, Query());
        model.shown(RenderCue::cue(RenderCue::Cue::episode));
        EXPECT_EQ(model.state().episode, c.chosen);
    }
    // Any other cue, or none, chooses nothing.
    auto index = snapshotIndex(cases[0].lines);
    // The literal is split after \x01 because E is a hex digit and would otherwise be read as part
    // of the escape. The list tries a wrong case, another cue's word and the word without its
    // leading byte.
    for (const std::string cue : {"", "\x01" "Episode", "\x01" "transmit", "episode"}) {
        // A new model for each cue, so that no choice can carry over from the one before.
        Model model(index, Query());
        model.shown(RenderCue(cue));
        EXPECT_EQ(model.state().episode, std::nullopt) << cue;
    }
}

}  // namespace
}  // namespace rigmere
