#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"
#include "windows/dante/model/Navigator.h"

namespace rigmere {

class SearchTable;

// What the Dante window's search page lists for a query: the matching
// devices, transmit channels and receive channels, in the index's device
// order and each device's channel order, uncapped. The hits point into the
// search table and its index, which outlive them.
struct SearchHits {
    struct DeviceHit {
        const Device* device = nullptr;
        std::string id() const { return device->name; }
    };
    // The subscriptions a transmit channel feeds, in the index's order.
    using Feeds = std::span<const Subscription* const>;
    struct TxHit {
        std::string_view device;
        const TxChannel* tx = nullptr;
        Feeds feeds;
        const Device* record = nullptr;  // the device itself, one of the index's
        const PresetIndex* index = nullptr;  // which names the devices of the texts
        std::string id() const;
    };
    struct RxHit {
        std::string_view device;
        const RxChannel* rx = nullptr;
        const Subscription* sub = nullptr;
        const Device* record = nullptr;
        const PresetIndex* index = nullptr;
        std::string id() const;
    };

    // Hits kept as the table's channel numbers, each made when asked for:
    // one letter can match a hundred thousand channels.
    template <typename Hit>
    class HitList {
    public:
        class Iterator {
        public:
            Iterator(const HitList& list, size_t at) : list_(&list), at_(at) {}
            Hit operator*() const { return (*list_)[at_]; }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

        private:
            const HitList* list_;
            size_t at_;
        };

        size_t size() const { return channels_.size(); }
        bool empty() const { return channels_.empty(); }
        Hit operator[](size_t i) const { return make_(*table_, channels_[i]); }
        // The hit's channel number in the table.
        uint32_t channel(size_t i) const { return channels_[i]; }
        Iterator begin() const { return Iterator(*this, 0); }
        Iterator end() const { return Iterator(*this, channels_.size()); }

    private:
        friend struct SearchHits;
        const SearchTable* table_ = nullptr;
        Hit (*make_)(const SearchTable&, uint32_t) = nullptr;
        std::vector<uint32_t> channels_;
    };

    std::vector<DeviceHit> devices;
    HitList<TxHit> txHits;
    HitList<RxHit> rxHits;

    bool empty() const { return devices.empty() && txHits.empty() && rxHits.empty(); }

    static SearchHits find(const SearchTable& table, const Query& query);

    // The texts of the page.
    static constexpr char emptyTitle[] = "Search the patch";
    static constexpr char emptyText[] =
        "Type a device, a channel label or an address in the search field. A transmit channel lists every place it "
        "is patched to.";
    static ShownText noMatch(const Query& query);
    // "Devices · 3"; the caption upper-cases it.
    static ShownText sectionTitle(const ShownText& title, size_t count);

    // Device row: the name; maker and model (with "· k of n" where another
    // device shares the name and model), " · ", n " in · ", m " out".
    static ShownText deviceTitle(const Device& device);
    static ShownText deviceDetail(const PresetIndex& index, const Device& device);
    // Transmit row: the label; "@ A · tx 3"; "→ A Vox; B 7"; "2 destinations".
    // Each device there (and in the receive row's texts) is named with its
    // model where two devices share the name ("@ A · SB-32 · tx 3").
    static ShownText txTitle(const TxHit& hit);
    static ShownText txPlace(const TxHit& hit);
    static ShownText destinations(const TxHit& hit);
    static ShownText destinationCount(const TxHit& hit);
    static constexpr char notPatched[] = "not patched anywhere in this save";
    // Receive row: the name or "—"; "@ B · rx 7"; "← Out 1 @ A"; the status
    // when the subscription is a problem, else empty.
    static ShownText rxTitle(const RxHit& hit);
    static ShownText rxPlace(const RxHit& hit);
    static ShownText rxSource(const RxHit& hit);
    static ShownText rxProblem(const RxHit& hit);
    static constexpr char notSubscribed[] = "not subscribed";

    // What a click asks of the navigator before the device opens: nothing
    // for a device row, the transmit view on the channel, the receive view.
    static std::optional<Navigator::Focus> focus(const TxHit& hit);
    static std::optional<Navigator::Focus> focus(const RxHit& hit);
};

}  // namespace rigmere
