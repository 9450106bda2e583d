// Comparisons of saves that hold two devices of one name (or one id): each
// device meets its own older counterpart, so a file compared with itself
// shows nothing and the second device's own changes show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/live/SameNamedDevices.h"
#include "live/SupportParser.h"
#include "preset/PresetDiff.h"
#include "preset/PresetXmlReader.h"

namespace rigmere {
namespace {

using Rows = std::vector<std::string>;

Rows rows(const PresetDiff& diff) {
    Rows out;
    for (const Change& c : diff.changes)
        out.push_back(std::string(rawValue(c.category)) + "|" + std::string(rawValue(c.kind)) + "|" + c.device + "|" +
                      c.channel + "|" + c.field + "|" + c.before + "|" + c.after);
    return out;
}

Preset supportExport() {
    const std::string json = samenamed::supportDevices();
    return SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())), "devices.json",
                                       std::nullopt);
}

TEST(SameNamedComparison, EachDeviceMeetsItsOwnCounterpart) {
    const Preset racks = PresetXmlReader::read(samenamed::twinRacksWithIdsXml());
    const Preset racksChanged = PresetXmlReader::read(samenamed::twinRacksWithIdsXml("2000", "Line 3x"));
    const Preset racksNoIds = PresetXmlReader::read(samenamed::presetXml());
    const Preset amps = supportExport();
    // The first "Amp 10" alone, and the two with the second first.
    Preset firstAmp = amps;
    firstAmp.devices.pop_back();
    Preset ampsSwapped = amps;
    std::swap(ampsSwapped.devices[0], ampsSwapped.devices[2]);

    struct Case {
        const char* what;
        const Preset& older;
        const Preset& newer;
        Rows expected;
    } cases[] = {
        {"a preset with ids, with itself", racks, racks, {}},
        {"a preset without ids, with itself", racksNoIds, racksNoIds, {}},
        {"a support export, with itself", amps, amps, {}},
        {"the second rack's own changes",
         racks,
         racksChanged,
         {"Transmit label|Changed|Stage-Rack-A|Tx 3|Transmit label|Line 3|Line 3x",
          "Setting|Changed|Stage-Rack-A||Latency|1 ms|2 ms"}},
        {"the second of a name gone", amps, firstAmp, {"Device|Removed|Amp 10||Device|Kestrel D 80:4L \u00B7 0 tx / 2 rx \u00B7 2 subscribed|"}},
        {"the second of a name new", firstAmp, amps, {"Device|Added|Amp 10||Device||Kestrel D 80:4L \u00B7 0 tx / 2 rx \u00B7 2 subscribed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PresetDiff diff = PresetDiff::compare(c.older, c.newer);
        EXPECT_EQ(rows(diff), c.expected);
        EXPECT_EQ(diff.summary.total(), static_cast<int64_t>(c.expected.size()));
    }

    // Paired by id, two devices of one name that changed places are each
    // still compared with themselves.
    EXPECT_EQ(rows(PresetDiff::compare(amps, ampsSwapped)), Rows{});
}

}  // namespace
}  // namespace rigmere
