/*
 * Prepares what the page of one device shows: its facts, its problems, and the rows of its
 * receive, transmit and flow lists. The lists are worked out anew from the index on each call,
 * under the state the page holds: mode, patchedOnly, the search query, the receive list's sort
 * keys and the focused transmit channel. appear should run before the lists are read, because it
 * takes the navigator's pending focus and the render cue, and both can change the mode and what is
 * listed. Rows keep the file's names for matching and opening, apart from the titles made for
 * showing.
 */
#include "windows/dante/model/DevicePageModel.h"

#include <algorithm>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "util/QuotedText.h"
#include "windows/dante/model/ShownDevice.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

namespace {

std::string number(int64_t n) { return std::to_string(n); }

// Gives -1, 0 or 1 using only the less-than operator; subtracting two 64-bit ids instead could
// overflow.
template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Numbers compare by value but texts byte by byte, so "Ch 10" comes before "Ch 2". The device
// column compares the name in the file and not the title shown. An unknown column counts as equal
// and leaves the order to the next sort key.
int compareRx(const RxRow& a, const RxRow& b, int column) {
    switch (column) {
        case DevicePageModel::rxNumber: return compareValues(a.id, b.id);
        case DevicePageModel::receiveChannel: return a.name.compare(b.name);
        case DevicePageModel::fromDevice: return a.fromDevice.compare(b.fromDevice);
        case DevicePageModel::fromChannel: return a.fromChannel.compare(b.fromChannel);
        case DevicePageModel::note: return a.note.compare(b.note);
        default: return 0;
    }
}

// A value the file gives (a version, an address), or the dash where it gives none.
ShownText nameOrDash(std::string_view value) {
    return value.empty() ? ShownText::worded(Fmt::missing) : ShownText::name(value);
}

ShownText summaryOr(const std::optional<IPv4Config>& config) {
    return config ? ShownText::name(config->summary()) : ShownText::worded(Fmt::missing);
}

void addLiveFacts(const LiveDevice& live, std::vector<Fact>& facts) {
    ShownText clock = ShownText::name(live.clockLabel());
    // An internal or empty clock source is left out, so a source shows only where it tells
    // something beyond the clock's label.
    if (!live.clock.source.empty() && live.clock.source != "INTERNAL") clock += " · " + ShownText::name(live.clock.source);
    std::vector<ShownText> links;
    // The role is cut to its first three bytes to keep the link list short; substr from 0 accepts
    // a shorter role and takes it whole.
    for (const LiveInterface& i : live.interfaces)
        links.push_back(ShownText::name(i.roleName().substr(0, 3)) + " " + ShownText::name(i.linkText()));
    facts.push_back({"Clock at capture", clock, {}});
    facts.push_back({"Links", ShownText::joined(links, " · "), {}});
    facts.push_back({"Dante firmware", nameOrDash(live.danteVersion), {}});
    facts.push_back({"MAC", live.interfaces.empty() ? ShownText::worded(Fmt::missing) : ShownText::name(live.interfaces.front().mac), {}});
}

void addNetworkFacts(const NetworkInfo& info, std::vector<Fact>& facts) {
    ShownText switchName;
    // Without a port, a located note of whatever wording is shortened to one fixed phrase; the
    // details mode shows the note itself.
    if (auto port = info.port()) switchName = ShownText::name(port->switchName);
    else switchName = info.locatedNote.empty() ? ShownText::worded(Fmt::missing) : ShownText("beyond an uplink");
    std::vector<ShownText> ports;
    std::string vlan;
    for (const PortInfo& p : info.ports) {
        ports.push_back(ShownText::worded(p.shortText()));
        // The first port that names a VLAN supplies it, and later ports cannot replace it: ports
        // with "", "20" and "30" give "20".
        if (vlan.empty()) vlan = p.vlan;
    }
    facts.push_back({"Switch", switchName, {}});
    facts.push_back({"Port", ports.empty() ? ShownText::worded(Fmt::missing) : ShownText::joined(ports, " / "), {}});
    facts.push_back({"VLAN", nameOrDash(vlan), {}});
    facts.push_back({"Live IP", nameOrDash(info.ip), {}});
    facts.push_back({"Last seen", ShownText::worded(Fmt::date(info.lastSeen)), {}});
}

}  // namespace

ShownText DevicePageModel::titleName() const { return ShownText::name(device_.name); }

