#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rigmere {

// Whether a subscription can work. The order of the cases is the order of
// their raw values and of `<`.
enum class SubscriptionStatus : int { ok = 0, channelMissing = 1, deviceMissing = 2, notConnected = 3 };

// 0 to 3 name a status; any other number none.
std::optional<SubscriptionStatus> subscriptionStatusFromRawValue(int64_t raw);
inline int rawValue(SubscriptionStatus s) { return static_cast<int>(s); }
// The status as a table shows it; empty for `ok`.
std::string_view label(SubscriptionStatus s);
inline bool isProblem(SubscriptionStatus s) { return s != SubscriptionStatus::ok; }

// One subscribed receive channel, seen from both ends.
struct Subscription {
    std::string rxDevice;
    int64_t rxChannelId = 0;
    std::string rxName;
    std::string txDevice;   // as saved, may be empty
    std::string txChannel;  // as saved, may be empty
    SubscriptionStatus status = SubscriptionStatus::ok;
    std::string liveStatus;  // empty for a saved preset

    bool operator==(const Subscription&) const = default;

    // Receiving device and channel number joined by U+001F.
    std::string id() const;
    // Like the status label, but a missing transmitter in a capture says so.
    std::string statusLabel() const;
    std::string sourceText() const;    // "txChannel@txDevice"
    std::string receiverText() const;  // "rxName@rxDevice", the number when unnamed
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::Subscription> {
    size_t operator()(const rigmere::Subscription& s) const noexcept;
};
