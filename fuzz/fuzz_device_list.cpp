// libFuzzer target for the support-data device list: any bytes must give a
// Preset with a live snapshot, a JsonError or a SupportError, never a crash,
// hang or runaway allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "live/JsonInput.h"
#include "live/SupportParser.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Preset preset = SupportParser::parseDevices(std::as_bytes(std::span(data, size)), "devices.json", std::nullopt);
        if (!preset.live) __builtin_trap();
        // The views walk every device; run them on odd values too.
        const LiveSnapshot& live = *preset.live;
        (void)live.leaderName();
        (void)live.outOfSync();
        (void)live.linksDown();
        (void)live.slowLinks();
        (void)live.emptyLines();
        for (const LiveDevice& device : live.devices) {
            (void)device.clockLabel();
            (void)device.unresolved();
            for (const auto& interface : device.interfaces) (void)interface.linkText();
        }
        for (const Device& device : preset.devices) {
            for (size_t i = 1; i < device.txChannels.size(); ++i)
                if (device.txChannels[i - 1].id > device.txChannels[i].id) __builtin_trap();
        }
    } catch (const JsonInput::JsonError&) {
    } catch (const SupportError&) {
    }
    return 0;
}