ShownText DevicePageModel::titleMakerModel() const { return shownMakerAndPlace(index_, device_); }

DevicePageModel::DevicePageModel(const PresetIndex& index, const Device& device, Query query)
    : index_(index), device_(device), query_(std::move(query)) {}

// The cue is applied after the focus and so wins over it: a focus that asks for the flow mode, met
// by a transmit cue, leaves the page in transmit. The focus's channel stays selected in that case.
void DevicePageModel::appear(Navigator& nav, const RenderCue& cue) {
    takeFocus(nav);
    if (cue.is(RenderCue::Cue::transmit)) mode = DeviceMode::transmit;
    else if (cue.is(RenderCue::Cue::unused)) patchedOnly = false;
    else if (cue.is(RenderCue::Cue::flows)) mode = DeviceMode::flows;
}

// Without a pending focus the state is left alone and the result is false. With one, focusTx is
// overwritten even when the focus names no channel, so an earlier selection does not linger.
bool DevicePageModel::takeFocus(Navigator& nav) {
    auto focus = nav.takeFocus(device_.name);
    if (!focus) return false;
    mode = focus->mode;
    focusTx = focus->txId;
    // The channel asked for may feed nobody; it must be listed to be selected.
    if (focusTx) patchedOnly = false;
    return true;
}

int64_t DevicePageModel::problemCount() const { return index_.stats(device_).problems; }

ShownText DevicePageModel::problemsText() const { return ShownText::number(problemCount()) + " need attention"; }

// Picks the subscriptions whose status counts as a problem, in the index's order; the query and
// patchedOnly do not narrow it.
RefList<Subscription> DevicePageModel::problems() const {
    RefList<Subscription> out;
    for (const Subscription& s : index_.subscriptions(device_))
        if (isProblem(s.status)) out.push_back(s);
    return out;
}

// There is no warning both when the device has no live record and when its clock is in order, so
// an empty result does not prove a healthy clock.
std::optional<ShownText> DevicePageModel::clockWarning() const {
    const LiveDevice* live = index_.liveDevice(device_);
    if (!live || !live->clockIsProblem()) return std::nullopt;
    return ShownText::name(live->clockLabel()) + " at capture";
}

// The eight facts from the file come first, then four from the live record and five from the
// network system where these exist: between 8 and 17 in all.
std::vector<Fact> DevicePageModel::facts() const {
    const Device& d = device_;
    std::vector<Fact> facts = {
        {"Type", ShownText::name(d.deviceTypeString), {}},
        {"Sample rate", ShownText::name(Fmt::sampleRate(d.sampleRate)), {}},
        {"Encoding", ShownText::name(Fmt::encoding(d.encoding)), {}},
        {"Latency", ShownText::name(Fmt::latency(d.unicastLatency)), {}},
        {"Redundancy", ShownText::name(Fmt::yesNo(d.redundancy)), {}},
        {"Switch VLAN", nameOrDash(d.switchVLAN.value_or("")), {}},
        {"Primary", summaryOr(d.primary()), {}},
        {"Secondary", summaryOr(d.secondary()), {}},
    };
    if (const LiveDevice* live = index_.liveDevice(d)) addLiveFacts(*live, facts);
    if (index_.network())
        if (auto info = index_.network()->info(index_, d)) addNetworkFacts(*info, facts);
    return facts;
}

// Counts the whole device and not the rows listed, so a search or patchedOnly does not change it.
// With 64 receive channels and 12 subscriptions the receive mode reads "12 of 64 subscribed".
ShownText DevicePageModel::countText() const {
    const DeviceStats stats = index_.stats(device_);
    switch (mode) {
        case DeviceMode::flow: return ShownText::number(stats.subscriptionsIn) + " in · " + ShownText::number(stats.feedsOut) + " out";
        case DeviceMode::receive:
            return ShownText::number(stats.subscriptionsIn) + " of " + ShownText::number(int64_t(device_.rxChannels.size())) + " subscribed";
        case DeviceMode::transmit:
            return ShownText::number(stats.txChannelsInUse) + " of " + ShownText::number(int64_t(device_.txChannels.size())) + " feeding " +
                   ShownText::number(stats.feedsOut);
        case DeviceMode::flows: return ShownText::number(int64_t(device_.txFlows.size())) + " multicast flows";
        case DeviceMode::details: return {};
    }
    return {};
}

