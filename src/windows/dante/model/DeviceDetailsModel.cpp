/*
 * Words one device as sections of labelled rows, drawn from the preset's own record, the attached
 * network system and the live snapshot. The function sections calls one builder per section and
 * appends the results in a fixed order; the builders share no state and read only the index and
 * the records handed to them. A single value goes through given, which puts a dash for an empty
 * one, while a value put together from several pieces goes through worded. Some rows appear only
 * when they have something to tell, so neither row counts nor row positions are fixed.
 */
#include "windows/dante/model/DeviceDetailsModel.h"

#include <algorithm>

#include "live/LiveFmt.h"
#include "preset/Fmt.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere::DeviceDetailsModel {

namespace {

using Fmt::dash;
using Fmt::yesNo;

// Passes the parts on as they are; a caller whose parts hold free text from the file has to
// isolate them first, or use joinedIsolated.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// The file's texts listed in one value, each kept to itself so that one
// holding a direction override cannot reorder the others.
std::string joinedIsolated(const std::vector<std::string>& parts, std::string_view separator) {
    // Empty parts drop out along with their separator: "A", "" and "B" joined by a space give "A
    // B", and "" with "B" gives "B" without a leading space.
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += text::isolated(part);
    }
    return out;
}

// The dash is chosen before isolating, while the value can still be tested for being empty.
std::string isolatedOrDash(std::string_view value) { return text::isolated(dash(value)); }

// One value as the file or another system gives it (a name, an address, a
// setting passed through as written), through the name step; "—" for none.
ShownText given(std::string_view value) { return ShownText::name(dash(value)); }

// A value worded here whose texts from the file took their step as they
// were added (each part isolated).
ShownText worded(const std::string& value) { return ShownText::worded(value); }

// The name is the one row here that goes straight to the name step, so an empty name does not
// become a dash. The model version prefers the file's worded form, falls back to the plain one,
// and shows a dash when both are empty.
Section identity(const Device& d) {
    return {"Identity",
            {{"Name", ShownText::name(d.name)},
             {"Friendly name", given(d.friendlyName)},
             {"Default name", given(d.defaultName)},
             {"Device id", given(d.deviceId)},
             {"Manufacturer", given(d.manufacturerName)},
             {"Model", given(d.modelName)},
             {"Model version", given(d.modelVersionString.empty() ? d.modelVersion : d.modelVersionString)},
             {"Device type", given(d.deviceTypeString)}},
            {}};
}

// The channel rows count the channels the record holds, patched or not. An absent clock pull-up is
// turned into an empty text first, so that it ends as the same dash as an empty one.
Section audio(const Device& d) {
    return {"Audio",
            {{"Sample rate", given(Fmt::sampleRate(d.sampleRate))},
             {"Encoding", given(Fmt::encoding(d.encoding))},
             {"Latency", given(Fmt::latency(d.unicastLatency))},
             {"Transmit channels", ShownText::number(static_cast<long long>(d.txChannels.size()))},
             {"Receive channels", ShownText::number(static_cast<long long>(d.rxChannels.size()))},
             {"Clock pull-up", given(d.clockPullup.value_or(""))},
             {"External word clock", given(yesNo(d.externalWordClock))}},
            {}};
}

Section network(const Device& d) {
    Section s{"Network", {}, {}};
    // One row for each interface plus the four fixed rows below: a device with two interfaces gets
    // six. Adding a fixed row means raising the 4, though a smaller figure would cost only a
    // reallocation.
    s.rows.reserve(d.interfaces.size() + 4);
    for (const IPv4Config& config : d.interfaces) s.rows.push_back({ShownText::worded(config.roleName()), given(config.detail())});
    s.rows.push_back({"Redundancy", given(yesNo(d.redundancy))});
    s.rows.push_back({"Switch VLAN", given(d.switchVLAN.value_or(""))});
    s.rows.push_back({"AES67 mode", given(d.rtp.interopMode)});
    s.rows.push_back({"AES67 multicast prefix", given(d.rtp.aes67MulticastPrefix)});
    return s;
}

// The preferred flag is held in two places of the record, and both are shown as rows of their own,
// so a file in which they differ can be seen to do so.
Section clock(const Device& d) {
    return {"Clock",
            {{"Preferred leader", given(yesNo(d.preferredMaster))},
             {"Clock priority: preferred", given(yesNo(d.clockPriority.preferred))},
             {"Follower only", given(yesNo(d.clockPriority.followerOnly))},
             {"Subdomain", given(d.clock.subdomain)},
             {"PTP v1", given(yesNo(d.clock.v1Enabled))},
             {"PTP v2", given(yesNo(d.clock.v2Enabled))},
             {"v1 unicast delay requests", given(yesNo(d.clock.v1UnicastDelayRequests))},
             {"v2 unicast delay requests", given(yesNo(d.clock.v2UnicastDelayRequests))},
             {"PTP v2 domain", given(d.clock.v2DomainNumber)}},
            {}};
}

