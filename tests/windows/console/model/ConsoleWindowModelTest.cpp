/*
 * Checks how the console window decides what to show for a session file as against a log file. A
 * selection, a ConsoleItem, is picked when the file opens, then routed to a page, and the sidebar
 * offers the items that fit the file. Session cases pass a ConsoleIndex next to the file, while
 * log cases pass a null index. The last tests cover the list of screenshots for each kind of file
 * and the choice of a sample device and strip for them.
 */
#include <gtest/gtest.h>

#include "ConsoleModelData.h"
#include "windows/console/model/ConsoleShotsModel.h"
#include "windows/console/model/ConsoleSidebarModel.h"
#include "windows/console/model/ConsoleWindowModel.h"

using namespace rigmere;
using Case = ConsoleItem::Case;
using Page = ConsoleWindowModel::Route::Page;

namespace {

// Flattens the rows to plain strings so that a whole section can be compared at once, order
// included.
std::vector<std::string> titles(const ConsoleSidebarModel::Section& section) {
    std::vector<std::string> out;
    for (const auto& row : section.rows) out.push_back(row.title.text());
    return out;
}

const std::string plainLog = test::logLine("14/03/2024", "09:00:00", "loading session D:\\Sessions\\Tour.ses");

}  // namespace

TEST(ConsoleWindowModel, OpensOnOverviewOrLogAndKeepsAGivenSelection) {
    auto session = test::richSessionFile();
    auto log = test::logFileOf(plainLog);
    EXPECT_EQ(ConsoleWindowModel::initialSelection(*session, std::nullopt), ConsoleItem::of(Case::overview));
    EXPECT_EQ(ConsoleWindowModel::initialSelection(*log, std::nullopt), ConsoleItem::of(Case::log));
    // A given selection comes back unchanged even when the log has no such page. Refusing it is
    // left to route, which the next test expects to return an empty Route for channels on a log.
    EXPECT_EQ(ConsoleWindowModel::initialSelection(*log, ConsoleItem::of(Case::channels)), ConsoleItem::of(Case::channels));
    EXPECT_EQ(ConsoleWindowModel::searchPrompt(*session), "Search channels, sockets and the log");
    EXPECT_EQ(ConsoleWindowModel::searchPrompt(*log), "Search the log");
}

TEST(ConsoleWindowModel, RoutesOnlyToPagesTheFileCanShow) {
    auto sessionFile = test::richSessionFile();
    const ConsoleIndex index(*sessionFile->session());
    auto logFile = test::logFileOf(plainLog);
    // Taken from the index rather than written as a number, so the row that expects device
    // position 0 holds whatever id the sample session uses.
    const int64_t firstDevice = index.session().devices.front().id();

    // Each row gives one item and the route expected for either file. An empty Route means no
    // page, which is the result for no selection, an unknown device, or an item the file cannot
    // show. A device routes to the io page with its position in the session's list, not its id.
    struct Row {
        std::optional<ConsoleItem> item;
        ConsoleWindowModel::Route session, log;
    } rows[] = {
        {std::nullopt, {}, {}},
        {ConsoleItem::of(Case::overview), {Page::overview}, {Page::overview}},
        {ConsoleItem::of(Case::channels), {Page::channels}, {}},
        {ConsoleItem::of(Case::outputs), {Page::outputs}, {}},
        {ConsoleItem::of(Case::io), {Page::io}, {}},
        {ConsoleItem::of(Case::cues), {Page::cues}, {}},
        {ConsoleItem::of(Case::macros), {Page::macros}, {}},
        {ConsoleItem::device(firstDevice), {Page::io, 0}, {}},
        {ConsoleItem::device(9999), {}, {}},
        {ConsoleItem::of(Case::log), {}, {Page::log}},
        {ConsoleItem::of(Case::loads), {}, {Page::loads}},
        {ConsoleItem::of(Case::engine), {}, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConsoleWindowModel::route(row.item, *sessionFile, &index), row.session);
        // The log is routed with a null index, so route must cope without one for every item in
        // the table, devices included.
        EXPECT_EQ(ConsoleWindowModel::route(row.item, *logFile, nullptr), row.log);
    }
}

TEST(ConsoleWindowModel, SharedDeviceIdShowsTheFirstDevice) {
    DigicoSession session;
    // Neither device has a number, so both answer to id 0 and the lookup has to settle on one. The
    // first in session order wins, hence position 0.
    session.devices = {{"Spare A", std::nullopt, std::nullopt, {}, {}}, {"Spare B", std::nullopt, std::nullopt, {}, {}}};
    const ConsoleIndex index(session);
    auto file = test::richSessionFile();
    EXPECT_EQ(ConsoleWindowModel::route(ConsoleItem::device(0), *file, &index), (ConsoleWindowModel::Route{Page::io, 0}));
}

TEST(ConsoleWindowModel, RenderSearchFillsTheFieldUnlessEmptyOrMarked) {
    EXPECT_EQ(ConsoleWindowModel::searchFromRender("abc"), "abc");
    EXPECT_EQ(ConsoleWindowModel::searchFromRender(""), std::nullopt);
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one, "\x01abc" would be a single oversized escape instead of the mark and three letters.
    EXPECT_EQ(ConsoleWindowModel::searchFromRender("\x01" "abc"), std::nullopt);
}

TEST(ConsoleItem, DeviceItemsDifferByIdAndFromIO) {
    EXPECT_EQ(ConsoleItem::device(3), ConsoleItem::device(3));
    EXPECT_NE(ConsoleItem::device(3), ConsoleItem::device(4));
    // A device item with id 0 stays distinct from the plain I/O item, although both lead to the io
    // page.
    EXPECT_NE(ConsoleItem::device(0), ConsoleItem::of(Case::io));
}

