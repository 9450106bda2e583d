/*
 * Composes one device's part of the patch report: title band, facts, an optional flow figure, then
 * tables of receive channels, transmit channels and multicast flows. The device supplies the
 * channels and the PresetIndex what connects them, and each table's rows are gathered before its
 * subhead and table go to the Composer. The Composer carries the position on the page, so the
 * calls have to stay in printing order.
 */
#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "reports/PatchReportSections.h"
#include "reports/FlowFigure.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::PatchSections {
namespace {

using K = Cell::Kind;
constexpr TextAlign R = TextAlign::right;

std::string num(int64_t n) { return std::to_string(n); }
std::string num(size_t n) { return std::to_string(n); }

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// A file's own text in a cell or a title, as a label shows it.
std::string shown(std::string_view text) { return text::shownFileText(text); }

// Only an empty text becomes the dash; a text of blanks goes through shown() like any other.
std::string orDash(const std::string& text) { return text.empty() ? std::string(Fmt::missing) : shown(text); }

// Label and value pairs in the order they are printed. The first block is there for every device,
// with placeholders for what is missing; the firmware, capture and network rows follow only when
// their data exists.
std::vector<std::pair<std::string, std::string>> facts(const PresetIndex& index, const Device& d) {
    auto primary = d.primary();
    auto secondary = d.secondary();
    std::vector<std::pair<std::string, std::string>> kv{
        {"Type", shown(d.deviceTypeString)},
        {"Default name", shown(d.defaultName)},
        {"Device id", shown(d.deviceId)},
        {"Sample rate", shown(Fmt::sampleRate(d.sampleRate))},
        {"Encoding", shown(Fmt::encoding(d.encoding))},
        {"Latency", shown(Fmt::latency(d.unicastLatency))},
        {"Primary", primary ? shown(primary->detail()) : std::string(Fmt::missing)},
        {"Secondary", secondary ? shown(secondary->detail()) : std::string(Fmt::missing)},
        {"Redundancy", shown(Fmt::yesNo(d.redundancy))},
        {"Switch VLAN", shown(Fmt::dash(d.switchVLAN.value_or("")))},
        {"Preferred leader", shown(Fmt::yesNo(d.preferredMaster))},
        {"Clock", text::isolated(Fmt::dash(d.clock.subdomain)) + " \u00B7 v1 " + text::isolated(Fmt::yesNo(d.clock.v1Enabled)) +
                      " \u00B7 v2 " + text::isolated(Fmt::yesNo(d.clock.v2Enabled))},
    };
    if (!d.modelVersionString.empty()) kv.push_back({"Firmware", shown(d.modelVersionString)});

    if (const LiveDevice* live = index.liveDevice(d)) {
        std::string clock = shown(live->clockLabel());
        // The clock source is added only when it says more than the usual case: an empty one or
        // "INTERNAL" leaves the label as it is.
        if (!live->clock.source.empty() && live->clock.source != "INTERNAL") clock += " \u00B7 " + text::isolated(live->clock.source);
        std::vector<std::string> links;
        for (const LiveInterface& i : live->interfaces)
            links.push_back(shown(i.roleName()) + " " + shown(i.linkText()) + " " + text::isolated(i.mac));
        kv.push_back({"Clock at capture", clock});
        kv.push_back({"Links", join(links, " \u00B7 ")});
        kv.push_back({"Dante firmware", shown(Fmt::dash(live->danteVersion))});
    }

    // Three outcomes: without network data there are no rows, a device the network does not know
    // gets one "Network" row, and a known device gets its port, address and last sighting.
    if (const auto& network = index.network()) {
        if (auto info = network->info(index, d)) {
            std::vector<std::string> ports;
            for (const PortInfo& p : info->ports) ports.push_back(shown(p.text()));
            // A device can be known to the network and still have no port, which is said in words
            // so that the row is not left blank.
            kv.push_back({"Switch \u00B7 port", ports.empty() ? std::string("not placed on a port") : join(ports, "; ")});
            kv.push_back({"Live address", orDash(info->ip)});
            std::string seen = Fmt::date(info->lastSeen);
            if (!info->danteVersion.empty()) seen += " \u00B7 firmware " + text::isolated(info->danteVersion);
            kv.push_back({"Last seen", seen});
        } else {
            kv.push_back({"Network", "not placed by Portolan system " +
                                          (network->source ? text::shownFileName(network->source->systemName) : std::string())});
        }
    }
    return kv;
}

}  // namespace