// "48 kHz · PCM 24 · 1 ms · 16 channels", each part only when above 0.
std::string liveSummary(const NetworkInfo& info) {
    // Zero and negative figures count as not reported. With only 24 bits and 16 channels known,
    // the result is "PCM 24 · 16 channels"; with nothing above zero there are no parts at all,
    // which is why placement tests the figures before it adds the row.
    std::vector<std::string> parts;
    if (info.liveSampleRate > 0) parts.push_back(Fmt::sampleRate(std::to_string(info.liveSampleRate)));
    if (info.liveBits > 0) parts.push_back("PCM " + std::to_string(info.liveBits));
    if (info.liveLatencyUs > 0) parts.push_back(Fmt::latency(std::to_string(info.liveLatencyUs)));
    if (info.liveChannels > 0) parts.push_back(std::to_string(info.liveChannels) + " channels");
    return joined(parts, " \u00B7 ");
}

// There are two ways to end without rows: no network system attached, or a system that does not
// place this device. Both set a placeholder, but only the second can name the system in its
// header.
Section placement(const PresetIndex& index, const Device& d) {
    if (!index.network()) return {"Network", {}, noSystem};
    const NetworkMatch& match = *index.network();
    // The match may come without a source; the header then ends in an empty name instead of
    // following a null pointer.
    const std::string systemName = match.source ? match.source->systemName : std::string();
    Section s{"Network \u00B7 Portolan system " + ShownText::name(systemName), {}, {}};
    const auto info = match.info(index, d);
    if (!info) {
        s.placeholder = notPlaced;
        return s;
    }
    // Without a port the located note takes the switch's place, and when that is empty too the row
    // shows a dash.
    const auto port = info->port();
    // A port's own switch is a name; a note where none is placed is ours.
    s.rows.push_back({"Switch", port ? given(port->switchName) : given(info->locatedNote)});
    std::vector<std::string> ports;
    ports.reserve(info->ports.size());
    for (const PortInfo& p : info->ports) ports.push_back(p.text());
    s.rows.push_back({"Ports", worded(dash(joined(ports, "; ")))});
    // The bit depth alone does not make the row.
    if (info->liveSampleRate > 0 || info->liveLatencyUs > 0 || info->liveChannels > 0)
        s.rows.push_back({"Live on the network", worded(liveSummary(*info))});
    // Both texts are trimmed before joining, so a maker of blanks alone counts as empty and leaves
    // the model without a leading space.
    if (!info->maker.empty() || !info->model.empty())
        s.rows.push_back({"Harvested as", worded(joinedIsolated({std::string(text::trimWhitespace(info->maker)),
                                                                 std::string(text::trimWhitespace(info->model))},
                                                                " "))});
    s.rows.push_back({"Live address", given(info->ip)});
    s.rows.push_back({"Hostname", given(info->hostname)});
    s.rows.push_back({"Vendor", given(info->vendor)});
    s.rows.push_back({"Portolan group", given(info->group)});
    s.rows.push_back({"Firmware", given(info->danteVersion)});
    s.rows.push_back({"First seen", worded(Fmt::date(info->firstSeen))});
    s.rows.push_back({"Last seen", worded(Fmt::date(info->lastSeen))});
    // Only the live label is isolated, as the number and the "Tx" are worded here. Two drifting
    // channels read "Tx 3: Kick · Tx 7: Snare"; with none the row is left out.
    std::vector<std::string> drifts;
    for (const auto& drift : match.labelDrift(index, d))
        drifts.push_back("Tx " + std::to_string(drift.number) + ": " + text::isolated(drift.live));
    if (!drifts.empty()) s.rows.push_back({"Live labels differ", worded(joined(drifts, " \u00B7 "))});
    return s;
}

// Preferred and follower only are tested separately, so a device reporting both shows both.
std::string clockText(const LiveDevice& live) {
    std::string out = live.clockLabel() + " \u00B7 source " + text::isolated(text::lower(live.clock.source));
    if (live.clock.preferred) out += " \u00B7 preferred";
    if (live.clock.followerOnly) out += " \u00B7 follower only";
    return out;
}

// An empty leader id ends the text at once, so the snapshot's leader name is added only after an
// address and does not stand alone.
std::string followsText(const PresetIndex& index, const LiveClock& clock) {
    if (clock.leaderUuid.empty()) return std::string(Fmt::missing);
    std::string out = LiveFmt::mac(clock.leaderUuid);
    // The snapshot's one leader, not a lookup of this device's own id.
    if (index.live()) {
        const std::string leader = index.live()->leaderName();
        if (!leader.empty()) out += " \u00B7 " + text::isolated(leader);
    }
    return out;
}

// A port of version 2 in state "PASSIVE" that is disabled reads "v2 passive (off)"; ports keep the
// order of the record.
std::string portsText(const LiveClock& clock) {
    std::vector<std::string> ports;
    ports.reserve(clock.ports.size());
    for (const LivePTPPort& p : clock.ports)
        ports.push_back("v" + std::to_string(p.version) + " " + text::lower(p.state) + (p.disabled ? " (off)" : ""));
    return joined(ports, ", ");
}