TEST(ConsoleSidebarModel, RowsFollowWhatTheFileHolds) {
    auto session = test::richSessionFile();
    const ConsoleIndex index(*session->session());
    const ConsoleSidebarModel sessionBar(*session, &index);
    ASSERT_EQ(sessionBar.sections.size(), 2u);
    EXPECT_EQ(sessionBar.sections[0].header, "Views");
    EXPECT_EQ(titles(sessionBar.sections[0]),
              (std::vector<std::string>{"Overview", "Channels", "Outputs", "I/O", "Cues", "Macros"}));
    // Row 3 is I/O in the titles above, so inserting a view before it moves this index.
    EXPECT_EQ(sessionBar.sections[0].rows[3].symbol, "cable.connector");
    EXPECT_EQ(sessionBar.sections[1].header, "I/O devices");
    ASSERT_EQ(sessionBar.sections[1].rows.size(), index.session().devices.size());
    // The device rows keep the session's order, and each carries the device's id in its item so
    // that a click can be routed. They have no symbol, unlike the I/O view.
    for (size_t i = 0; i < index.session().devices.size(); ++i) {
        EXPECT_EQ(sessionBar.sections[1].rows[i].title, index.session().devices[i].name);
        EXPECT_EQ(sessionBar.sections[1].rows[i].item, ConsoleItem::device(index.session().devices[i].id()));
        EXPECT_EQ(sessionBar.sections[1].rows[i].symbol, "");
    }

    // Without cues, macros or devices those rows and the section go; I/O stays.
    DigicoSession bare;
    const ConsoleIndex bareIndex(bare);
    // The file is still the rich session and just the index is bare, so this shows that the rows
    // follow the index and not the file's own content.
    const ConsoleSidebarModel bareBar(*session, &bareIndex);
    ASSERT_EQ(bareBar.sections.size(), 1u);
    EXPECT_EQ(titles(bareBar.sections[0]), (std::vector<std::string>{"Overview", "Channels", "Outputs", "I/O"}));

    auto log = test::logFileOf(plainLog);
    const ConsoleSidebarModel logBar(*log, nullptr);
    ASSERT_EQ(logBar.sections.size(), 1u);
    EXPECT_EQ(titles(logBar.sections[0]), (std::vector<std::string>{"Log", "Session loads"}));
}

TEST(ConsoleShotsModel, ShotListFollowsTheFile) {
    auto names = [](const std::vector<ConsoleShotsModel::Shot>& shots) {
        std::vector<std::string> out;
        for (const auto& shot : shots) out.push_back(shot.name);
        return out;
    };
    auto session = test::richSessionFile();
    const ConsoleIndex index(*session->session());
    const auto shots = ConsoleShotsModel::shots(*session, &index, std::nullopt);
    // The order matters as well as the names, since the checks below reach the search shot by its
    // position, 5.
    EXPECT_EQ(names(shots), (std::vector<std::string>{"console-overview", "console-channels", "console-outputs", "console-io",
                                                      "console-device", "console-search", "console-cues",
                                                      "console-macros"}));
    EXPECT_EQ(shots[5].search, "Dnt");
    // An empty string counts as a given search and is kept; the default "Dnt" steps in for nullopt
    // alone.
    EXPECT_EQ(ConsoleShotsModel::shots(*session, &index, std::string())[5].search, "");
    auto log = test::logFileOf(plainLog);
    // A log gets the same two shots even with a search given, so no search shot is added.
    EXPECT_EQ(names(ConsoleShotsModel::shots(*log, nullptr, "x")), (std::vector<std::string>{"console-log", "console-loads"}));
}

TEST(ConsoleShotsModel, SampleDeviceAndStrip) {
    DigicoSession session;
    // Two devices with one socket each in use would tie; here neither is used,
    // so the smaller id wins whatever the order.
    session.devices = {{"B", 40, std::nullopt, {}, {}}, {"A", 31, std::nullopt, {}, {}}};
    // The braces zero or default the members that are not set below, so the three strips differ
    // just in id, name and EQ.
    DigicoStrip flat{};
    flat.id = 0x0102;
    flat.name = "Flat";
    DigicoStrip shaped{};
    shaped.id = 0x0103;
    shaped.name = "Shaped";
    shaped.eq.sd = DigicoEQ{true, {{0, 1, 1000, 1, 9}}};
    DigicoStrip first{};
    first.id = 0x0101;
    first.name = "First";
    session.sections = {{1, "Input Channels", {flat, shaped, first}}};
    const ConsoleIndex index(session);
    EXPECT_EQ(ConsoleShotsModel::sampleDevice(index), 31);
    // With no name asked for, the strip whose EQ has a gain of 9 is chosen over the flat ones
    // around it. A name that matches takes precedence, and one that matches nothing falls back to
    // the same default.
    EXPECT_EQ(ConsoleShotsModel::sampleStrip(session, std::nullopt)->name, "Shaped");
    EXPECT_EQ(ConsoleShotsModel::sampleStrip(session, std::string("Flat"))->name, "Flat");
    EXPECT_EQ(ConsoleShotsModel::sampleStrip(session, std::string("nobody"))->name, "Shaped");
    // Removes Shaped, the second strip. With no shaped EQ left, First is expected although it is
    // stored after Flat; its id 0x0101 is the lower one.
    session.sections[0].strips.erase(session.sections[0].strips.begin() + 1);
    EXPECT_EQ(ConsoleShotsModel::sampleStrip(session, std::nullopt)->name, "First");
}