void devicePage(Composer& c, const PresetIndex& index, const Device& d, size_t position,
                const PatchReportOptions& options) {
    // Every device after the first starts a page. The first continues on an open page if there is
    // room: at 180 it stays, at 240 it moves to a new one. pageOpen() is tested first, so the
    // position is asked for only when a page is open.
    if (position > 0 || !c.pageOpen() || c.y() > 210) c.beginPage();
    c.sectionBand(shown(d.name), DeviceTitle::makerAndPlace(index, d), 60);
    c.keyValues(facts(index, d), 3);
    const DeviceStats stats = index.stats(d);

    if (options.flowDiagrams) {
        // The subhead keeps 80 points with the figure; an empty diagram prints neither.
        deviceFlowFigure(c, index, d, options.allChannels, [&] {
            c.subhead("Signal flow", num(stats.subscriptionsIn) + " in \u00B7 " + num(stats.feedsOut) + " out", 80);
        });
    }

    // Receive.
    std::vector<std::vector<Cell>> rx;
    for (const RxChannel& ch : d.rxChannels) {
        // Channels without a subscription are listed only when the options ask for all channels.
        if (!options.allChannels && !ch.isSubscribed()) continue;
        // The index may have no entry for this channel, so the pointer is tested before its status
        // is read, and the note then stays blank.
        const Subscription* sub = index.subscription(d, ch.id);
        const bool problem = sub && isProblem(sub->status);
        rx.push_back({{num(ch.id)},
                      {orDash(ch.name), K::strong},
                      {ch.subscribedDevice.empty() ? std::string(Fmt::missing)
                                                   : DeviceTitle::shownOfName(index, ch.subscribedDevice),
                       ch.isSubscribed() ? K::normal : K::muted},
                      {shown(ch.subscribedChannel)},
                      {problem ? sub->statusLabel() : std::string(), problem ? K::warn : K::normal}});
    }
    // The counts come from the whole device and not from the rows above: 3 of 64 is printed even
    // when only the 3 subscribed channels are listed.
    c.subhead("Receive", num(stats.subscriptionsIn) + " of " + num(d.rxChannels.size()) + " channels subscribed", 30);
    // The closing text stands in for an empty table and tells a device without receive channels
    // from one whose channels are all unsubscribed.
    c.table({{"Rx #", 30, 1, R},
             {"Receive channel", std::nullopt, 1.2},
             {"From device", std::nullopt, 1.3},
             {"From channel", std::nullopt, 1.2},
             {"Note", std::nullopt, 1}},
            rx, true, d.rxChannels.empty() ? "No receive channels." : "No receive channels are subscribed.");

    // Transmit.
    std::vector<std::vector<Cell>> tx;
    for (const TxChannel& ch : d.txChannels) {
        // Looked up by label, because a subscription names its transmit channel by text and
        // carries no number for it.
        const auto& feeds = index.feeds(d, ch.label);
        if (!options.allChannels && feeds.empty()) continue;
        std::vector<std::string> to;
        to.reserve(feeds.size());
        // The same form as Subscription::receiverText(), such as "5@Amp" for an unnamed channel 5,
        // but built here so that the channel name is isolated and the device gets its display
        // title.
        for (const Subscription& s : feeds)
            to.push_back(text::isolated(s.rxName.empty() ? std::to_string(s.rxChannelId) : s.rxName) + "@" +
                         DeviceTitle::shown(index, index.receiver(s)));
        tx.push_back({{num(ch.id)},
                      {orDash(ch.label), K::strong},
                      {join(to, ", "), feeds.empty() ? K::muted : K::normal},
                      {num(feeds.size())}});
    }
    // Channels and receivers are counted apart because one channel can feed several: 2 of 8
    // channels may feed 5 receivers.
    c.subhead("Transmit",
              num(stats.txChannelsInUse) + " of " + num(d.txChannels.size()) + " channels feeding " +
                  num(stats.feedsOut) + " receivers",
              30);
    c.table({{"Tx #", 30, 1, R}, {"Transmit channel", std::nullopt, 1.2}, {"To", std::nullopt, 3.2}, {"Feeds", 34, 1, R}},
            tx, true, d.txChannels.empty() ? "No transmit channels." : "No transmit channels feed anybody.");

    // Multicast flows.
    if (!d.txFlows.empty()) {
        // Flows are listed in full whatever the channel option says. A device without any gets no
        // section at all, which is why the table below needs no text for the empty case.
        std::vector<std::vector<Cell>> flows;
        for (const TxFlow& f : d.txFlows)
            flows.push_back({{num(f.id)}, {shown(f.kind())}, {PresetIndex::flowChannels(d, f, true)},
                             {orDash(f.destination())}});
        c.subhead("Multicast flows", num(d.txFlows.size()), 30);
        c.table({{"Flow", 34, 1, R}, {"Kind", 52}, {"Channels", std::nullopt, 3}, {"Destination", std::nullopt, 1.2}},
                flows, true, {});
    }
}

}  // namespace rigmere::PatchSections