std::vector<RxRow> DevicePageModel::rxRows() const {
    std::vector<RxRow> rows;
    rows.reserve(device_.rxChannels.size());
    for (const RxChannel& channel : device_.rxChannels) {
        if (patchedOnly && !channel.isSubscribed()) continue;
        // This is null where the index holds no subscription for the channel; the note is then
        // empty and the row is no problem.
        const Subscription* sub = index_.subscription(device_, channel.id);
        RxRow row;
        row.id = channel.id;
        row.name = channel.name;
        row.fromDevice = channel.subscribedDevice;
        row.fromTitle = DanteWindowModel::shownTitleOf(index_, row.fromDevice);
        row.fromChannel = channel.subscribedChannel;
        row.note = sub ? sub->statusLabel() : std::string();
        row.isSubscribed = channel.isSubscribed();
        row.problem = sub && isProblem(sub->status);
        // A row stays if its channel name, source device, source channel or number matches. The
        // search looks at the device name from the file, not at the longer title in fromTitle, and
        // leaves the note out.
        if (!query_.isEmpty() && !query_.matches(row.name) && !query_.matches(row.fromDevice) &&
            !query_.matches(row.fromChannel) && !query_.matches(number(row.id)))
            continue;
        rows.push_back(std::move(row));
    }
    // Keys are tried in order until one tells the rows apart. A descending key turns the test
    // round instead of negating it, so equal rows give false both ways, as the sort requires. The
    // stable sort keeps rows equal under every key in the file's order, as it does the whole list
    // when there are no keys.
    std::stable_sort(rows.begin(), rows.end(), [this](const RxRow& a, const RxRow& b) {
        for (const SortKey& key : rxSort) {
            const int c = compareRx(a, b, key.column);
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return rows;
}

const char* DevicePageModel::rxHeading(RxColumn column) {
    switch (column) {
        case rxNumber: return "Rx #";
        case receiveChannel: return "Receive channel";
        case fromDevice: return "From device";
        case fromChannel: return "From channel";
        case note: return "Note";
    }
    return "";
}

// Searches the rows as now listed, so a channel hidden by patchedOnly or the query opens nothing,
// and neither does one without a source device.
std::optional<std::string> DevicePageModel::rxToOpen(int64_t id) const {
    for (const RxRow& row : rxRows())
        if (row.id == id) return row.fromDevice.empty() ? std::nullopt : std::optional(row.fromDevice);
    return std::nullopt;
}

std::vector<SourceRow> DevicePageModel::txRows() const {
    std::vector<SourceRow> rows;
    for (const TxChannel& channel : device_.txChannels) {
        // Feeds are looked up by the channel's label, while the row is searched by its number as
        // well. Unlike the receive list, this one keeps the file's channel order.
        const auto& feeds = index_.feeds(device_, channel.label);
        if (patchedOnly && feeds.empty()) continue;
        // The row is built before the query is tested because the test reads its finished label
        // and destination texts.
        SourceRow row(index_, device_, channel, feeds);
        if (!query_.isEmpty() && !query_.matches(row.label) && !query_.matches(row.to) &&
            !query_.matches(number(row.txId)))
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The ordinal goes into the id along with the name, since another device may carry the same name.
std::optional<std::string> DevicePageModel::initialSelectedTx() const {
    if (!focusTx) return std::nullopt;
    return SourceRow::idOf(device_.name, index_.ordinal(device_), *focusTx);
}

SourceFlowModel::PathOf DevicePageModel::pathOf() const {
    const PresetIndex& index = index_;
    // The function captures the index by reference and not this model, so the index has to outlive
    // it.
    return [&index](const Subscription& s) { return shownPath(index, s); };
}

// Neither the query nor patchedOnly applies here, so the list has as many rows as countText
// reports for the flows mode.
std::vector<FlowRow> DevicePageModel::flowRows() const {
    std::vector<FlowRow> rows;
    rows.reserve(device_.txFlows.size());
    for (const TxFlow& flow : device_.txFlows)
        // The channels' labels took the name step as the index joined them.
        rows.push_back({flow.id, ShownText::name(flow.kind()), ShownText::worded(PresetIndex::flowChannels(device_, flow, true)),
                        nameOrDash(flow.destination())});
    return rows;
}

}  // namespace rigmere