// Once one count is above zero both are written, so 0 sent and 5 received errors read "errors tx 0
// rx 5".
std::string interfaceText(const LiveInterface& i) {
    std::string out = i.linkText() + " \u00B7 " + text::isolated(i.mac);
    // Either count alone decides: adding two hostile 64-bit counts could overflow.
    if (i.txErrors > 0 || i.rxErrors > 0)
        out += " \u00B7 errors tx " + std::to_string(i.txErrors) + " rx " + std::to_string(i.rxErrors);
    return out;
}

// The maximum alone decides whether there is a range; a minimum of 0 below a positive maximum is
// still shown. The figures are turned into text because Fmt::latency is given text everywhere in
// this code.
std::string latencyRange(const LiveDevice& live) {
    if (live.latencyMax <= 0) return std::string(Fmt::missing);
    return Fmt::latency(std::to_string(live.latencyMin)) + " \u2013 " + Fmt::latency(std::to_string(live.latencyMax)) +
           ", default " + Fmt::latency(std::to_string(live.latencyDefault));
}

Section liveSection(const PresetIndex& index, const LiveDevice& live) {
    Section s{"Live at capture \u00B7 Dante Controller", {}, {}};
    // Eight rows are fixed and two depend on the record (transmit disabled, unresolved
    // subscriptions), which makes the 10; each interface adds one link row.
    s.rows.reserve(live.interfaces.size() + 10);
    s.rows.push_back({"Clock", worded(clockText(live))});
    s.rows.push_back({"Follows", worded(followsText(index, live.clock))});
    s.rows.push_back({"Drift", worded(std::to_string(live.clock.drift) + " of " + std::to_string(live.clock.maxDrift))});
    s.rows.push_back({"PTP ports", worded(portsText(live.clock))});
    for (const LiveInterface& i : live.interfaces) s.rows.push_back({ShownText::worded(i.roleName()) + " link", worded(interfaceText(i))});
    // Four transmit flows, two of them multicast, and six receive flows with limits of 32 read "4
    // tx (2 multicast) of 32 · 6 rx of 32".
    s.rows.push_back({"Flows", worded(std::to_string(live.txFlows) + " tx (" + std::to_string(live.txMulticastFlows) +
                                      " multicast) of " + std::to_string(live.maxTxFlows) + " \u00B7 " +
                                      std::to_string(live.rxFlows) + " rx of " + std::to_string(live.maxRxFlows))});
    // Each version is isolated by itself, so a missing one leaves a dash in its place and the
    // other three keep their positions.
    s.rows.push_back({"Versions", worded("Dante " + isolatedOrDash(live.danteVersion) + " \u00B7 product " +
                                         isolatedOrDash(live.productFirmware) + " \u00B7 " +
                                         isolatedOrDash(live.platform) + " \u00B7 API " + isolatedOrDash(live.apiVersion))});
    s.rows.push_back({"Latency range", worded(latencyRange(live))});
    // The adhoc flag is used in reverse: "managed" appears when it is off. The additions are
    // independent, so "unlocked · enrolled in a domain · managed" is possible.
    std::string lock = live.locked ? "locked" : "unlocked";
    if (live.enrolled) lock += " \u00B7 enrolled in a domain";
    if (!live.adhoc) lock += " \u00B7 managed";
    s.rows.push_back({"Lock", worded(lock)});
    if (!live.txDisabled.empty()) {
        // A set of numbers: already ascending.
        std::vector<std::string> numbers;
        for (int64_t n : live.txDisabled) numbers.push_back(std::to_string(n));
        s.rows.push_back({"Transmit disabled", worded(joined(numbers, ", "))});
    }
    if (const int64_t unresolved = live.unresolved(); unresolved >= 1)
        s.rows.push_back({"Unresolved subscriptions", ShownText::number(unresolved)});
    return s;
}

}  // namespace

// Without a live record there are six sections and with one there are seven, the live one standing
// before the last. The captured groups are therefore at position 5 or 6, and a caller should not
// look them up by a fixed index.
std::vector<Section> sections(const PresetIndex& index, const Device& device) {
    std::vector<Section> out;
    out.reserve(7);
    out.push_back(identity(device));
    out.push_back(audio(device));
    out.push_back(network(device));
    out.push_back(clock(device));
    out.push_back(placement(index, device));
    if (const LiveDevice* live = index.liveDevice(device)) out.push_back(liveSection(index, *live));
    std::vector<ShownText> captured;
    // Empty group names are skipped, as they would leave a bare comma in the joined list.
    for (const std::string& group : device.captured)
        if (!group.empty()) captured.push_back(ShownText::name(group));
    // The groups form one running text, so they fill the placeholder and the rows stay empty.
    out.push_back({index.isSnapshot() ? ShownText("Held in this snapshot") : ShownText("Captured in this preset"), {},
                   device.captured.empty() ? ShownText::worded(Fmt::missing) : ShownText::joined(captured, ", ")});
    return out;
}

}  // namespace rigmere::DeviceDetailsModel
