// Comparisons of saves whose records share a key: every family's comparison
// pairs records of one key by what they are (equal ones first, then the most
// alike, then in order), never by where the file or the folder listed them.
// Consoles have no comparison, so they have no row here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../intercom/IntercomBuilders.h"
#include "intercom/IntercomDiff.h"
#include "preset/PresetDiff.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchFile.h"
#include "util/TwinPairing.h"

namespace rigmere {
namespace {

using Rows = std::vector<std::string>;

// One save as a test lists it: three twins of one key (0, 1, 2) and a record
// of another (3), in `order`; `changed` is the twin altered in this save;
// `renamed` gives the save (and, in a folder, each file) other names.
struct Listing {
    std::vector<int> order{0, 1, 2, 3};
    std::optional<int> changed;
    bool renamed = false;
};

struct Family {
    const char* name;
    std::function<Rows(const Listing& older, const Listing& newer)> compare;
    Rows changedRows;  // what the change of twin 1 gives
};

// Dante: three stage racks of one name and no id, told apart by their
// first channel's label, beside the desk.
Preset preset(const Listing& listing) {
    const char* labels[] = {"Main", "Spare", "Truck"};
    Preset p;
    p.fileName = listing.renamed ? "copy of show.xml" : "show.xml";
    for (int i : listing.order) {
        Device d;
        d.name = i == 3 ? "FOH Desk" : "Stage-Rack-A";
        d.modelName = "Rio3224-D2";
        d.txChannels = {TxChannel(1, "audio", i == 3 ? "Mix L" : labels[i]), TxChannel(2, "audio", "Talkback")};
        if (listing.changed == i) d.txChannels[1].label = "Talkback 2";
        p.devices.push_back(std::move(d));
    }
    return p;
}

Rows danteRows(const Listing& older, const Listing& newer) {
    Rows out;
    for (const Change& c : PresetDiff::compare(preset(older), preset(newer)).changes)
        out.push_back(std::string(rawValue(c.category)) + "|" + std::string(rawValue(c.kind)) + "|" + c.device + "|" +
                      c.channel + "|" + c.field + "|" + c.before + "|" + c.after);
    return out;
}

// Intercom: three roles of one id, name and kind of beltpack, told apart by
// their units, beside a role of that id serving the other kind.
std::shared_ptr<const IntercomIndex> intercom(const Listing& listing) {
    IntercomSystem s;
    s.systemId = "SYS-1";
    s.name = "North Stage";
    s.fileName = listing.renamed ? "copy of north.cca" : "north.cca";
    s.channels = {testing::channel(1, "Stage"), testing::channel(2, "Lights")};
    for (int i : listing.order) {
        IntercomRole role = testing::role(7, "PM Producer", i == 3 ? "E-BP" : "FSII-BP",
                                          {testing::channelKey(1), testing::channelKey(i == 3 ? 2 : 1)});
        role.units = {"Pack " + std::to_string(i + 1)};
        if (listing.changed == i) role.keys[1] = testing::channelKey(2);
        s.roles.push_back(std::move(role));
    }
    return std::make_shared<const IntercomIndex>(std::move(s));
}

Rows intercomRows(const Listing& older, const Listing& newer) {
    Rows out;
    for (const IntercomChange& c : IntercomDiff::compare(intercom(older), intercom(newer)).changes)
        out.push_back(std::string(rawValue(c.area)) + "|" + std::string(rawValue(c.kind)) + "|" + c.subject + "|" +
                      c.field + "|" + c.before + "|" + c.after);
    return out;
}

// Switches: a folder holding three configurations of host FOH-SW1 (the
// switch, its spare and the one on the truck), told apart by their location
// and a port's description, beside the stage switch. Renamed, the folder
// lists them by their new names, which sort the twins the other way round.
SwitchRig folder(const Listing& listing) {
    const char* locations[] = {"FOH riser", "spare shelf", "truck"};
    const char* names[] = {"a-main.cfg", "b-spare.cfg", "c-truck.cfg", "stage.cfg"};
    const char* renamed[] = {"c-main.cfg", "b-spare.cfg", "a-truck.cfg", "z-stage.cfg"};
    std::vector<SwitchFile::FolderFile> files;
    for (int i : listing.order) {
        std::string text = "!Current Configuration:\n!\n";
        text += i == 3 ? "hostname \"STAGE-SW1\"\n" : "hostname \"FOH-SW1\"\n";
        if (i != 3)
            text += "snmp-server location \"" + std::string(locations[i]) + (listing.changed == i ? " 2" : "") + "\"\n";
        text += "interface 1/0/1\ndescription \"" + std::string(i == 1 ? "haze" : "console") + "\"\nexit\n";
        files.push_back({(listing.renamed ? renamed : names)[i], text, std::nullopt});
    }
    if (listing.renamed)
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return SwitchFile::rigFromFolder(files, listing.renamed ? "two" : "one", {});
}

Rows switchRows(const Listing& older, const Listing& newer) {
    Rows out;
    for (const SwitchChange& c : SwitchDiff::compare(folder(older), folder(newer)))
        out.push_back(c.switchName + "|" + c.area + "|" + c.what + "|" + std::string(SwitchChange::kindWord(c.kind)) +
                      "|" + c.before + "|" + c.after);
    return out;
}

TEST(TwinPairing, EveryFamilyPairsRecordsOfOneKeyByWhatTheyAre) {
    const Family families[] = {
        {"Dante device names", danteRows, {"Transmit label|Changed|Stage-Rack-A|Tx 2|Transmit label|Talkback|Talkback 2"}},
        {"intercom role ids and kinds",
         intercomRows,
         {"Key|Changed|PM Producer|Key B|CH 1 \u00B7 Latching \u00B7 Talk and Listen|CH 2 \u00B7 Latching \u00B7 Talk and "
          "Listen"}},
        {"switch host names", switchRows, {"FOH-SW1|Switch|Location|Changed|spare shelf|spare shelf 2"}},
    };
    const Listing save;
    const Listing renamed{{0, 1, 2, 3}, std::nullopt, true};
    const Listing shuffled{{2, 3, 0, 1}};
    struct Case {
        const char* what;
        Listing older, newer;
        bool twinChanged;
    } cases[] = {
        {"the save with itself", save, save, false},
        {"a copy under other names", save, renamed, false},
        {"a copy listed in another order", save, shuffled, false},
        {"a copy listed in another order, under other names", shuffled, {{3, 1, 0, 2}, std::nullopt, true}, false},
        {"one of three twins changed", save, {{0, 1, 2, 3}, 1}, true},
        {"one of three twins changed, in another order", save, {{1, 3, 2, 0}, 1}, true},
        {"one of three twins changed, in another order, under other names", shuffled, {{0, 2, 1, 3}, 1, true}, true},
    };
    for (const Family& family : families)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family.name) + ": " + c.what);
            EXPECT_EQ(family.compare(c.older, c.newer), c.twinChanged ? family.changedRows : Rows{});
        }
}

