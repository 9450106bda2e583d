// The base station of a save: its wired and Dante audio ports, Dante lines,
// GPIO with the logic tied to it, network interfaces and logic events.
#include <algorithm>
#include <unordered_map>

#include "intercom/ArcadiaParse.h"
#include "intercom/IntercomText.h"
#include "util/Numbers.h"

namespace rigmere::arcadia {
namespace {

// Other kinds are passed over by readAudioPorts; GPI and GPO documents are taken by readGPIO.
bool isAudioPortKind(std::string_view type) {
    return type == "2W" || type == "4W" || type == "SA" || type == "PGM" || type == "Dante";
}

// Takes two steps, from the port's document id to its channel's id and from there to the channel's
// name. A port in no channel and a channel without a known name both give an empty string.
std::string channelOfPort(const Parse& parse, const std::string& portDocId) {
    auto membership = parse.portChannels.find(portDocId);
    if (membership == parse.portChannels.end()) return {};
    auto channel = parse.channelNames.find(membership->second);
    return channel == parse.channelNames.end() ? std::string() : channel->second;
}

void readAudioPorts(Parse& parse, const std::unordered_map<std::string, ArcadiaRecord>& interfaceDocs) {
    for (const auto& doc : parse.portDocs) {
        ArcadiaRecord body(doc.body);
        std::string kind = body.words("type");
        if (!isAudioPortKind(kind)) continue;
        ArcadiaRecord d = body.data();
        ArcadiaRecord s = body.settings();
        IntercomHardwarePort port;
        port.id = *doc.id;
        port.name = d.words("desc");
        port.label = d.words("label");
        // An empty label means there is nothing to show beyond the name: a port with "Stage" as
        // both description and label keeps only the name.
        if (port.label == port.name) port.label.clear();
        port.channel = channelOfPort(parse, *doc.id);
        port.mode = s.words("joinMode");
        port.inputGain = s.amount("inputGain");
        port.outputGain = s.amount("outputGain");
        // A two-wire port keeps its termination in its own settings, but power and line mode
        // belong to the interface that owns it. If that interface is not found, both stay at their
        // defaults.
        if (kind == "2W") {
            port.termination = s.flag("termination");
            auto owner = interfaceDocs.find(body.words("owner"));
            if (owner != interfaceDocs.end()) {
                ArcadiaRecord ownerSettings = owner->second.settings();
                port.power = ownerSettings.flag("power");
                port.lineMode = ownerSettings.words("mode");
            }
        }
        port.callSignal = s.flag("callSignal");
        port.pinout = s.words("pinout");
        port.serial = s.record("serial").words("state");
        // The vox settings are read for Dante ports only; on other kinds the fields keep their
        // defaults.
        if (kind == "Dante") {
            ArcadiaRecord vox = s.record("vox");
            port.vox = vox.words("state");
            port.voxThreshold = vox.amount("threshold");
            port.voxDelay = vox.amount("delay");
        }
        // Moved last, because the tests above still need `kind`.
        port.kind = std::move(kind);
        parse.system.hardwarePorts.push_back(std::move(port));
    }
}

void readDanteLines(Parse& parse, const std::vector<SavedRecords::Doc>& interfaces) {
    for (const auto& doc : interfaces) {
        ArcadiaRecord body(doc.body);
        if (body.words("type") != "Dante") continue;
        std::vector<std::string> lines;
        ArcadiaRecord s = body.settings();
        if (s.json())
            for (const auto& member : s.json()->members())
                if (member.value.boolean()) lines.emplace_back(member.key());
        // Line names are the keys of the settings object, so sorting makes the result independent
        // of their order in the save. The order is by character: "10" comes before "2".
        std::sort(lines.begin(), lines.end());
        parse.system.danteLines = std::move(lines);
    }
}

// An event with both an action and a resource reads as a phrase, such as "Mute on" and the
// resource's name, or its raw path when no name is known. An event of another shape is written out
// as compact JSON, so that it still appears in the list.
std::string tiedTo(const Parse& parse, const ArcadiaRecord& event) {
    std::string action = event.words("action");
    std::string res = event.words("res");
    if (!action.empty() && !res.empty())
        return intercomText::capitalized(action) + " on " + parse.named(res).value_or(res);
    return ArcadiaJson::compact(*event.json(), false, true, "id");
}

void readGPIO(Parse& parse) {
    for (const auto& doc : parse.store.kind("3.07.")) {
        ArcadiaRecord body(doc.body);
        std::string type = body.words("type");
        if (type != "GPI" && type != "GPO") continue;
        ArcadiaRecord data = body.data();
        ArcadiaRecord s = body.settings();
        IntercomGPIO gpio;
        gpio.id = *doc.id;
        gpio.output = type == "GPO";
        // An id at the very top of the integer range has no successor; it
        // reads as absent, like an id beyond the range.
        auto id = data.number("id");
        // Ids are saved from zero and shown from one: id 0 becomes 1 and id 4 becomes 5. A missing
        // id also reads as 1.
        gpio.number = id && *id != INT64_MAX ? *id + 1 : 1;
        gpio.label = data.words("label");
        // A label that only repeats the kind and number says nothing new. For an input with id 2
        // the number is 3, so "GPI3" is cleared while "Door" stays. The number must be set before
        // this test.
        if (gpio.label == type + std::to_string(gpio.number)) gpio.label.clear();
        for (const auto& event : s.records("events")) gpio.does.push_back(tiedTo(parse, event));
        // Only outputs have this delay read; on an input the field stays at its default.
        if (gpio.output) gpio.offDelay = s.number("offDelays");
        parse.system.gpio.push_back(std::move(gpio));
    }
    // Inputs come before outputs, each group by number: GPO 1, GPI 2, GPI 1 becomes GPI 1, GPI 2,
    // GPO 1. Equal numbers keep the order of the save.
    std::stable_sort(parse.system.gpio.begin(), parse.system.gpio.end(), [](const auto& a, const auto& b) {
        if (a.output != b.output) return !a.output;
        return a.number < b.number;
    });
}

void readNetworkPorts(Parse& parse) {
    for (const ArcadiaRecord& doc : parse.systemDocs) {
        for (const ArcadiaRecord& r : doc.settings().records("network")) {
            IntercomNetworkPort port;
            port.interface = r.words("interface");
            if (port.interface.empty()) continue;
            auto connector = r.number("rearConnector");
            // The value 255 leaves the connector unset. A missing number compares unequal to 255
            // and is copied as absent, so both cases end alike.
            if (connector != 255) port.connector = connector;
            port.mode = r.words("mode");
            port.address = r.words("staticIP");
            port.mask = r.words("netmask");
            port.gateway = r.words("gateway");
            // Empty addresses are skipped, so the list has no gaps: with only "dns2" set it holds
            // one entry.
            for (const char* key : {"dns1", "dns2"})
                if (std::string dns = r.words(key); !dns.empty()) port.dns.push_back(std::move(dns));
            port.sharesAdmin = r.truth("useAdmin");
            parse.system.networkPorts.push_back(std::move(port));
        }
    }
}

void readEvents(Parse& parse) {
    for (const ArcadiaRecord& doc : parse.systemDocs) {
        for (const ArcadiaRecord& e : doc.settings().records("events")) {
            IntercomEvent event;
            std::string source = e.words("sourceRes");
            // The raw path stands as the role until every lookup below succeeds, so an unknown
            // role is still shown by its path.
            event.role = source;
            // Only the third and fourth pieces name the role set here.
            auto pieces = pathPieces(source);
            // A path with the pieces a, b, rolesets and 7 looks up role 7. Another number of
            // pieces, a fourth piece that is not a number or a role without a label leaves the
            // path in place.
            if (pieces.size() == 4 && pieces[2] == "rolesets") {
                if (auto n = numbers::parseInt(pieces[3])) {
                    auto label = parse.roleLabels.find(*n);
                    if (label != parse.roleLabels.end()) event.role = label->second;
                }
            }
            std::string dest = e.words("destinationRes");
            // The channel is looked up by the port's id, so it can be found even when the port has
            // no known name and is shown by its path. A destination that is not a port keeps its
            // path and gets no channel.
            if (auto id = parse.portId(dest)) {
                auto name = parse.portNames.find(*id);
                event.port = name != parse.portNames.end() ? name->second : dest;
                event.channel = channelOfPort(parse, *id);
            } else {
                event.port = dest;
            }
            event.action = e.record("action").words("type");
            parse.system.events.push_back(std::move(event));
        }
    }
}

}  // namespace

// The port, channel and role tables and the system documents in `parse` must be filled before this
// call, because the readers look names up in them and do not report a miss.
void readBaseStation(Parse& parse) {
    auto interfaces = parse.store.kind("2.05.");
    std::unordered_map<std::string, ArcadiaRecord> interfaceDocs;
    // Indexed by document id so that a two-wire port can find its owner. If an id occurs twice,
    // the first document is kept.
    for (const auto& doc : interfaces) interfaceDocs.emplace(*doc.id, ArcadiaRecord(doc.body));
    readAudioPorts(parse, interfaceDocs);
    readDanteLines(parse, interfaces);
    readGPIO(parse);
    readNetworkPorts(parse);
    readEvents(parse);
}

}  // namespace rigmere::arcadia
