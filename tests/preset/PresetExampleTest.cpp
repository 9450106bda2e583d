/*
 * Compares the example preset on disk, byte for byte, with a fresh run of the generator. It then
 * parses the same bytes and checks the rig's shape, so both the text and the parser's reading of
 * it are pinned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "../fixtures/preset/PresetGenerator.h"
#include "preset/PresetParser.h"

using namespace rigmere;

namespace {
// Binary mode keeps line endings as stored. A file that cannot be opened gives an empty string,
// which the caller must check for.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

// The shipped example is the generator's 36-device rig; regenerate it with
// `make_preset 36 examples/festival-stage.xml` when the generator changes.
TEST(PresetExample, ShippedExampleIsTheGeneratedRig) {
    const std::string shipped = slurp(std::string(RIGMERE_FIXTURES) + "/../../examples/festival-stage.xml");
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(shipped == presetfixture::makePreset({}));

    auto preset = PresetParser::parse(shipped, "festival-stage.xml", std::nullopt);
    EXPECT_EQ(preset.name, "Festival Main Stage");
    EXPECT_EQ(preset.version, "2.1.0");
    ASSERT_EQ(preset.devices.size(), 36u);
    std::unordered_set<std::string> names;
    // The second counter goes up per receive channel, so a single device can add up to 64.
    int preferred = 0, unresolvedDevices = 0;
    for (const auto& device : preset.devices) {
        names.insert(device.name);
        EXPECT_EQ(device.txChannels.size(), 64u) << device.name;
        EXPECT_EQ(device.rxChannels.size(), 64u) << device.name;
        EXPECT_TRUE(device.primary()) << device.name;
        if (device.isPreferredLeader()) ++preferred;
        for (const auto& rx : device.rxChannels)
            if (rx.subscribedDevice == "Old-Stage-Box") ++unresolvedDevices;
    }
    EXPECT_EQ(names.size(), 36u);
    EXPECT_EQ(preferred, 1);
    EXPECT_GT(unresolvedDevices, 0);
    EXPECT_EQ(preset.devices[0].txChannel("Main L")->id, 1);
    // XML text cannot hold a bare ampersand, so finding this label shows that the parser decoded
    // it.
    EXPECT_TRUE(preset.devices[4].txChannel("Talk & Cue"));
}