// Records known by place, each of a key and a look: its facts are the
// look's characters, each at its place.
struct Records {
    std::vector<TwinPairing::Key> keys;
    std::vector<std::string> looks;
};

// The older place each newer record is paired with, or -1.
std::vector<int> partners(const Records& older, const Records& newer) {
    const auto likeness = [](const Records& records) {
        return [&records](size_t place) {
            Likeness facts;
            const std::string& look = records.looks[place];
            for (size_t i = 0; i < look.size(); ++i) facts.add(static_cast<uint64_t>(i), std::string(1, look[i]));
            return facts;
        };
    };
    TwinPairing pairing(older.keys.size(), newer.keys.size(), likeness(older), likeness(newer));
    pairing.pairBy(older.keys, newer.keys);
    std::vector<int> out;
    for (size_t i = 0; i < newer.keys.size(); ++i) out.push_back(pairing.partnerOf(i) ? int(*pairing.partnerOf(i)) : -1);
    return out;
}

TEST(TwinPairing, EqualThenMostAlikeThenInOrder) {
    const std::vector<TwinPairing::Key> three(3, "Amp"), two(2, "Amp");
    struct Case {
        const char* what;
        Records older, newer;
        std::vector<int> expected;
    } cases[] = {
        {"equal ones find each other", {three, {"abc", "def", "ghi"}}, {three, {"ghi", "abc", "def"}}, {2, 0, 1}},
        {"the most alike next", {three, {"abc", "def", "ghi"}}, {three, {"ghx", "dex", "abx"}}, {2, 1, 0}},
        {"nothing alike: in order", {two, {"ab", "cd"}}, {two, {"xy", "zw"}}, {0, 1}},
        {"more newer than older", {two, {"ab", "cd"}}, {three, {"xy", "cd", "ab"}}, {-1, 1, 0}},
        {"another key never meets", {{"Amp", "Desk"}, {"ab", "cd"}}, {{"Desk", "Amp"}, {"ab", "cd"}}, {1, 0}},
        {"no key takes no part", {{"Amp", std::nullopt}, {"a", "a"}}, {{std::nullopt, "Amp"}, {"a", "a"}}, {-1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(partners(c.older, c.newer), c.expected) << c.what;
}

TEST(TwinPairing, ThousandsOfOneKeyPairEqualOnesAndThenGoByOrder) {
    // A hostile file: 3,000 records of one name, listed the other way round
    // in the newer save, where the first twenty changed (each most like the
    // twentieth older record from its end). Equal ones still find each
    // other; the twenty left are more than are scored, so they pair in order.
    constexpr size_t count = 3000, changed = 20;
    static_assert(changed > TwinPairing::mostScored);
    Records older{std::vector<TwinPairing::Key>(count, "Amp"), {}}, newer = older;
    for (size_t i = 0; i < count; ++i) {
        older.looks.push_back(std::to_string(i));
        newer.looks.push_back(i < changed ? std::to_string(changed - 1 - i) + "x"
                                          : std::to_string(count - 1 - i + changed));
    }
    const std::vector<int> paired = partners(older, newer);
    for (size_t i = changed; i < count; ++i) ASSERT_EQ(paired[i], int(count - 1 - i + changed)) << i;
    for (size_t i = 0; i < changed; ++i) EXPECT_EQ(paired[i], int(i)) << i;
}

}  // namespace
}  // namespace rigmere
