#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/Navigator.h"

namespace rigmere {

// What the Dante window's search page lists for a query: the matching
// devices, transmit channels and receive channels, in the index's device
// order and each device's channel order, uncapped. The hits point into the
// index, which outlives them.
struct SearchHits {
    struct DeviceHit {
        const Device* device = nullptr;
        std::string id() const { return device->name; }
    };
    struct TxHit {
        std::string device;
        const TxChannel* tx = nullptr;
        const RefList<Subscription>* feeds = nullptr;
        std::string id() const;
    };
    struct RxHit {
        std::string device;
        const RxChannel* rx = nullptr;
        const Subscription* sub = nullptr;
        std::string id() const;
    };

    std::vector<DeviceHit> devices;
    std::vector<TxHit> txHits;
    std::vector<RxHit> rxHits;

    bool empty() const { return devices.empty() && txHits.empty() && rxHits.empty(); }

    static SearchHits find(const PresetIndex& index, const Query& query);

    // The texts of the page.
    static constexpr const char* emptyTitle = "Search the patch";
    static constexpr const char* emptyText =
        "Type a device, a channel label or an address in the search field. A transmit channel lists every place it "
        "is patched to.";
    static std::string noMatch(const Query& query);
    // "Devices · 3"; the caption upper-cases it.
    static std::string sectionTitle(const char* title, size_t count);

    // Device row: maker and model, " · ", n " in · ", m " out".
    static std::string deviceDetail(const PresetIndex& index, const Device& device);
    // Transmit row: "@ A · tx 3"; "→ A Vox · B 7"; "2 destinations".
    static std::string txPlace(const TxHit& hit);
    static std::string destinations(const TxHit& hit);
    static std::string destinationCount(const TxHit& hit);
    static constexpr const char* notPatched = "not patched anywhere in this save";
    // Receive row: the name or "—"; "@ B · rx 7"; "← Out 1 @ A"; the status
    // when the subscription is a problem, else empty.
    static std::string rxTitle(const RxHit& hit);
    static std::string rxPlace(const RxHit& hit);
    static std::string rxSource(const RxHit& hit);
    static std::string rxProblem(const RxHit& hit);
    static constexpr const char* notSubscribed = "not subscribed";

    // What a click asks of the navigator before the device opens: nothing
    // for a device row, the transmit view on the channel, the receive view.
    static std::optional<Navigator::Focus> focus(const TxHit& hit);
    static std::optional<Navigator::Focus> focus(const RxHit& hit);
};

}  // namespace rigmere
