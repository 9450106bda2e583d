#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "network/NetworkMatch.h"
#include "preset/PresetModel.h"
#include "preset/Query.h"
#include "preset/RefList.h"
#include "preset/Subscription.h"
#include "util/TextHash.h"

namespace rigmere {

// Counters of one device.
struct DeviceStats {
    int64_t subscriptionsIn = 0;  // its subscribed receive channels
    int64_t feedsOut = 0;         // `ok` subscriptions it feeds
    int64_t txChannelsInUse = 0;  // distinct labels among those
    int64_t problems = 0;         // its receive subscriptions that cannot work
    bool operator==(const DeviceStats&) const = default;
};

// Counters of the whole preset.
struct PresetStats {
    int64_t devices = 0;
    int64_t txChannels = 0;
    int64_t rxChannels = 0;
    int64_t subscriptions = 0;
    int64_t problems = 0;
    int64_t sourcesInUse = 0;  // distinct (transmitter, label) feeding an `ok` subscription
    std::vector<std::pair<std::string, int64_t>> sampleRates;  // most frequent first
    std::vector<std::pair<std::string, int64_t>> latencies;
    std::vector<std::string> preferredLeaders;
    std::vector<std::string> missingDevices;  // transmitters named but not held
    int64_t multicastFlows = 0;
    bool operator==(const PresetStats&) const = default;
};

// The read index of one preset: the patch seen from both ends, what cannot
// work, and counts. Built once in a fixed number of passes with hash maps,
// then only read; only the attached network match may be replaced. Its lists
// refer to the devices of the preset it holds and to its own subscriptions,
// so it copies neither.
class PresetIndex {
public:
    explicit PresetIndex(Preset preset);
    PresetIndex(const PresetIndex&) = delete;
    PresetIndex& operator=(const PresetIndex&) = delete;

    // A device name and a channel text joined by U+001F.
    static std::string key(std::string_view device, std::string_view channel);

    const Preset& preset() const { return preset_; }
    const std::optional<NetworkMatch>& network() const { return network_; }
    void setNetwork(std::optional<NetworkMatch> network) { network_ = std::move(network); }

    // The devices sorted by name in natural order, stable.
    const RefList<Device>& devices() const { return devices_; }
    // Every name to the first device of that name in the file: the device a
    // subscription naming it as transmitter resolves to.
    const TextMap<const Device*>& deviceByName() const { return deviceByName_; }
    // In device order, then channel order.
    const std::vector<Subscription>& subscriptions() const { return subscriptions_; }
    // Keyed by key(txDevice, txChannel).
    const TextMap<RefList<Subscription>>& feedsByTx() const { return feedsByTx_; }
    const RefList<Subscription>& problems() const { return problems_; }
    const PresetStats& stats() const { return stats_; }

    // The device a name resolves to, the first of that name in the file;
    // null for a name no device has.
    const Device* device(std::string_view name) const;
    // The ordinal-th device of that name in file order; null when the file
    // holds fewer.
    const Device* device(std::string_view name, size_t ordinal) const;
    // The device's place among the devices of its name, in file order: 0 for
    // the first (the one the name resolves to).
    size_t ordinal(const Device& device) const;
    // How many devices of the file bear this name.
    size_t countNamed(std::string_view name) const;
    // The device's place in the file, the key of every per-device table; a
    // device not of this index stands for the device its name resolves to.
    std::optional<size_t> placeOf(const Device& device) const;
    // The device one of this index's subscriptions comes into.
    const Device& receiver(const Subscription& subscription) const;

    // A device's own facts. Two devices may share a name, so these take the
    // device itself (one of this index's), never its name.
    DeviceStats stats(const Device& device) const;
    const RefList<Subscription>& subscriptions(const Device& into) const;
    const Subscription* subscription(const Device& device, int64_t rx) const;
    // The subscriptions a transmit channel feeds. A subscription names its
    // transmitter by name, so only the device that name resolves to feeds any.
    const RefList<Subscription>& feeds(const Device& device, std::string_view label) const;
    // What a transmitter name and channel label feed, for a name no device may hold.
    const RefList<Subscription>& feeds(std::string_view device, std::string_view label) const;

    // The channels a flow carries: each slot's label, "#n" when unlabelled
    // or absent, joined by ", ".
    // `shown`: each label through the label step, as a page shows it.
    static std::string flowChannels(const Device& device, const TxFlow& flow, bool shown = false);

    // Search. An empty query matches everything and hits nothing.
    static bool matches(const Device& device, const Query& query);
    static bool matches(const Subscription& subscription, const Query& query);
    static int64_t channelHits(const Device& device, const Query& query);

    // The live snapshot of a support-data export, absent for a saved preset.
    const std::optional<LiveSnapshot>& live() const { return preset_.live; }
    bool isSnapshot() const { return preset_.live.has_value(); }
    // The live record of this device of the index's: of the records of its
    // name, the one at its own place among the devices of that name.
    const LiveDevice* liveDevice(const Device& device) const;
    // The other way: the device a record of this index's snapshot belongs
    // to; null for a record no device takes or one of another snapshot.
    const Device* deviceOf(const LiveDevice& record) const;

private:
    static std::vector<std::pair<std::string, int64_t>> tally(const std::vector<std::string>& texts);

    Preset preset_;
    std::optional<NetworkMatch> network_;
    RefList<Device> devices_;
    TextMap<const Device*> deviceByName_;
    std::vector<Subscription> subscriptions_;
    std::vector<size_t> receiverOf_;  // per subscription, its receiver's place in the file
    // Per device, by its place in the file.
    std::vector<RefList<Subscription>> byRx_;
    std::vector<DeviceStats> statsByDevice_;
    std::vector<const LiveDevice*> liveByDevice_;
    std::vector<const Device*> deviceByLive_;  // by the record's place in the snapshot
    std::vector<size_t> ordinalByPlace_;
    TextMap<size_t> countByName_;
    TextMap<RefList<Subscription>> feedsByTx_;
    RefList<Subscription> problems_;
    PresetStats stats_;
};

}  // namespace rigmere
