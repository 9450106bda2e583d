#include "windows/dante/model/SearchTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "util/Fold.h"

namespace rigmere {

void FoldedTexts::add(std::string_view text) {
    bool printable = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            printable = false;
            break;
        }
    // Folding printable ASCII only lowers its letters; most labels are such,
    // and folding them a code point at a time would cost the table most of
    // its making.
    if (printable) {
        const size_t at = folded_.size();
        folded_ += text;
        for (size_t i = at; i < folded_.size(); ++i)
            if (folded_[i] >= 'A' && folded_[i] <= 'Z') folded_[i] = static_cast<char>(folded_[i] - 'A' + 'a');
    } else {
        folded_ += fold(text);
    }
    ends_.push_back(uint32_t(folded_.size()));
}

std::string_view FoldedTexts::folded(size_t slot) const {
    const size_t begin = slot == 0 ? 0 : ends_[slot - 1];
    return std::string_view(folded_).substr(begin, ends_[slot] - begin);
}

void FoldedTexts::reserve(size_t texts, size_t bytes) {
    ends_.reserve(texts);
    folded_.reserve(bytes);
}

SearchTable::SearchTable(const PresetIndex& index) : index_(index) {
    const RefList<Device>& devices = index.devices();
    size_t tx = 0, rx = 0, labelBytes = 0, nameBytes = 0, sourceBytes = 0;
    for (const Device& device : devices) {
        tx += device.txChannels.size();
        rx += device.rxChannels.size();
        for (const TxChannel& channel : device.txChannels) labelBytes += channel.label.size();
        for (const RxChannel& channel : device.rxChannels) {
            nameBytes += channel.name.size();
            sourceBytes += channel.subscribedChannel.size();
        }
    }
    txStart_.reserve(devices.size());
    rxStart_.reserve(devices.size());
    deviceEnds_.reserve(devices.size());
    txDevice_.reserve(tx);
    txFeeds_.reserve(tx);
    txLabels_.reserve(tx, labelBytes);
    rxDevice_.reserve(rx);
    rxSubscription_.reserve(rx);
    rxSubscribed_.reserve(rx);
    rxNames_.reserve(rx, nameBytes);
    rxSources_.reserve(rx, sourceBytes);

    // Each transmit channel's feeds, as PresetIndex::feeds gives them (the
    // subscriptions naming its device and label, in their order), gathered
    // by one sort of the subscriptions: looking each channel up in the
    // index's map, whose entries lie scattered, cost the table most of its
    // making. A label is compared by its hash first, so the sort and the
    // look-ups compare whole labels only on a tie.
    const std::vector<Subscription>& subscriptions = index.subscriptions();
    struct Feed {
        uint32_t device;        // the transmitting device's name, numbered
        uint32_t subscription;  // its place in the index's subscriptions
        size_t hash;            // of its label
    };
    const std::hash<std::string_view> hashOf;
    const auto labelOf = [&](const Feed& f) -> std::string_view { return subscriptions[f.subscription].txChannel; };
    const auto before = [&](const Feed& a, const Feed& b) {
        if (a.device != b.device) return a.device < b.device;
        if (a.hash != b.hash) return a.hash < b.hash;
        return labelOf(a) < labelOf(b);
    };
    TextMap<uint32_t> numberOf;  // transmitting device name → its number
    numberOf.reserve(devices.size());
    std::vector<Feed> feeds;
    feeds.reserve(subscriptions.size());
    const std::string* lastName = nullptr;
    uint32_t lastNumber = 0;
    for (size_t i = 0; i < subscriptions.size(); ++i) {
        const Subscription& s = subscriptions[i];
        if (s.txChannel.empty()) continue;  // an empty label feeds nobody
        // A device's receive channels mostly listen to a few transmitters,
        // one after another.
        if (!lastName || *lastName != s.txDevice) {
            lastName = &s.txDevice;
            lastNumber = numberOf.try_emplace(s.txDevice, uint32_t(numberOf.size())).first->second;
        }
        feeds.push_back({lastNumber, uint32_t(i), hashOf(s.txChannel)});
    }
    std::stable_sort(feeds.begin(), feeds.end(), before);
    feedRefs_.reserve(feeds.size());
    for (const Feed& feed : feeds) feedRefs_.push_back(&subscriptions[feed.subscription]);
    const auto feedsOf = [&](std::optional<uint32_t> device, std::string_view label) -> std::pair<uint32_t, uint32_t> {
        if (!device || label.empty()) return {0, 0};
        const size_t hash = hashOf(label);
        const auto less = [&](const Feed& f) {
            if (f.device != *device) return f.device < *device;
            if (f.hash != hash) return f.hash < hash;
            return labelOf(f) < label;
        };
        const auto first = std::partition_point(feeds.begin(), feeds.end(), less);
        auto last = first;
        while (last != feeds.end() && last->device == *device && last->hash == hash && labelOf(*last) == label) ++last;
        return {uint32_t(first - feeds.begin()), uint32_t(last - feeds.begin())};
    };

    std::vector<const Subscription*> subscriptionOf;  // by receive channel number, where it is small
    for (uint32_t d = 0; d < devices.size(); ++d) {
        const Device& device = devices[d];
        deviceTexts_.add(device.name);
        deviceTexts_.add(device.makerAndModel());
        deviceTexts_.add(device.deviceId);
        deviceTexts_.add(device.deviceTypeString);
        for (const IPv4Config& interface : device.interfaces) deviceTexts_.add(interface.address);
        deviceEnds_.push_back(deviceTexts_.size());

        txStart_.push_back(uint32_t(txDevice_.size()));
        // Only the device its name resolves to is fed: subscriptions name their transmitter.
        const auto number = index.device(device.name) == &device ? numberOf.find(device.name) : numberOf.end();
        const std::optional<uint32_t> fed = number == numberOf.end() ? std::nullopt : std::optional(number->second);
        for (const TxChannel& channel : device.txChannels) {
            txDevice_.push_back(d);
            txLabels_.add(channel.label);
            txFeeds_.push_back(feedsOf(fed, channel.label));
        }

        // The first subscription of each receive channel, as
        // PresetIndex::subscription finds it, without a scan per channel;
        // channel numbers are small, so they index a list.
        rxStart_.push_back(uint32_t(rxDevice_.size()));
        subscriptionOf.assign(std::min<size_t>(4 * device.rxChannels.size() + 64, size_t(1) << 16), nullptr);
        for (const Subscription& s : index.subscriptions(device))
            if (s.rxChannelId >= 0 && size_t(s.rxChannelId) < subscriptionOf.size() && !subscriptionOf[size_t(s.rxChannelId)])
                subscriptionOf[size_t(s.rxChannelId)] = &s;
        for (const RxChannel& channel : device.rxChannels) {
            rxDevice_.push_back(d);
            rxNames_.add(channel.name);
            rxSources_.add(channel.isSubscribed() ? std::string_view(channel.subscribedChannel) : std::string_view());
            rxSubscribed_.push_back(channel.isSubscribed() ? 1 : 0);
            rxSubscription_.push_back(channel.id >= 0 && size_t(channel.id) < subscriptionOf.size()
                                          ? subscriptionOf[size_t(channel.id)]
                                          : index.subscription(device, channel.id));
        }
    }
}

SearchHits::TxHit SearchTable::txHit(uint32_t channel) const {
    const uint32_t d = txDevice_[channel];
    const Device& device = index_.devices()[d];
    const auto [begin, end] = txFeeds_[channel];
    return {device.name, &device.txChannels[channel - txStart_[d]],
            SearchHits::Feeds(feedRefs_.data() + begin, end - begin), &device, &index_};
}

SearchHits::RxHit SearchTable::rxHit(uint32_t channel) const {
    const uint32_t d = rxDevice_[channel];
    const Device& device = index_.devices()[d];
    return {device.name, &device.rxChannels[channel - rxStart_[d]], rxSubscription_[channel], &device, &index_};
}

}  // namespace rigmere
