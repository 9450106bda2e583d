/*
 * Checks the page for a single role: the way back to its department, the summary, the table of
 * keys, the settings in two columns, and the line saying where the role is held. Roles are built
 * by hand and indexed through systemWith, then handed to the page together with the index, a query
 * and optional stations. The role is an argument of its own, so a page can be asked for one the
 * index does not hold. subtitleOf is static and is tested without a page.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomRolePageModel.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

// Reduces a column to its table titles in order, so that one comparison shows which groups landed
// there and in what sequence.
std::vector<std::string> titles(const std::vector<StripedTable>& tables) {
    std::vector<std::string> out;
    for (const auto& t : tables) out.push_back(t.title.text());
    return out;
}

IntercomSystem systemWith(std::vector<IntercomRole> roles) {
    IntercomSystem system;
    system.roles = std::move(roles);
    return system;
}

}  // namespace

TEST(IntercomRolePageModel, HeadingOfARoleWithoutDepartmentRecord) {
    IntercomIndex index(systemWith({role(1, "LX Desk")}));
    // This role never enters the index, and no department record exists for "ZZ". The link back
    // must then make do with the bare code.
    IntercomRole stray = role(9, "Stray", "HRM-4X", {channelKey(1)});
    stray.department = "ZZ";
    stray.settings = {setting("micGain", "3")};
    const IntercomRolePageModel page(index, stray, Query(), nullptr);
    EXPECT_EQ(page.back, "\u2039 ZZ");
    EXPECT_EQ(page.departmentCode, "ZZ");
    EXPECT_EQ(page.title, "Stray");
    // One key and one setting, none differing: no third part.
    EXPECT_EQ(page.summary, "1 key \u00B7 1 settings");

    const IntercomRole& desk = index.roles().front();
    const IntercomRolePageModel known(index, desk, Query(), nullptr);
    const IntercomDepartment* department = index.department(desk.department);
    ASSERT_NE(department, nullptr);
    // Put together from the department record itself: its title, then its words if it has them.
    // The check covers the joining, not the wording.
    std::string expected = "\u2039 " + department->title();
    if (department->words) expected += " \u00B7 " + *department->words;
    EXPECT_EQ(known.back, expected);
    EXPECT_EQ(known.departmentCode, desk.department);
}

TEST(IntercomRolePageModel, SummaryCountsSlotsSettingsAndDifferences) {
    // Two of the four slots hold no key, yet the summary says 4 keys, since it counts slots.
    IntercomRole r = role(1, "SND A1", "HRM-4X", {channelKey(1), std::nullopt, channelKey(2), std::nullopt});
    for (int i = 0; i < 23; ++i) {
        IntercomSetting s = setting("setting" + std::to_string(i), "1");
        // A setting differs from its kind when it carries a usual value. Three of the 23 get one,
        // which gives "3 not as most"; with none, as in the test before, that part is left out.
        if (i < 3) s.usual = "0";
        r.settings.push_back(s);
    }
    IntercomIndex index(systemWith({r}));
    const IntercomRolePageModel page(index, r, Query(), nullptr);
    EXPECT_EQ(page.summary, "4 keys \u00B7 23 settings \u00B7 3 not as most");
}

TEST(IntercomRolePageModel, NoKeysAndNoSettings) {
    IntercomRole bare = role(1, "SM Bare", "HRM-4X");
    IntercomIndex index(systemWith({bare}));
    const IntercomRolePageModel page(index, bare, Query(), nullptr);
    EXPECT_EQ(page.summary, "0 keys \u00B7 0 settings");
    EXPECT_TRUE(page.keys.rows.empty());
    EXPECT_EQ(page.keys.empty, "This role has no keys.");
    EXPECT_FALSE(page.hasSettings);
    // With no settings both columns stay empty, but the note about them is still worded, with the
    // role's device named in it.
    EXPECT_TRUE(page.left.empty());
    EXPECT_TRUE(page.right.empty());
    EXPECT_EQ(page.note,
              "Below is everything else the role sets on the unit that takes it, named and worded as the save holds it. "
              "\u201CMost of its kind\u201D is filled in where this role differs from most HRM-4X Remote Station roles in "
              "this file.");
}

TEST(IntercomRolePageModel, KeyRowsByWhatTheSlotHolds) {
    IntercomKey call = keyOf(IntercomKey::Kind::call);
    call.talkMode = "non-latching";
    // A key of unknown kind is not blanked: its channel, talk mode and tally are read as for a
    // channel key.
    IntercomKey odd = channelKey(3, "disabled", true, "talk");
    odd.kind = IntercomKey::Kind::unknown;
    IntercomRole r = role(1, "PM", "HRM-4X",
                          {std::nullopt, keyOf(IntercomKey::Kind::empty), programKey(2), keyOf(IntercomKey::Kind::program),
                           call, keyOf(IntercomKey::Kind::reply), channelKey(1, "latching", false, "talklisten"), odd});
    IntercomIndex index(systemWith({r}));
    const IntercomRolePageModel page(index, r, Query("ch"), nullptr);
    // One row for each slot, in slot order. The cells are key title, what the key holds, talk
    // mode, tally and behaviour.
    ASSERT_EQ(page.keys.rows.size(), 8u);
    const auto& rows = page.keys.rows;
    // A slot without a key and a key of the empty kind look the same here: just the title and four
    // empty cells.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Key 1", "", "", "", ""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Key 2", "", "", "", ""}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Program", "CH 2", "", "", "Program"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Program", "No program", "", "", ""}));
    // Slot numbers run on past the program keys, so the fifth slot is "Key 5" although two slots
    // before it are titled "Program".
    EXPECT_EQ(rows[4], (std::vector<std::string>{"Key 5", "Call key", "Non-latching", "", ""}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Reply", "Reply key", "", "", ""}));
    EXPECT_EQ(rows[6][1], "CH 1");
    EXPECT_EQ(rows[6][2], "Latching");
    EXPECT_EQ(rows[6][3], "Off");
    EXPECT_EQ(rows[6][4], IntercomKey(*r.keys[6]).behaviour());
    EXPECT_EQ(rows[7][1], "CH 3");
    EXPECT_EQ(rows[7][2], "Talk key disabled");
    EXPECT_EQ(rows[7][3], "On");
    // The search only highlights: every slot stays.
    EXPECT_EQ(page.keys.query, Query("ch"));
}

TEST(IntercomRolePageModel, GroupsGoToTheLighterColumnTiesLeft) {
    IntercomRole r = role(1, "LX 1", "HRM-4X");
    // Adds n settings whose names share a stem and differ in their number, so that they all fall
    // into one group.
    const auto add = [&](const std::string& stem, int n) {
        for (int i = 0; i < n; ++i) r.settings.push_back(setting(stem + std::to_string(i), "1"));
    };
    // A group weighs its rows plus two, and goes in turn to the column that is lighter so far: 5
    // rows weigh 7, 3 weigh 5, 1 weighs 3 and 4 weigh 6. The first meets 0 : 0, and a tie goes
    // left. The last meets 7 : 8, so it goes left as well and makes 13.
    add("micGain", 5);        // microphone: left 7 : 0
    add("sidetoneLevel", 3);  // sidetone: right 7 : 5
    add("headphoneGain", 1);  // listening: right 7 : 8
    add("pgmLevel", 4);       // program: left 13 : 8
    IntercomIndex index(systemWith({r}));
    const IntercomRolePageModel page(index, r, Query(), nullptr);
    EXPECT_EQ(titles(page.left), (std::vector<std::string>{"Microphone", "Program and stage announce"}));
    EXPECT_EQ(titles(page.right), (std::vector<std::string>{"Sidetone", "Listening"}));
    EXPECT_TRUE(page.hasSettings);
    ASSERT_EQ(page.left[0].columns.size(), 3u);
    EXPECT_EQ(page.left[0].columns[0].title, "Setting");
    EXPECT_EQ(page.left[0].columns[2].title, "Most of its kind");
    EXPECT_EQ(page.left[0].rows.size(), 5u);
}

TEST(IntercomRolePageModel, SettingsSortByNaturalLabelKeepingSaveOrderOfEquals) {
    IntercomRole r = role(1, "LX 1", "HRM-4X");
    // Compared letter by letter, "micGain10" would come before "micGain9"; natural order reads the
    // digits as numbers and puts 9 first. "micGain9" and "MicGain9" rank as equal, so they keep
    // the order of the save.
    r.settings = {setting("micGain10", "ten"), setting("micGain9", "nine"), setting("MicGain9", "nine again")};
    // Only this setting has a usual value, so only its row may fill the third column.
    r.settings[1].usual = "0";
    IntercomIndex index(systemWith({r}));
    const IntercomRolePageModel page(index, r, Query(), nullptr);
    ASSERT_EQ(page.left.size(), 1u);
    const auto& rows = page.left[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{r.settings[1].label(), "nine", "0"}));
    EXPECT_EQ(rows[1][1], "nine again");
    EXPECT_EQ(rows[2][1], "ten");
    EXPECT_EQ(rows[2][2], "");
}

TEST(IntercomRolePageModel, SubtitleSaysWhereTheRoleIs) {
    IntercomRole pack = role(1, "SM Pack", "FSII-BP");
    IntercomRole remote = role(2, "SM Desk", "HRM-4X");
    IntercomRole base = role(3, "Front", "CCS");
    // Sets the device by kind, so the base station wording does not hang on how the code "CCS" is
    // read.
    base.device = IntercomDevice::known(IntercomDevice::Kind::centralStation);
    IntercomRole named = role(4, "LX Op", "HKB-2X");
    named.units = {"Speaker 1", "Speaker 2"};
    // Differs from the role's name in case alone, which is enough for the subtitle to quote it.
    named.storedName = "lx op";

    // Without stations a pack gets its device name and nothing more, while a remote station gets
    // the remark that the save does not say who holds it.
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(pack, nullptr), "FreeSpeak II beltpack");
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(remote, nullptr),
              "HRM-4X Remote Station \u00B7 a save does not say which station holds it");
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(named, nullptr),
              "HKB-2X Speaker Station \u00B7 Speaker 1, Speaker 2 \u00B7 stored as \u201Clx op\u201D");

    // Empty stations are not the same as none: the pack is now said to have been held by no
    // station. The base role ignores them, since its place is known either way.
    IntercomStations stations;
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(base, nullptr), "Arcadia Central Station \u00B7 the base station's own panel");
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(base, &stations), "Arcadia Central Station \u00B7 the base station's own panel");
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(pack, &stations),
              "FreeSpeak II beltpack \u00B7 no station held it when this snapshot was made");
    IntercomStation first, second;
    first.name = "HRM 1";
    first.address = "10.0.0.7";
    second.name = "HRM 2";
    // The map is keyed by role id, here the id of "SM Desk". The second station has no address, so
    // its name stands without "at".
    stations.byRole[2] = {first, second};
    EXPECT_EQ(IntercomRolePageModel::subtitleOf(remote, &stations),
              "HRM-4X Remote Station \u00B7 held by HRM 1 at 10.0.0.7, HRM 2 when this snapshot was made");
}
