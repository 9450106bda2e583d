/*
 * Checks how the window picks its first page, turns a selected item into a page, and fills its
 * export menu and search field. An item is a case plus a payload, and routing looks that payload
 * up in the open file. When the lookup finds nothing, or the file's kind has no such page, the
 * result is the empty placeholder page. Found records are compared by address, so a route refers
 * into the file and is usable only while the file is held.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomWindowModel.h"

using namespace rigmere;
using Case = IntercomItem::Case;
using Page = IntercomWindowModel::Route::Page;

TEST(IntercomItem, IdentityIsTheCaseAndItsPayload) {
    EXPECT_NE(IntercomItem::department("A"), IntercomItem::department("a"));
    // The same number under two cases makes two items; otherwise opening channel 3 could select
    // role 3.
    EXPECT_NE(IntercomItem::role(3), IntercomItem::channel(3));
    EXPECT_EQ(IntercomItem::role(3), IntercomItem::role(3));
    EXPECT_EQ(IntercomItem::log("var/log/x"), IntercomItem::log("var/log/x"));
    EXPECT_EQ(IntercomItem::of(Case::roles), IntercomItem::of(Case::roles));
    std::unordered_set<IntercomItem> tags{IntercomItem::department("A"), IntercomItem::department("a"),
                                          IntercomItem::role(3), IntercomItem::channel(3), IntercomItem::role(3)};
    // Five items go in and role 3 appears twice, which leaves four.
    EXPECT_EQ(tags.size(), 4u);
}

TEST(IntercomWindowModel, FirstPageFollowsWhatTheFileHolds) {
    // The trailing underscore keeps the alias Case visible in this test; a struct named Case would
    // hide it, and the table below needs it.
    struct Case_ {
        const char* what;
        std::shared_ptr<const IntercomFile> file;
        std::optional<IntercomItem> first;
    };
    auto logsOnly = test::bareSnapshotFile(true);
    // Two logs are needed to tell the first from the last: the window opens on the first one.
    ASSERT_EQ(logsOnly->snapshot()->files().size(), 2u);
    const Case_ cases[] = {
        {"save", test::saveFile(), IntercomItem::of(Case::overview)},
        {"event log", test::eventLogFile(), IntercomItem::of(Case::eventLog)},
        {"snapshot with save", test::snapshotFile(), IntercomItem::of(Case::overview)},
        {"snapshot of logs", logsOnly, IntercomItem::log(logsOnly->snapshot()->files().front().name)},
        {"empty snapshot", test::bareSnapshotFile(false), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IntercomWindowModel::initialSelection(*c.file, std::nullopt), c.first);
        // A chosen first page is kept, even one the file cannot show.
        EXPECT_EQ(IntercomWindowModel::initialSelection(*c.file, IntercomItem::of(Case::hardware)),
                  IntercomItem::of(Case::hardware));
    }
}

TEST(IntercomWindowModel, PageSwitchShowsThePlaceholderForWhatTheFileCannotShow) {
    auto save = test::saveFile();
    const IntercomIndex& index = *save->index();
    const IntercomDepartment& department = index.departments().front();
    const IntercomRole& role = index.roles().back();
    const IntercomChannel& channel = index.system().channels.front();

    auto r = IntercomWindowModel::route(IntercomItem::department(department.code), *save);
    EXPECT_EQ(r.page, Page::department);
    EXPECT_EQ(r.department, &department);
    r = IntercomWindowModel::route(IntercomItem::role(role.id), *save);
    EXPECT_EQ(r.page, Page::role);
    EXPECT_EQ(r.role, &role);
    r = IntercomWindowModel::route(IntercomItem::channel(channel.id), *save);
    EXPECT_EQ(r.page, Page::channel);
    EXPECT_EQ(r.channel, &channel);
    EXPECT_EQ(IntercomWindowModel::route(IntercomItem::of(Case::compare), *save).page, Page::compare);

    std::string lowered = department.code;
    for (char& c : lowered) c = char(std::tolower(c));
    // Makes sure the code holds a letter that lowering changes; otherwise the lowered code would
    // find the department and prove nothing about case.
    ASSERT_NE(lowered, department.code);
    // Each entry fails for its own reason: no selection, a code in the wrong case, ids no record
    // has, and pages that belong to an event log or a snapshot rather than a save.
    const std::optional<IntercomItem> nowhere[] = {std::nullopt,
                                                   IntercomItem::department(lowered),
                                                   IntercomItem::role(987654),
                                                   IntercomItem::channel(987654),
                                                   IntercomItem::of(Case::eventLog),
                                                   IntercomItem::log("var/log/neptune.log")};
    for (const auto& item : nowhere) EXPECT_EQ(IntercomWindowModel::route(item, *save).page, Page::empty);

    auto log = test::eventLogFile();
    EXPECT_EQ(IntercomWindowModel::route(IntercomItem::of(Case::eventLog), *log).page, Page::eventLog);
    // An event log file has no configuration, so these seven views all lead to the placeholder,
    // Compare included.
    for (Case which : {Case::overview, Case::roles, Case::channels, Case::hardware, Case::programs, Case::logic,
                       Case::compare})
        EXPECT_EQ(IntercomWindowModel::route(IntercomItem::of(which), *log).page, Page::empty);

    auto snapshot = test::snapshotFile();
    r = IntercomWindowModel::route(IntercomItem::log("var/log/neptune.log"), *snapshot);
    EXPECT_EQ(r.page, Page::log);
    ASSERT_TRUE(r.log);
    EXPECT_EQ(r.log->name, "var/log/neptune.log");
    // A log is found by its full path; the bare file name does not match.
    EXPECT_EQ(IntercomWindowModel::route(IntercomItem::log("neptune.log"), *snapshot).page, Page::empty);
}

TEST(IntercomWindowModel, ExportMenuAndRenderSearch) {
    using Action = IntercomWindowModel::ExportItem::Action;
    // The argument says whether there is a comparison to export. Without one the two changes
    // entries stay in the menu but are disabled, so positions do not shift.
    const auto menu = IntercomWindowModel::exportMenu(false);
    std::vector<std::string> titles;
    std::vector<bool> enabled;
    for (const auto& item : menu) {
        titles.push_back(item.title);
        enabled.push_back(item.enabled);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"PDF Report\u2026", "", "Roles CSV\u2026", "Channels CSV\u2026",
                                                "Hardware CSV\u2026", "Role Settings CSV\u2026", "Programs CSV\u2026",
                                                "GPIO and Logic CSV\u2026", "", "Changes PDF\u2026",
                                                "Changes CSV\u2026", "", "Notes\u2026"}));
    // Positions count all entries of the list above: 6 is the programs CSV, 7 the logic CSV, 9 and
    // 10 the changes as PDF and CSV.
    EXPECT_EQ(menu[6].kind, IntercomCSVKind::programs);
    EXPECT_EQ(menu[7].kind, IntercomCSVKind::logic);
    EXPECT_FALSE(menu[9].enabled);
    EXPECT_FALSE(menu[10].enabled);
    const auto compared = IntercomWindowModel::exportMenu(true);
    EXPECT_TRUE(compared[9].enabled && compared[10].enabled);
    EXPECT_EQ(compared[9].action, Action::changesPDF);

    EXPECT_EQ(IntercomWindowModel::exportTooltip(true), "The roles by department as a PDF, or as CSV");
    EXPECT_EQ(IntercomWindowModel::exportTooltip(false),
              "This file holds logs and no configuration, so there is nothing to export");

    EXPECT_EQ(IntercomWindowModel::searchFromRender("Lighting"), "Lighting");
    EXPECT_EQ(IntercomWindowModel::searchFromRender(""), std::nullopt);
    // The escape ends before the t, which is no hex digit, so this is one control character
    // followed by "transmit". The whole text is refused, not trimmed to its readable part.
    EXPECT_EQ(IntercomWindowModel::searchFromRender("\x01transmit"), std::nullopt);
}
