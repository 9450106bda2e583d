/*
 * Checks which pictures are taken of an opened file, and which channel, role, department and log
 * serve as their samples. The lists are compared whole, so a changed order fails as well as a
 * missing name. The first test uses files from the shared test data; the second builds a small
 * system by hand so that each winner can be counted from the keys and settings given there.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomShotsModel.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

std::vector<std::string> names(const std::vector<IntercomShotsModel::Shot>& shots) {
    std::vector<std::string> out;
    for (const auto& s : shots) out.push_back(s.name);
    return out;
}

}  // namespace

TEST(IntercomShotsModel, ShotListsPerFileKind) {
    const std::vector<std::string> save{"intercom-overview", "intercom-roles",    "intercom-department",
                                        "intercom-channels", "intercom-hardware", "intercom-programs",
                                        "intercom-logic",    "intercom-role",     "intercom-compare",
                                        "intercom-channel",  "intercom-search"};
    auto file = test::saveFile();
    const auto shots = IntercomShotsModel::shots(*file, std::nullopt);
    EXPECT_EQ(names(shots), save);
    const IntercomChannel* sample = IntercomShotsModel::sampleChannel(*file->index(), std::nullopt);
    ASSERT_TRUE(sample);
    EXPECT_EQ(shots.back().search, sample->name);
    EXPECT_EQ(shots.back().selection, IntercomItem::of(IntercomItem::Case::roles));

    EXPECT_EQ(names(IntercomShotsModel::shots(*test::eventLogFile(), std::nullopt)),
              (std::vector<std::string>{"intercom-event-log"}));

    auto snapshot = test::snapshotFile();
    // A snapshot that holds a save gets the save's list unchanged with the log picture added after
    // it, so the expected list is extended rather than written again.
    auto withLog = save;
    withLog.push_back("intercom-log");
    const auto snapshotShots = IntercomShotsModel::shots(*snapshot, std::nullopt);
    EXPECT_EQ(names(snapshotShots), withLog);
    EXPECT_EQ(snapshotShots.back().selection, IntercomItem::log("var/log/neptune.log"));

    EXPECT_TRUE(IntercomShotsModel::shots(*test::bareSnapshotFile(false), std::nullopt).empty());
    // Without neptune.log the last unit log is photographed.
    auto bare = test::bareSnapshotFile(true);
    // Compares addresses, not contents: the sample must be the element in the snapshot's own list,
    // so it is valid only while that file lives.
    EXPECT_EQ(IntercomShotsModel::sampleLog(*bare->snapshot()), &bare->snapshot()->files().back());
}

TEST(IntercomShotsModel, SampleItems) {
    IntercomSystem system;
    // A is held by r3 alone, so it loses to B and C with two roles each.
    system.channels = {channel(1, "A"), channel(2, "B"), channel(3, "C")};
    // B and C are both held by two roles: the earlier wins.
    IntercomRole r1 = role(20, "LX One", "HRM-4X", {channelKey(2, "non-latching"), channelKey(3, "latching")});
    IntercomRole r2 = role(10, "SND Two", "HRM-4X", {channelKey(2, "latching"), channelKey(3, "non-latching"),
                                                      keyOf(IntercomKey::Kind::call)});
    IntercomRole r3 = role(5, "SND Three", "HRM-4X", {channelKey(1, "non-latching"), std::nullopt});
    // A setting counts when its value differs from its usual one: r1 has two such settings, r2 one
    // and r3 none, so id 20 wins although its id is the largest.
    r1.settings = {setting("a", "1"), setting("b", "2")};
    r1.settings[0].usual = "0";
    r1.settings[1].usual = "0";
    r2.settings = {setting("a", "1")};
    r2.settings[0].usual = "0";
    system.roles = {r1, r2, r3};
    IntercomIndex index(std::move(system));

    const IntercomChannel* busiest = IntercomShotsModel::sampleChannel(index, std::nullopt);
    ASSERT_TRUE(busiest);
    EXPECT_EQ(busiest->name, "B");
    EXPECT_EQ(IntercomShotsModel::sampleChannel(index, std::string("C"))->name, "C");
    EXPECT_EQ(IntercomShotsModel::sampleChannel(index, std::string("c"))->name, "B");  // exact names only

    // Equal counts of differing settings: the smaller id.
    EXPECT_EQ(IntercomShotsModel::sampleRole(index)->id, 20);
    // Works on a copy taken from the index, because the first system was moved into it. Dropping
    // r1's last setting leaves one differing setting in r1 and one in r2, so the tie goes to id 10
    // over 20.
    IntercomSystem tie = index.system();
    tie.roles[0].settings.pop_back();
    tie.roles[0].settings[0].usual = "0";
    IntercomIndex tied(std::move(tie));
    EXPECT_EQ(IntercomShotsModel::sampleRole(tied)->id, 10);

    // SND has two non-latching channel keys (latching and call keys do not count), LX one.
    const IntercomDepartment* department = IntercomShotsModel::sampleDepartment(index);
    ASSERT_TRUE(department);
    // The two SND keys sit in different roles, C in r2 and A in r3, so the count is summed over
    // the department.
    EXPECT_EQ(department->code, "SND");
}

TEST(IntercomShotsModel, TheSearchPictureTypesWhatAPersonCanType) {
    const struct {
        std::string name, typed;
    } cases[] = {
        {"Production", "Production"},
        {"Caf\u00E9 2", "Caf\u00E9 2"},
        {"Sound\a\x1B[31m", "Sound"},
        {"Stage\u2028Left", "Stage"},
        {"PL \u202Eevil", "PL "},
        {"\u2068Video", ""},
        {"bad\xFF", "bad"},
    };
    // The name is cut at the first character that cannot be typed, not cleaned of it: nothing
    // after the \a survives, and "PL " keeps its trailing space.
    for (const auto& c : cases) EXPECT_EQ(IntercomShotsModel::searchFor(c.name), c.typed) << c.name;
}
