// libFuzzer target for the Dante preset reader: any bytes must give a Preset
// or a refusal with its sentence (PresetError for XML; the support-data
// readers it hands zips and device lists to have their own), never a crash,
// hang or runaway allocation. XML read a few bytes at a time, as large files
// are from the disk, must come out as the same preset or the same sentence.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "preset/PresetParser.h"
#include "util/UserError.h"

namespace {

// The preset the bytes pulled in pieces of `step` read to, or its sentence.
std::optional<rigmere::Preset> pulled(std::string_view bytes, size_t step, std::string& sentence) {
    size_t served = 0;
    auto pull = [&](char* into, size_t capacity) {
        size_t n = std::min({step, capacity, bytes.size() - served});
        std::memcpy(into, bytes.data() + served, n);
        served += n;
        return n;
    };
    try {
        return rigmere::PresetParser::parseXml(pull, "fuzz.xml", std::nullopt);
    } catch (const rigmere::UserError& error) {
        sentence = error.what();
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string pulledSentence;
    std::optional<rigmere::Preset> pulledPreset;
    const bool xml = rigmere::PresetParser::startsAsXml(bytes);
    if (xml) pulledPreset = pulled(bytes, size == 0 ? 1 : 1 + data[0] % 13, pulledSentence);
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
        if (xml && (!pulledPreset || pulledPreset->devices != preset.devices || pulledPreset->name != preset.name))
            std::abort();
    } catch (const rigmere::UserError& error) {
        if (xml && (pulledPreset || pulledSentence != error.what())) std::abort();
    }
    return 0;
}
