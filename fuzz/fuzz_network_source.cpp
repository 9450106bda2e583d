// Feeds arbitrary bytes to the Portolan readers: the system file, the system
// report and the HTML report may only refuse with their UserError sentence.
// Whatever is read is matched to a small preset and every switch-link,
// load and drift query runs over it.
//
// The first byte picks the file name, so one corpus reaches all three
// readers: 0 a ".json" name, 1 an ".html" name, anything else a name
// without extension, whose kind is sniffed from the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "network/NetworkMatch.h"
#include "network/NetworkModel.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "util/UserError.h"

namespace {

// Three devices whose ids give MAC addresses the corpus uses, one of them
// redundant, patched to each other across switches.
constexpr const char* presetXml = R"(<?xml version="1.0"?>
<preset version="2.1.0"><name>Fuzz</name>
<device><name>Stage-Rack</name><default_name>SR-64</default_name>
 <instance_id><device_id>001DC1FFFE000010</device_id><process_id>0</process_id></instance_id>
 <redundancy value="true"/><samplerate>48000</samplerate><encoding>24</encoding><unicast_latency>1000</unicast_latency>
 <interface network="0"><ipv4_address mode="static" address="10.0.0.10" netmask="255.255.0.0"/></interface>
 <interface network="1"><ipv4_address mode="static" address="10.1.0.10" netmask="255.255.0.0"/></interface>
 <txchannel danteId="1" mediaType="audio"><label>Kick</label></txchannel>
 <txchannel danteId="2" mediaType="audio"><label>Snare</label></txchannel>
 <rxchannel danteId="1" mediaType="audio"><name>01</name><subscribed_channel>Mix L</subscribed_channel><subscribed_device>FOH</subscribed_device></rxchannel>
</device>
<device><name>FOH</name><default_name>foh-desk</default_name>
 <instance_id><device_id>001DC10000200000</device_id><process_id>0</process_id></instance_id>
 <samplerate>44100</samplerate><encoding>32</encoding><unicast_latency>500</unicast_latency>
 <txchannel danteId="1" mediaType="audio"><label>Mix L</label></txchannel>
 <rxchannel danteId="1" mediaType="audio"><name>In 1</name><subscribed_channel>Kick</subscribed_channel><subscribed_device>Stage-Rack</subscribed_device></rxchannel>
 <rxchannel danteId="2" mediaType="audio"><name>In 2</name><subscribed_channel>Snare</subscribed_channel><subscribed_device>Stage-Rack</subscribed_device></rxchannel>
</device>
<device><name>Amp 2</name>
 <instance_id><device_id>001DC1FFFE000030</device_id><process_id>0</process_id></instance_id>
 <rxchannel danteId="1" mediaType="audio"><name>Amp In 1</name><subscribed_channel>Mix L</subscribed_channel><subscribed_device>FOH</subscribed_device></rxchannel>
</device>
</preset>)";

const rigmere::PresetIndex& presetIndex() {
    static const auto index =
        std::make_unique<rigmere::PresetIndex>(rigmere::PresetParser::parse(std::string_view(presetXml), "fuzz.xml", std::nullopt));
    return *index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rigmere;
    if (size == 0) return 0;
    const char* names[] = {"system.json", "report.html", "system"};
    std::string fileName = names[data[0] < 2 ? data[0] : 2];
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::shared_ptr<const NetworkSource> source;
    try {
        source = NetworkSource::read(bytes, fileName);
    } catch (const UserError&) {
        return 0;
    }
    const PresetIndex& index = presetIndex();
    NetworkMatch match = NetworkSource::match(source, index.preset());
    for (const auto& device : index.preset().devices) {
        (void)match.primaryPort(index, device);
        (void)match.secondaryPort(index, device);
        (void)match.switchName(index, device);
    }
    (void)match.switchLoads(index);
    (void)match.interSwitch(index);
    (void)match.slowPorts(index);
    (void)match.sameSwitchPairs(index);
    (void)match.unreliableLiveLabels(index);
    (void)match.labelDrift(index);
    (void)match.settingsDrift(index);
    (void)match.summary();
    (void)source->uplinks();
    for (const auto& sw : source->switches) {
        (void)source->unresolvedUplinkPorts(sw.name);
        (void)source->otherMACs(sw.name, {});
    }
    return 0;
}
