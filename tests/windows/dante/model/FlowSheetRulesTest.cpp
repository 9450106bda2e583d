#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/FlowSheetRules.h"

using namespace rigmere;
using patchrig::Feed;

TEST(FlowSheetRules, TheSheetHoldsTheDiagramAsOnePieceWithItsPad) {
    // The longer side has n rows and no captions: 1006 by 61 + 20 n. Here n
    // receive channels that carry nothing, shown as one run of unused rows.
    for (int n : {1, 3, 7}) {
        Preset preset = patchrig::preset({"Amp"}, {});
        preset.devices[0].txChannels.clear();
        for (int i = 1; i <= n; ++i) preset.devices[0].rxChannels.emplace_back(i, "audio", "Spare");
        PresetIndex index(std::move(preset));
        FlowLayout layout(*index.device("Amp"), index, true);
        const MapSize size = FlowSheetRules::sheetSize(layout, FlowMetrics::screen);
        EXPECT_DOUBLE_EQ(size.width, 1006) << n;
        EXPECT_DOUBLE_EQ(size.height, 61 + 20 * n) << n;
    }
}

TEST(FlowSheetRules, DoubleClickOpensARowsFarDeviceInThePresetElseTheBoxUnderIt) {
    FlowLink present;
    present.otherDevice = "Desk";
    FlowLink absent = present;
    absent.otherDevice = "Ghost";
    absent.otherInFile = false;
    FlowLink unused;
    unused.unused = true;
    FlowLink second = present;
    second.otherDevice = "Amp 10";
    second.otherOrdinal = 1;
    const FlowDevice amp{"Amp", 0}, secondAmp{"Amp", 1};
    EXPECT_EQ(FlowSheetRules::opens(&present, std::nullopt), (FlowDevice{"Desk", 0}));
    EXPECT_EQ(FlowSheetRules::opens(&present, amp), (FlowDevice{"Desk", 0}));
    EXPECT_EQ(FlowSheetRules::opens(&second, amp), (FlowDevice{"Amp 10", 1})) << "a row names its own device";
    EXPECT_EQ(FlowSheetRules::opens(&absent, std::nullopt), std::nullopt);
    EXPECT_EQ(FlowSheetRules::opens(&absent, secondAmp), secondAmp);
    EXPECT_EQ(FlowSheetRules::opens(&unused, std::nullopt), std::nullopt);
    EXPECT_EQ(FlowSheetRules::opens(nullptr, amp), amp);
    EXPECT_EQ(FlowSheetRules::opens(nullptr, std::nullopt), std::nullopt);
}

TEST(FlowSheetRules, TheNoticeNamesTheDevice) {
    const std::string point = " neither subscribes to anything nor feeds anything in this save.";
    const std::string amp = "Amp\a\u202E01 pmA";
    const struct {
        const char* what;
        std::vector<std::string> names;  // the first is named; a second of its name is its twin
        std::string shown;
    } cases[] = {
        {"a plain name", {"Spare <1>"}, "Spare <1>"},
        // A name of thousands of characters is quoted short, so the sentence's point shows.
        {"a name of thousands of characters", {std::string(30'000, 'N')}, std::string(200, 'N') + "\u2026"},
        // Its controls show, and its override turns the name alone, as everywhere else it is shown.
        {"a bell and an override", {amp}, "\u2068Amp\uFFFD\u202E01 pmA\u2069"},
        // One of two of a name says which.
        {"one of two of a name and model", {amp, amp}, "\u2068Amp\uFFFD\u202E01 pmA\u2069 \u00B7 IO-8 \u00B7 1 of 2"},
    };
    for (const auto& c : cases) {
        Preset preset = patchrig::preset({c.names.front()}, {});
        if (c.names.size() > 1) preset.devices.push_back(preset.devices.front());
        const PresetIndex index(std::move(preset));
        EXPECT_EQ(FlowSheetRules::nothingPatchedText(index, *index.device(c.names.front())).text(), c.shown + point)
            << c.what;
    }
}
