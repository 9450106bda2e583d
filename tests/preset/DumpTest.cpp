/*
 * Pins the JSON text that Dump::json produces for a preset: its exact layout, the order of
 * devices, which fields are left out, and the result for text that is not UTF-8. Where layout does
 * not matter the text is parsed again, which also fails the test if it is not valid JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "preset/Dump.h"

using namespace rigmere;

namespace {

Preset withDevices(std::vector<std::string> names) {
    Preset p;
    for (auto& n : names) p.devices.push_back(Device{.name = std::move(n)});
    return p;
}

// Device names in the order the dump writes them.
std::vector<std::string> dumpedNames(const Preset& p) {
    auto json = nlohmann::json::parse(Dump::json(p));
    std::vector<std::string> out;
    for (const auto& d : json["devices"]) out.push_back(d["name"]);
    return out;
}

}  // namespace

TEST(Dump, EmptyPreset) {
    Preset p;
    p.name = "Show/1";
    // Compared as raw text, because parsing would hide the indentation, the space before each
    // colon and the escaped slash.
    EXPECT_EQ(Dump::json(p), "{\n  \"description\" : \"\",\n  \"devices\" : [],\n  \"name\" : \"Show\\/1\",\n  \"version\" : \"\"\n}");
}

TEST(Dump, DevicesSortByCodePointsAfterComposition) {
    EXPECT_EQ(dumpedNames(withDevices({"b", "A"})), (std::vector<std::string>{"A", "b"}));
    // Digits compare as characters, so 10 comes before 2.
    EXPECT_EQ(dumpedNames(withDevices({"Stage 2", "Stage 10"})), (std::vector<std::string>{"Stage 10", "Stage 2"}));
    // A decomposed É sorts as the composed one (after F), and equal names keep their order.
    Preset p = withDevices({"E\u0301cran", "F", "\u00C9cran"});
    // The mark tells the two equal names apart. Uncomposed, plain E (0x45) would sort before F
    // (0x46); composed, it is 0xC9 and sorts after.
    p.devices[0].modelName = "first";
    auto json = nlohmann::json::parse(Dump::json(p));
    ASSERT_EQ(json["devices"].size(), 3u);
    EXPECT_EQ(json["devices"][0]["name"], "F");
    EXPECT_EQ(json["devices"][1]["model_name"], "first");
    EXPECT_EQ(json["devices"][2]["name"], "\u00C9cran");
}

TEST(Dump, DeviceKeysOptionalsAndIntegers) {
    // An empty VLAN stays a string in the dump, whereas the unset redundancy below becomes null.
    Device d{.name = "Rack", .processId = "9", .manufacturerId = "m", .modelId = "x", .deviceType = "t", .switchVLAN = ""};
    d.rxChannels = {RxChannel(1, "audio", "In", "", "", "DYNAMIC")};
    d.txFlows = {TxFlow(3, "video", {1, 2})};
    Preset p;
    p.devices = {d};
    p.fileName = "rack.xml";
    p.fileModified = Instant{1};
    p.live = LiveSnapshot{};
    p.live->events.emplace_back(0, Instant{}, "INFO", "", "hello", LogEvent::Kind::info, "events");

    auto json = nlohmann::json::parse(Dump::json(p));
    EXPECT_EQ(json.size(), 4u);  // no file name, date or live snapshot
    const auto& dev = json["devices"][0];
    // The fixed count makes the test fail when a key is added or dropped, not just when a named
    // one changes.
    EXPECT_EQ(dev.size(), 25u);
    for (const char* left : {"process_id", "manufacturer_id", "model_id", "device_type"}) EXPECT_FALSE(dev.contains(left)) << left;
    EXPECT_TRUE(dev["switch_vlan"].is_string());
    EXPECT_TRUE(dev["redundancy"].is_null());
    EXPECT_TRUE(dev["preferred_master"].is_null());
    // An unsubscribed channel still has both subscription keys; no live status.
    EXPECT_EQ(dev["rx"][0], (nlohmann::json{{"channel", ""}, {"device", ""}, {"id", 1}, {"media", "audio"}, {"name", "In"}}));
    EXPECT_EQ(dev["txflows"][0]["slots"], (nlohmann::json{1, 2}));
    EXPECT_FALSE(dev["txflows"][0].contains("media"));
    EXPECT_EQ(dev["txflows"][0]["id"], 3);
    EXPECT_EQ(Dump::json(p), Dump::json(p));
}

TEST(Dump, TextThatIsNotUtf8GivesAnEmptyObject) {
    // One byte that cannot occur in UTF-8 empties the whole dump instead of dropping the one
    // device.
    EXPECT_EQ(Dump::json(withDevices({"bad \xFF"})), "{}");
}
