// libFuzzer target for the Dante preset reader: any bytes must give a Preset
// or a refusal with its sentence (PresetError for XML; the support-data
// readers it hands zips and device lists to have their own), never a crash,
// hang or runaway allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "preset/PresetParser.h"
#include "util/UserError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto preset = rigmere::PresetParser::parse(std::as_bytes(std::span(data, size)), "fuzz.xml", std::nullopt);
        // Touch the derived members so their paths run on odd values too.
        for (const auto& device : preset.devices) {
            (void)device.makerAndModel();
            if (auto primary = device.primary()) (void)primary->detail();
            for (const auto& flow : device.txFlows) (void)flow.kind();
            for (const auto& channel : device.rxChannels) (void)channel.sourceText();
            (void)std::hash<rigmere::Device>{}(device);
        }
    } catch (const rigmere::UserError&) {
    }
    return 0;
}
