/*
 * Builds each list as one CSV text, from a PresetIndex or, for compare, from a PresetDiff.
 * patchList and sources hand each row to a DocumentWriter as it is made, while the others gather
 * their rows and pass them to document. Cells are matched to headings by position alone, so header
 * and row must change together. The columns about the network depend on index.network() in both
 * places, and list picks the function for a kind.
 */
#include "preset/PresetCsv.h"

#include "preset/Fmt.h"
#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "util/Time.h"
#include "util/WorkProgress.h"

namespace rigmere {

// The lists gather their rows before writing them; an export that makes one
// checks its stop between devices (and events, and changes) so that a cancel
// is heard at once, as it is at each row written.

std::string_view rawValue(CSVKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a kind added without a name. The empty text below is reached only by a value outside the
    // enum.
    switch (kind) {
        case CSVKind::patch: return "patch";
        case CSVKind::sources: return "sources";
        case CSVKind::devices: return "devices";
        case CSVKind::channels: return "channels";
        case CSVKind::events: return "events";
        case CSVKind::compare: return "compare";
    }
    return "";
}

// Searches through rawValue instead of keeping a second table, so reading and writing a name can't
// drift apart. A kind left out of allCSVKinds would never be found.
std::optional<CSVKind> csvKindFromRawValue(std::string_view raw) {
    for (CSVKind kind : allCSVKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string_view title(CSVKind kind) {
    switch (kind) {
        case CSVKind::patch: return "Patch list";
        case CSVKind::sources: return "Sources";
        case CSVKind::devices: return "Devices";
        case CSVKind::channels: return "Channels";
        case CSVKind::events: return "Events";
        case CSVKind::compare: return "Patch changes";
    }
    return "";
}

namespace CSV {

namespace {

using Row = std::vector<std::string>;
using Header = std::vector<std::string>;

// Takes base by value and extends that copy. Rows have to add their network cells under this same
// condition, or headings and cells no longer line up.
Header withNetwork(Header base, const PresetIndex& index, const Header& networkColumns) {
    if (index.network()) base.insert(base.end(), networkColumns.begin(), networkColumns.end());
    return base;
}

// A subscription may name a transmitter the file doesn't hold; its cell is then empty and the row
// is kept.
std::string makerAndModel(const PresetIndex& index, std::string_view name) {
    const Device* d = index.device(name);
    return d ? d->makerAndModel() : std::string();
}

// "Switch" and "Port" cells of one device's main port; empty when unplaced
// or when the file holds no such device.
void appendPlacement(Row& row, const PresetIndex& index, const Device* device) {
    // Dereferenced without a test, so callers must have checked index.network() first.
    const NetworkMatch& network = *index.network();
    auto port = device ? network.port(index, *device) : std::nullopt;
    // Both cells are added even when there is no port, so whatever follows in the row stays under
    // its heading.
    row.push_back(port ? port->switchName : std::string());
    row.push_back(port ? port->shortText() : std::string());
}

void appendInterface(Row& row, const std::optional<IPv4Config>& config) {
    if (!config) {
        // Four empty cells stand for the missing interface, as many as the branch below adds. With
        // fewer, a device without a secondary interface would have its channel counts slide under
        // the address headings.
        row.insert(row.end(), 4, std::string());
        return;
    }
    row.push_back(config->address);
    row.push_back(config->mode);
    row.push_back(config->netmask);
    row.push_back(config->gateway);
}

}  // namespace

// Gives one row per subscription in the order of the index. The receiver comes from the
// subscription itself, while the transmitter is only a name and has to be looked up, so its
// details may be empty.
std::string patchList(const PresetIndex& index) {
    Header header = withNetwork({"Receiver", "Rx #", "Rx channel", "Transmitter", "Tx channel", "Status", "Receiver make/model",
                                 "Transmitter make/model"},
                                index, {"Receiver switch", "Receiver port", "Transmitter switch", "Transmitter port"});
    DocumentWriter writer(header);
    for (const Subscription& s : index.subscriptions()) {
        Row row{s.rxDevice, std::to_string(s.rxChannelId), s.rxName, s.txDevice, s.txChannel, s.statusLabel(),
                index.receiver(s).makerAndModel(), makerAndModel(index, s.txDevice)};
        if (index.network()) {
            // Receiver first, then transmitter, as the added headings have it; sources adds them
            // the other way round.
            appendPlacement(row, index, &index.receiver(s));
            appendPlacement(row, index, index.device(s.txDevice));
        }
        writer.row(row);
    }
    // take is called on the moved writer, which is finished with after this.
    return std::move(writer).take();
}

// The patch list seen from the sending side: one row for each feed of each transmit channel. A
// channel that feeds three receivers gives three rows, and one that feeds nobody gives none.
std::string sources(const PresetIndex& index) {
    Header header = withNetwork({"Transmitter", "Tx #", "Tx channel", "Receiver", "Rx #", "Rx channel", "Transmitter make/model",
                                 "Receiver make/model"},
                                index, {"Transmitter switch", "Transmitter port", "Receiver switch", "Receiver port"});
    DocumentWriter writer(header);
    for (const Device& d : index.devices()) {
        // A device without feeds writes no row, so without this check a long run of such devices
        // would not hear a cancel.
        WorkProgress::checkCurrent();
        // The same for all rows of the device, so it is worked out once outside the inner loops.
        std::string txMakerAndModel = d.makerAndModel();
        for (const TxChannel& tx : d.txChannels) {
            for (const Subscription& s : index.feeds(d, tx.label)) {
                Row row{d.name, std::to_string(tx.id), tx.label, s.rxDevice, std::to_string(s.rxChannelId), s.rxName,
                        txMakerAndModel, index.receiver(s).makerAndModel()};
                if (index.network()) {
                    appendPlacement(row, index, &d);
                    appendPlacement(row, index, &index.receiver(s));
                }
                writer.row(row);
            }
        }
    }
    return std::move(writer).take();
}

// One row per device, with 32 cells, or 38 when there is a network. Cells are added strictly from
// left to right in the order of the headings.
std::string devices(const PresetIndex& index) {
    Header header = withNetwork(
        {"Device", "Manufacturer", "Model", "Model version", "Device type", "Default name", "Device id", "Sample rate", "Encoding",
         "Latency", "Redundancy", "Switch VLAN", "Preferred leader", "Primary IP", "Primary mode", "Primary netmask",
         "Primary gateway", "Secondary IP", "Secondary mode", "Secondary netmask", "Secondary gateway", "Tx channels",
         "Rx channels", "Subscriptions in", "Feeds out", "Problems", "Clock subdomain", "PTP v1", "PTP v2", "Clock pull-up",
         "External word clock", "AES67 mode"},
        index, {"Switch", "Port", "Link speed", "Live IP", "Last seen", "Firmware"});
    std::vector<Row> rows;
    rows.reserve(index.devices().size());
    for (const Device& d : index.devices()) {
        WorkProgress::checkCurrent();
        DeviceStats stats = index.stats(d);
        // Some cells are raw and some are worded. A sample rate of 48000 stays "48000", but a
        // latency of 250 becomes "250 µs". An absent flag shows the dash from Fmt, whereas an
        // absent VLAN leaves its cell empty.
        Row row{d.name,
                d.manufacturerName,
                d.modelName,
                d.modelVersionString.empty() ? d.modelVersion : d.modelVersionString,
                d.deviceTypeString,
                d.defaultName,
                d.deviceId,
                d.sampleRate,
                d.encoding,
                Fmt::latency(d.unicastLatency),
                Fmt::yesNo(d.redundancy),
                d.switchVLAN.value_or(""),
                Fmt::yesNo(d.preferredMaster)};
        // Primary before secondary, four cells each, to match the eight address headings.
        appendInterface(row, d.primary());
        appendInterface(row, d.secondary());
        row.push_back(std::to_string(d.txChannels.size()));
        row.push_back(std::to_string(d.rxChannels.size()));
        row.push_back(std::to_string(stats.subscriptionsIn));
        row.push_back(std::to_string(stats.feedsOut));
        row.push_back(std::to_string(stats.problems));
        row.push_back(d.clock.subdomain);
        row.push_back(Fmt::yesNo(d.clock.v1Enabled));
        row.push_back(Fmt::yesNo(d.clock.v2Enabled));
        row.push_back(d.clockPullup.value_or(""));
        row.push_back(Fmt::yesNo(d.externalWordClock));
        row.push_back(d.rtp.interopMode);
        if (index.network()) {
            auto info = index.network()->info(index, d);
            // The network may know a device but not its port. Switch, port and speed are then
            // empty while address, last seen and firmware are still filled in.
            auto port = info ? info->port() : std::nullopt;
            row.push_back(port ? port->switchName : std::string());
            // The bare port number, not the shortText that appendPlacement writes in the patch and
            // source lists.
            row.push_back(port ? std::to_string(port->port) : std::string());
            row.push_back(port ? port->speedText() : std::string());
            row.push_back(info ? info->ip : std::string());
            // Tested here because Fmt::date would turn a missing time into the dash, and this cell
            // is meant to be empty.
            row.push_back(info && info->lastSeen ? Fmt::date(info->lastSeen) : std::string());
            row.push_back(info ? info->danteVersion : std::string());
        }
        rows.push_back(std::move(row));
    }
    return document(header, rows);
}

// One row for every channel, connected or not, with a device's transmit channels before its
// receive channels.
std::string channels(const PresetIndex& index) {
    Header header{"Device", "Direction", "#", "Channel", "Connected to", "Count", "Status"};
    std::vector<Row> rows;
    // Each channel gives exactly one row, so the two totals together are the final size.
    rows.reserve(static_cast<size_t>(index.stats().txChannels + index.stats().rxChannels));
    for (const Device& d : index.devices()) {
        WorkProgress::checkCurrent();
        for (const TxChannel& tx : d.txChannels) {
            const auto& feeds = index.feeds(d, tx.label);
            std::string receivers;
            for (size_t i = 0; i < feeds.size(); ++i) {
                // The separator goes before every receiver but the first, so two of them read "A;
                // B" and none leaves the cell empty.
                if (i) receivers += "; ";
                receivers += feeds[i].receiverText();
            }
            // Count is the number of feeds, 0 for an unused channel. The status cell stays blank
            // because the status belongs to the receiving side.
            rows.push_back({d.name, "Tx", std::to_string(tx.id), tx.label, std::move(receivers), std::to_string(feeds.size()), ""});
        }
        for (const RxChannel& rx : d.rxChannels) {
            // Null when the index has no subscription for this channel; the status is then empty.
            // A receive channel has one source at most, so its count is "1" or "0".
            const Subscription* s = index.subscription(d, rx.id);
            rows.push_back({d.name, "Rx", std::to_string(rx.id), rx.name, rx.sourceText(), rx.isSubscribed() ? "1" : "0",
                            s ? s->statusLabel() : std::string()});
        }
    }
    return document(header, rows);
}

std::string events(const PresetIndex& index) {
    Header header{"Time", "Epoch ms", "Source", "Level", "Kind", "Device", "Message"};
    std::vector<Row> rows;
    // Without live data the result is a document with headings and no rows, not an error.
    if (index.live()) {
        rows.reserve(index.live()->events.size());
        for (const LogEvent& e : index.live()->events) {
            WorkProgress::checkCurrent();
            // The time is written twice: as text to read, which stops at whole seconds, and as
            // milliseconds, which still tell apart events within one second.
            rows.push_back({time::format(e.time(), "yyyy-MM-dd HH:mm:ss"), std::to_string(e.time().millis()),
                            std::string(e.source()), std::string(e.level()), std::string(title(e.kind())),
                            std::string(e.device()), std::string(e.message())});
        }
    }
    return document(header, rows);
}

// Category and kind are written by their raw names, not by titles for display; the other cells are
// taken from the change as they stand.
std::string compare(const PresetDiff& diff) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(diff.changes.size());
    for (const Change& change : diff.changes) {
        WorkProgress::checkCurrent();
        rows.push_back({std::string(rawValue(change.category)), std::string(rawValue(change.kind)), change.device,
                        change.channel, change.field, change.before, change.after});
    }
    return document({"Category", "Change", "Device", "Channel", "Field", "Before", "After"}, rows);
}

// An empty optional means that the kind can't be made from an index. It differs from a list with
// no rows, which still returns a document with its headings.
std::optional<std::string> list(CSVKind kind, const PresetIndex& index) {
    switch (kind) {
        case CSVKind::patch: return patchList(index);
        case CSVKind::sources: return sources(index);
        case CSVKind::devices: return devices(index);
        case CSVKind::channels: return channels(index);
        case CSVKind::events: return events(index);
        case CSVKind::compare: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace CSV
}  // namespace rigmere
