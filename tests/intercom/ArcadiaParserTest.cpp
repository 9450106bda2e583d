/*
 * Builds Arcadia saves in memory, parses them and checks the resulting model, from one full
 * generated show down to a few hand-written documents per rule. In most tests a DocumentStore
 * collects JSON documents under their database ids, saveOf turns the store into file bytes, and
 * ArcadiaParser::parse returns an IntercomSystem that the checks read directly or through lookups
 * by name. Two tests then move that system into an IntercomIndex, after which the system itself is
 * no longer read. A few tests call the static helpers for secret keys, setting values and file
 * names with no save at all. Each test builds its own data, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/intercom/ArcadiaGenerator.h"
#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomFile.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomSecrets.h"
#include "util/Time.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

// Parses with no file modification time. The default name carries no date stamp, so tests that use
// it do not depend on a saved moment.
IntercomSystem parsed(const DocumentStore& store, const std::string& name = "show.cca") {
    return ArcadiaParser::parse(saveOf(store), name, std::nullopt);
}

// Returns the first role with exactly this name, or null. The pointer leads into system.roles, so
// it holds only while the system lives and its roles are not moved or changed.
const IntercomRole* roleNamed(const IntercomSystem& system, const std::string& name) {
    for (const auto& role : system.roles)
        if (role.name == name) return &role;
    return nullptr;
}

// Matches the raw field name as the save writes it, such as headphoneGain, not the spaced form
// that odd settings show. The result is null when the role lacks the field, and otherwise points
// into role.settings.
const IntercomSetting* settingOf(const IntercomRole& role, const std::string& field) {
    for (const auto& s : role.settings)
        if (s.field == field) return &s;
    return nullptr;
}

}  // namespace

TEST(ArcadiaParser, ReadsTheGeneratedShow) {
    ShowOptions options;
    // The file name and the document disagree on purpose of the check: the name must come out as
    // Riverside Arena, not as the file's Riverside. The stamp 2024-05-01_14-30 gives the minute
    // that the saved moment must match, and the Instant passed in must come back unchanged as
    // fileModified.
    IntercomSystem system = ArcadiaParser::parse(showSave(options), "Riverside_2024-05-01_14-30.cca", Instant{7});
    EXPECT_EQ(system.name, "Riverside Arena");
    EXPECT_EQ(system.unitType, "NEP-ARCADIA");
    EXPECT_EQ(system.systemId, "sys-4f2a");
    EXPECT_EQ(system.unitClock, "2024-05-01 14:30:00");
    EXPECT_EQ(system.fileModified, Instant{7});
    // The saved moment is optional, so the test stops here rather than dereference an empty one
    // below.
    ASSERT_TRUE(system.saved);
    EXPECT_EQ(time::format(*system.saved, "yyyy-MM-dd HH:mm:ss"), "2024-05-01 14:30:00");
    EXPECT_EQ(system.deletedRecords, 1);
    // Only a lower bound, so the generated show can gain documents without breaking this line.
    EXPECT_GT(system.records, 60);

    // Channels in number order, each with its ports in natural order.
    ASSERT_EQ(system.channels.size(), 8u);
    EXPECT_EQ(system.channels[0].name, "Production");
    // A port's name is its description followed by its label in curly quotes: 2W 1A and Stage left
    // are joined into one text.
    EXPECT_EQ(system.channels[0].ports, (std::vector<IntercomPortUse>{{"2W 1A \u201CStage left\u201D", "Talk-Listen"}}));
    EXPECT_EQ(system.channels[2].ports.size(), 2u);
    // Adjacent literals are joined at compile time, so the expected name is Dante 1 followed by
    // FOH in curly quotes.
    EXPECT_EQ(system.channels[2].ports[0].port, "Dante 1 \u201C" "FOH\u201D");
    EXPECT_EQ(system.channels[7].ports[0].mode, "Listen");
    // Labelled ports no partyline joins; the HelixNet port is never stray.
    EXPECT_EQ(system.strayPorts, (std::vector<std::string>{"2W 2A \u201C" "Dimmer room\u201D"}));

    // Roles by number, with their keys, units and program.
    ASSERT_EQ(system.roles.size(), 12u);
    const IntercomRole& first = system.roles[0];
    EXPECT_EQ(first.name, "1 LX Desk");
    EXPECT_EQ(first.device.kind, IntercomDevice::Kind::remoteStation);
    EXPECT_EQ(first.units, std::vector<std::string>{"Pack 1"});
    ASSERT_EQ(first.keys.size(), 4u);
    // A key slot can be empty, so it is tested before its fields are read.
    ASSERT_TRUE(first.keys[0]);
    EXPECT_EQ(first.keys[0]->kind, IntercomKey::Kind::channel);
    // The target holds both the channel number and the name found for it, so a wrong lookup fails
    // here even when the number is right.
    EXPECT_EQ(first.keys[0]->targets, std::vector<IntercomTarget>{IntercomTarget::channel(2, "Lighting")});
    EXPECT_TRUE(first.keys[0]->tally);
    EXPECT_EQ(first.keys[1]->talkMode, "non-latching");
    ASSERT_EQ(first.gpio.size(), 2u);
    // The action's value comes first, then "on" and the name of what the input or output is tied
    // to.
    EXPECT_EQ(first.gpio[0].does, std::vector<std::string>{"talk on Production"});
    EXPECT_EQ(first.gpio[1].does, std::vector<std::string>{"presses A, 2"});
    // The setting's text is built from the same wording as the gpio list: each label, a space and
    // what it does, with a semicolon between entries. Cue plus "talk on Production" gives the
    // first half. A change to the wording therefore has to be made in both expectations.
    EXPECT_EQ(settingOf(first, "gpios")->value, "Cue talk on Production; Foot switch presses A, 2");
    const IntercomRole* third = roleNamed(system, "3 VID Chief");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->keys[3]->kind, IntercomKey::Kind::call);
    // A call key is recognised from its kind alone, and the call path is not listed as a target.
    EXPECT_TRUE(third->keys[3]->targets.empty());
    const IntercomRole* sixth = roleNamed(system, "6 CARP Tech");
    ASSERT_TRUE(sixth && sixth->program);
    EXPECT_TRUE(sixth->program->on);
    // Program sources that are channels are reduced to their numbers, while a path to something
    // else is kept whole in the other list.
    EXPECT_EQ(sixth->program->channels, std::vector<int64_t>{8});
    EXPECT_EQ(sixth->program->other, std::vector<std::string>{"/api/1/programs/2"});
    // A role without program settings has no program value at all, which differs from a program
    // that is switched off.
    EXPECT_FALSE(first.program);

    // Setting values and what most roles of the type have.
    EXPECT_EQ(settingOf(first, "masterVolume")->value, "0.75");
    EXPECT_EQ(settingOf(first, "headphoneGain")->value, "6");
    const IntercomRole* fifth = roleNamed(system, "5 PM Assist");
    ASSERT_TRUE(fifth);
    EXPECT_EQ(settingOf(*fifth, "headphoneGain")->value, "3");
    // The usual value is what most roles of the type have, so this role shows its own 3 beside the
    // common 6.
    EXPECT_EQ(settingOf(*fifth, "headphoneGain")->usual, "6");

    // Units and registered kinds; transceivers apart.
    EXPECT_EQ(system.units.size(), 12u);
    EXPECT_EQ(system.units[0].roleSet, 1);
    EXPECT_EQ(system.units[0].serial, "SN100001");
    // Summing the counts keeps the check independent of how the twelve units are divided among
    // kinds.
    int64_t total = 0;
    for (const auto& r : system.registered) total += r.count;
    EXPECT_EQ(total, 12);
    ASSERT_EQ(system.transceivers.size(), 2u);
    EXPECT_EQ(system.transceivers[0].e1Line, 1);
    EXPECT_EQ(system.transceivers[0].e1Position, 3);
    EXPECT_EQ(system.transceivers[0].syncOffset, 12);
    // This transceiver is reached by address and has no E1 line. The line must be absent, because
    // a zero would look like a real value.
    EXPECT_FALSE(system.transceivers[1].e1Line);
    EXPECT_EQ(system.transceivers[1].address, "10.20.0.31");

    // Base station.
    ASSERT_EQ(system.hardwarePorts.size(), 9u);
    const IntercomHardwarePort& twoWire = system.hardwarePorts[0];
    EXPECT_EQ(twoWire.kind, "2W");
    EXPECT_EQ(twoWire.channel, "Production");
    EXPECT_EQ(twoWire.power, true);
    EXPECT_EQ(twoWire.lineMode, "clearcom");
    EXPECT_EQ(twoWire.termination, true);
    EXPECT_EQ(system.hardwarePorts[1].label, "");  // labelled as its description
    const IntercomHardwarePort& fourWire = system.hardwarePorts[4];
    EXPECT_EQ(fourWire.kind, "4W");
    EXPECT_FALSE(fourWire.termination);
    // Voice detection is an empty text on this port, while the Dante port below reports it as
    // enabled with its threshold and delay.
    EXPECT_EQ(fourWire.vox, "");
    const IntercomHardwarePort& dante = system.hardwarePorts[7];
    EXPECT_EQ(dante.vox, "enabled");
    EXPECT_EQ(dante.voxThreshold, -40);
    EXPECT_EQ(dante.voxDelay, 1.5);
    EXPECT_EQ(dante.outputGain, -3.5);
    EXPECT_EQ(system.danteLines, (std::vector<std::string>{"rx1", "rx10"}));

    ASSERT_EQ(system.gpio.size(), 2u);
    EXPECT_FALSE(system.gpio[0].output);
    EXPECT_EQ(system.gpio[0].number, 1);
    EXPECT_EQ(system.gpio[0].label, "");
    EXPECT_EQ(system.gpio[1].number, 2);
    EXPECT_EQ(system.gpio[1].label, "Cue light");
    EXPECT_EQ(system.gpio[1].offDelay, 500);
    // The first action is put into words with its channel name. The second is kept as its JSON
    // text, so nothing the save holds is dropped.
    EXPECT_EQ(system.gpio[1].does, (std::vector<std::string>{"Mute on Video", R"({"action":"mute"})"}));

    ASSERT_EQ(system.networkPorts.size(), 2u);
    EXPECT_EQ(system.networkPorts[0].connector, 1);
    EXPECT_EQ(system.networkPorts[0].dns, std::vector<std::string>{"10.20.0.1"});
    EXPECT_FALSE(system.networkPorts[1].connector);
    EXPECT_TRUE(system.networkPorts[1].sharesAdmin);

    ASSERT_EQ(system.events.size(), 2u);
    // Both ends of an event are replaced by names when their paths resolve: the role, the joined
    // port name and the channel.
    EXPECT_EQ(system.events[0], (IntercomEvent{"1 LX Desk", "2W 1A \u201CStage left\u201D", "Production", "talk"}));
    // Paths that match nothing stay as they are, and the channel stays empty. The event is still
    // listed.
    EXPECT_EQ(system.events[1], (IntercomEvent{"/api/1/rolesets/999", "/api/1/elsewhere", "", "call"}));

    // The index takes it as it is.
    IntercomIndex index(std::move(system));
    // The system has been moved from by now, so the checks go through the index, and the role
    // pointers and references taken above must not be used from here on.
    EXPECT_EQ(index.roles().size(), 12u);
    EXPECT_FALSE(index.departments().empty());
    EXPECT_NE(index.channel(1), nullptr);
}

TEST(ArcadiaParser, PlantedSecretsShowNowhere) {
    IntercomSystem system = ArcadiaParser::parse(showSave(), "show.cca", std::nullopt);
    const IntercomRole& role = system.roles[0];
    // A secret is replaced by four bullet characters, so the setting stays visible as present
    // without its value.
    EXPECT_EQ(settingOf(role, "adminPin")->value, "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(settingOf(role, "menuPassword")->value, "\u2022\u2022\u2022\u2022");
    // Masking reaches inside nested values: only the passcode is replaced, and the harmless lock
    // flag beside it stays readable.
    EXPECT_EQ(settingOf(role, "security")->value, "{\"lock\":false,\"passcode\":\"\u2022\u2022\u2022\u2022\"}");
    EXPECT_EQ(settingOf(role, "pinout")->value, "standard");  // one word, not a PIN

    // Walk every text of the model.
    std::vector<std::string> texts;
    for (const auto& r : system.roles) {
        for (const auto& s : r.settings) {
            texts.push_back(s.value);
            // The usual value is copied from other roles of the type, so a secret could surface
            // here even if the role's own value were masked.
            if (s.usual) texts.push_back(*s.usual);
        }
        for (const auto& g : r.gpio) texts.insert(texts.end(), g.does.begin(), g.does.end());
    }
    for (const auto& odd : system.oddSettings) {
        // Odd settings leave both texts absent when a value is structured. An empty text stands in
        // for those, and the search below finds nothing in it.
        texts.push_back(odd.value.value_or(""));
        texts.push_back(odd.usual.value_or(""));
    }
    // A substring search also catches a secret embedded in a longer text, such as a whole JSON
    // object.
    for (const auto& text : texts)
        for (const auto& secret : plantedSecrets()) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

TEST(ArcadiaParser, SecretKeysAreFoundByTheirWords) {
    // Case does not matter, and a word ends at an underscore, a change of case or a digit:
    // userPINCode holds the word PIN, and Passphrase2 holds Passphrase.
    for (const char* key : {"pin", "PIN", "adminPin", "userPINCode", "menu_password", "wifiPasswd", "passcode", "Passphrase2"})
        EXPECT_TRUE(IntercomSecrets::isSecretKey(key)) << key;
    // These contain the letters of a secret word only as part of a longer one, and masking them
    // would hide ordinary settings. An empty key is not secret either.
    for (const char* key : {"pinout", "spinner", "pinned", "passwordless", "headphoneGain", ""})
        EXPECT_FALSE(IntercomSecrets::isSecretKey(key)) << key;
}

TEST(ArcadiaParser, OddSettingsFollowTheMostCommonText) {
    DocumentStore store;
    // Writes the three documents that make one role: the label under 3.88, the type and settings
    // under 3.23, and a 3.99 document that links them.
    auto role = [&](int n, const std::string& type, const Json& settings) {
        store.doc("3.88." + std::to_string(n), {{"data", {{"id", n}, {"label", "R" + std::to_string(n)}}}});
        store.doc("3.23." + std::to_string(n), {{"type", type}, {"data", {{"id", n}, {"settings", settings}}}});
        // The link works from both sides: owner names the 3.88 document, and defaultRole gives the
        // id of the 3.23 one.
        store.doc("3.99." + std::to_string(n), {{"owner", "3.88." + std::to_string(n)}, {"data", {{"settings", {{"defaultRole", n}}}}}});
    };
    // Roles are compared only within their type. Type A has a majority for each field, B is a tie
    // of two, and C has a single role with nothing to compare against.
    role(1, "A", {{"headphoneGain", 6}, {"mode", "a"}, {"layout", {{"x", 1}}}});
    role(2, "A", {{"headphoneGain", 6}, {"mode", "b"}, {"layout", {{"x", 1}}}});
    role(3, "A", {{"mode", "b"}, {"layout", {{"x", 2}}}});
    role(10, "B", {{"mode", "a"}});
    role(11, "B", {{"mode", "b"}});
    role(20, "C", {{"mode", "alone"}});
    IntercomSystem system = parsed(store);
    // Three entries come from type A and one from B. The lone role of type C adds none.
    ASSERT_EQ(system.oddSettings.size(), 4u);
    // A missing field counts as a difference: two roles have 6, and R3 is listed as "not set"
    // against it. The field name is spelled out in words.
    EXPECT_EQ(system.oddSettings[0], (IntercomOddSetting{"R3", "headphone gain", "not set", "6"}));
    // R3's layout differs from the other two, but structured values are not readable as short
    // text, so only the fact of the difference is kept.
    EXPECT_EQ(system.oddSettings[1], (IntercomOddSetting{"R3", "layout", std::nullopt, std::nullopt}));
    EXPECT_EQ(system.oddSettings[2], (IntercomOddSetting{"R1", "mode", "a", "b"}));
    // R10 and R11 tie at one each, and the list still needs something to compare with: a is taken
    // as the common value, so R11 is the odd one.
    EXPECT_EQ(system.oddSettings[3], (IntercomOddSetting{"R11", "mode", "b", "a"}));
    // Role settings: a clear majority gives a usual value, a tie none.
    EXPECT_EQ(settingOf(*roleNamed(system, "R1"), "mode")->usual, "b");
    EXPECT_FALSE(settingOf(*roleNamed(system, "R10"), "mode")->usual);
}

TEST(ArcadiaParser, KeySlotsAndTargets) {
    DocumentStore store;
    // Channel 7 exists and channel 8 does not, so the keysets below can refer to one that resolves
    // and one that does not.
    store.doc("3.20.7", {{"data", {{"id", 7}, {"label", "Seven"}}}});
    store.doc(portDocId(1, 3), {{"type", "2W"}, {"data", {{"desc", "Port 3"}}}});
    store.doc("3.88.1", {{"data", {{"id", 1}, {"label", "Director"}}}});
    // Builds one keyset. The fields in extra are merged last, so they add to the index and
    // entities or replace them.
    auto set = [](int index, Json entities, Json extra = Json::object()) {
        Json s = {{"keysetIndex", index}, {"entities", entities}};
        s.update(extra);
        return s;
    };
    // Index 4 stands before 3 and index 2 is missing, so slots have to follow keysetIndex rather
    // than the position in the array. The last three indexes, a billion, minus one and 1e300,
    // cannot be used as slots.
    Json keysets = Json::array({
        set(0, Json::array({{{"res", channelPath(7)}}})),
        set(1, Json::array({{{"res", portPath(1, 3)}}, {{"res", rolePath(1)}}})),
        set(4, Json::array({{{"res", "/api/1/special/call"}}, {{"res", channelPath(8)}}})),
        set(3, Json::array(), {{"isReplyKey", true}}),
        set(255, Json::array({{{"res", "/api/1/special/call"}}})),
        set(1000000000, Json::array()),
        set(-1, Json::array()),
        {{"keysetIndex", 1e300}},
    });
    store.doc("3.23.1", {{"type", "HRM-4X"}, {"data", {{"id", 1}, {"settings", {{"keysets", keysets}}}}}});
    store.doc("3.99.1", {{"owner", "3.88.1"}, {"data", {{"settings", {{"defaultRole", 1}}}}}});
    IntercomSystem system = parsed(store);
    ASSERT_EQ(system.roles.size(), 1u);
    const auto& keys = system.roles[0].keys;
    // The far index is skipped rather than sizing the slots.
    ASSERT_EQ(keys.size(), 256u);
    EXPECT_EQ(keys[0]->targets, std::vector<IntercomTarget>{IntercomTarget::channel(7, "Seven")});
    EXPECT_EQ(keys[1]->kind, IntercomKey::Kind::channel);
    // Ports and roles are valid targets of a channel key and keep the order of the entities. The
    // port has no label, so its name is the bare description without quotes.
    EXPECT_EQ(keys[1]->targets, (std::vector<IntercomTarget>{IntercomTarget::port("Port 3"), IntercomTarget::role("Director")}));
    EXPECT_FALSE(keys[2]);
    // The reply flag decides the kind, even though this keyset has no entities.
    EXPECT_EQ(keys[3]->kind, IntercomKey::Kind::reply);
    // A call path mixed with another target is not a plain call key. The kind is unknown, and the
    // unresolved channel keeps its path as the target.
    EXPECT_EQ(keys[4]->kind, IntercomKey::Kind::unknown);
    EXPECT_EQ(keys[4]->targets, std::vector<IntercomTarget>{IntercomTarget::unknown(channelPath(8))});
    EXPECT_EQ(keys[255]->kind, IntercomKey::Kind::call);
}

TEST(ArcadiaParser, PortPathsCarryTheDeviceInTheirHighBits) {
    DocumentStore store;
    // The id names device 1, interface 1a in hexadecimal and port 3. In a path the interface
    // becomes 1<<8 | 0x1a = 282, and the port becomes 65536 + 6656 + 3 = 72195. The label equals
    // the description, so the name is simply Mic.
    store.doc("3.06.1.1a.03", {{"type", "4W"}, {"data", {{"desc", "Mic"}, {"label", "Mic"}}}});
    store.doc("3.06.1.02", {{"type", "4W"}, {"data", {{"desc", ""}, {"label", "Stage"}}}});
    store.doc("0.1", {{"type", "NEP-ARCADIA"},
                      {"data", {{"settings", {{"events", Json::array({
                          {{"destinationRes", "/api/1/devices/1/interfaces/282/ports/72195"}}, // 1<<16|0x1a<<8|3
                          {{"destinationRes", "/api/1/devices/2/interfaces/282/ports/72195"}}, // wrong device
                      })}}}}}});
    IntercomSystem system = parsed(store);
    ASSERT_EQ(system.events.size(), 2u);
    EXPECT_EQ(system.events[0].port, "Mic");
    // The device in the path has to agree with the one packed into the numbers. Here it says 2
    // where they say 1, so the path is left unresolved.
    EXPECT_EQ(system.events[1].port, "/api/1/devices/2/interfaces/282/ports/72195");
    // The separating space stays even when the description is empty. Mic is not listed, since a
    // label that repeats the description does not count as one.
    EXPECT_EQ(system.strayPorts, std::vector<std::string>{" \u201CStage\u201D"});
}

TEST(ArcadiaParser, NumbersBeyondTheIntegerRangeAreAbsent) {
    DocumentStore store;
    // 1e300 and -1e30 do not fit a 64-bit integer, and converting such a double is undefined in
    // C++, so the range has to be checked first. The largest 64-bit value itself is also expected
    // to be absent for the E1 index, and a boolean must not pass as a number.
    store.doc("1.04.1", {{"type", "FSII-Antenna"},
                         {"data", {{"id", 1e300}, {"settings", {{"transport", "E1"}, {"e1Index", 9223372036854775807LL},
                                                               {"e1TcvrIndex", -1e30}, {"powerLevel", true}}}}}});
    // 1e19 is just above the 64-bit maximum of about 9.22e18.
    store.doc("1.04.2", {{"type", "HBP-2X"},
                         {"data", {{"settings", {{"default_association", {{"gid", "3.88.1"}, {"dpId", 1e19}}}}}}}});
    store.doc("3.07.1", {{"type", "GPO"}, {"data", {{"id", 9223372036854775807LL}}}});
    store.doc("3.20.1", {{"data", {{"id", 1e100}}}});
    IntercomSystem system = parsed(store);
    ASSERT_EQ(system.transceivers.size(), 1u);
    // A transceiver with an unusable id is still listed, with number 0.
    EXPECT_EQ(system.transceivers[0].number, 0);
    EXPECT_FALSE(system.transceivers[0].e1Line);
    EXPECT_FALSE(system.transceivers[0].e1Position);
    EXPECT_FALSE(system.transceivers[0].powerLevel);
    EXPECT_FALSE(system.units[0].roleSet);
    EXPECT_EQ(system.gpio[0].number, 1);
    // A channel is known by its number, so one without a usable number is left out altogether.
    EXPECT_TRUE(system.channels.empty());
}

TEST(ArcadiaParser, SettingValuesAsText) {
    // The value is written out and read back through ArcadiaJson, so the function gets the same
    // kind of node as in a real parse. The parsed document v has to outlive the call, because the
    // node belongs to it.
    auto text = [](const Json& j) {
        const std::string text = j.dump();
        auto v = ArcadiaJson::parse(text);
        auto r = ArcadiaParser::value(&v->root());
        return std::make_pair(r.text, r.plain);
    };
    // A null pointer means the field is absent, which gives the same words as a missing odd
    // setting.
    EXPECT_EQ(ArcadiaParser::value(nullptr).text, "not set");
    EXPECT_EQ(text(true), std::make_pair(std::string("true"), true));
    // A whole number loses its fraction, so 3.0 and 3 compare as the same text.
    EXPECT_EQ(text(3.0), std::make_pair(std::string("3"), true));
    EXPECT_EQ(text(2.5), std::make_pair(std::string("2.5"), true));
    EXPECT_EQ(text(-3), std::make_pair(std::string("-3"), true));
    // Structured values become compact JSON with the slash escaped and are marked as not plain.
    EXPECT_EQ(text(Json::parse(R"({"b":"x/y","a":[1]})")), std::make_pair(std::string(R"({"a":[1],"b":"x\/y"})"), false));
    EXPECT_EQ(text(nullptr).second, false);
}

TEST(ArcadiaParser, SavedMomentFromTheFileName) {
    EXPECT_FALSE(ArcadiaParser::savedMoment("Show.cca"));
    // The pattern fits, but February 2024 has only 29 days, so the stamp is refused rather than
    // rolled over into March.
    EXPECT_FALSE(ArcadiaParser::savedMoment("Show_2024-02-30_10-00.cca"));
    EXPECT_FALSE(ArcadiaParser::savedMoment("Show_2024-13-01_10-00.cca"));
    // Underscores before the stamp do no harm, and the first of two stamps is taken.
    auto moment = ArcadiaParser::savedMoment("a_b_2024-05-01_14-30_2025-01-01_00-00.cca");
    ASSERT_TRUE(moment);
    EXPECT_EQ(time::format(*moment, "yyyy-MM-dd HH:mm"), "2024-05-01 14:30");
}

TEST(ArcadiaParser, LogsReplayInNameOrderAndSystemIdIsOptional) {
    DocumentStore older;
    older.doc("3.20.1", {{"data", {{"id", 1}, {"label", "Old"}}}});
    DocumentStore newer;
    newer.doc("3.20.1", {{"data", {{"id", 1}, {"label", "New"}}}});
    // Same sequence numbers in both logs: the later log's writes win.
    SaveParts parts;
    // An unreadable environment leaves the system id empty and does not fail the parse.
    parts.environment = "not json";
    // The newer log is listed first, so New can win only if the logs are sorted by name before
    // they are replayed.
    parts.logs = {{"pouchdb/000005.log", newer.log()}, {"pouchdb/000003.log", older.log()}};
    IntercomSystem system = ArcadiaParser::parse(gzip(tarOf(parts)), "x.cca", std::nullopt);
    EXPECT_EQ(system.channels.at(0).name, "New");
    EXPECT_EQ(system.systemId, "");
    EXPECT_EQ(system.name, "");
}

// Documents of the kinds read one at a time stay text until a pass decodes
// them; one of them that is the system's document is still found, also
// when it writes its type with escapes.
TEST(ArcadiaParser, SystemDocumentsAmongKindsKeptAsText) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> docs;  // id, body
        const char* name;
    };
    const std::vector<Case> cases{
        {"plain", {{"3.23.5", R"({"type":"NEP-ARCADIA","data":{"id":5,"label":"Plain"}})"}}, "Plain"},
        {"escaped, first by id",
         {{"3.23.5", R"({"type":"NEP-ARCADIA","data":{"label":"Plain"}})"},
          {"1.04.7", R"({"type":"NEP\u002dARCADIA","data":{"label":"Escaped"}})"}},
         "Escaped"},
        {"named elsewhere", {{"3.88.1", R"({"type":"HBP-2X","data":{"label":"NEP-ARCADIA"}})"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentStore store;
        int64_t seq = store.nextSequence();
        for (const auto& [id, body] : c.docs) {
            // The body is stored as raw text to keep its escapes. The document record then leads
            // to it: winningRev names the revision, and rev_map gives that revision's sequence
            // number.
            Batch b;
            b.put(sequenceKey + std::to_string(seq), body)
                .put(documentKey + id, R"({"winningRev":"1-a","rev_map":{"1-a":)" + std::to_string(seq) + "}}");
            store.batch(b);
            ++seq;
        }
        EXPECT_EQ(parsed(store).name, c.name);
    }
}

// A port's name joins two texts of the save, and a station's GPIO names
// what it is tied to: a page shows each of those names through the label
// step on its own, while the lists keep the joined bytes.
TEST(ArcadiaParser, JoinedNamesAreAlsoKeptAsShownEachPartOnItsOwn) {
    DocumentStore store;
    store.doc("3.20.1", {{"data", {{"id", 1}, {"label", "Prod\u202Ex"}}}});
    // The description holds a right-to-left override and the label a control character, so each
    // part needs a different treatment.
    store.doc(portDocId(1, 1), {{"type", "2W"}, {"data", {{"desc", "2W\u202E1"}, {"label", "Stage\a"}}}});
    store.doc("3.88.1", {{"data", {{"id", 1}, {"label", "Desk"}}}});
    const Json gpios = Json::array({{{"label", "Cue\u202E"},
                                     {"type", "output"},
                                     {"events", Json::array({{{"type", "keyPress"},
                                                              {"value", "talk"},
                                                              {"connections", Json::array({{{"res", portPath(1, 1)}},
                                                                                           {{"res", channelPath(1)}}})}}})}}});
    store.doc("3.23.1", {{"type", "HRM-4X"}, {"data", {{"id", 1}, {"settings", {{"gpios", gpios}}}}}});
    store.doc("3.99.1", {{"owner", "3.88.1"}, {"data", {{"settings", {{"defaultRole", 1}}}}}});
    IntercomSystem system = parsed(store);

    const std::string joined = "2W\u202E1 \u201CStage\a\u201D";
    // The description is wrapped in U+2068 and U+2069 so that its override cannot turn the text
    // after it, and the control character becomes U+FFFD. The quotes lie outside the wrapping.
    const std::string shown = "\u20682W\u202E1\u2069 \u201CStage\uFFFD\u201D";
    EXPECT_EQ(system.shownPortNames, (std::map<std::string, std::string>{{joined, shown}}));
    ASSERT_EQ(system.roles.size(), 1u);
    ASSERT_EQ(system.roles[0].gpio.size(), 1u);
    const IntercomRoleGPIO& gpio = system.roles[0].gpio[0];
    // Several connections are joined with a comma, in the order of the save.
    EXPECT_EQ(gpio.does, std::vector<std::string>{"talk on " + joined + ", Prod\u202Ex"});
    EXPECT_EQ(gpio.shownDoes, std::vector<std::string>{"talk on " + shown + ", \u2068Prod\u202Ex\u2069"});
    const IntercomSetting* setting = settingOf(system.roles[0], "gpios");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->value, "Cue\u202E talk on " + joined + ", Prod\u202Ex");
    EXPECT_EQ(setting->shownValue, "\u2068Cue\u202E\u2069 talk on " + shown + ", \u2068Prod\u202Ex\u2069");

    const IntercomIndex index(std::move(system));
    // The joined name needs its stored form, since the joined text alone no longer tells where the
    // description ends. Other names go through the label step directly, and a plain one comes back
    // unchanged.
    EXPECT_EQ(index.shownName(joined), shown);
    EXPECT_EQ(index.shownName("Prod\u202Ex"), "\u2068Prod\u202Ex\u2069");
    EXPECT_EQ(index.shownName("Plain"), "Plain");
}
