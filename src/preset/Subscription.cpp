/*
 * Builds the texts that tables show for a subscription, along with its id and its hash.
 */
#include "preset/Subscription.h"

#include "util/Hash.h"

namespace rigmere {

std::optional<SubscriptionStatus> subscriptionStatusFromRawValue(int64_t raw) {
    // The range is tested before the cast, so a number from outside never becomes a status without
    // a name.
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<SubscriptionStatus>(raw);
}

std::string_view label(SubscriptionStatus s) {
    switch (s) {
        case SubscriptionStatus::ok: return "";
        case SubscriptionStatus::channelMissing: return "No such transmit channel";
        case SubscriptionStatus::deviceMissing: return "Transmitter absent when saved";
        case SubscriptionStatus::notConnected: return "Not connected at capture";
    }
    return "";
}

// The separator keeps pairs apart: without it device "A1" with channel 2 and device "A" with
// channel 12 would both give "A12".
std::string Subscription::id() const { return rxDevice + '\x1F' + std::to_string(rxChannelId); }

std::string Subscription::statusLabel() const {
    // Live status text is present only in a capture, hence the different wording.
    if (status == SubscriptionStatus::deviceMissing && !liveStatus.empty()) return "Transmitter absent at capture";
    return std::string(label(status));
}

std::string Subscription::sourceText() const { return txChannel + "@" + txDevice; }

std::string Subscription::receiverText() const {
    return (rxName.empty() ? std::to_string(rxChannelId) : rxName) + "@" + rxDevice;
}

}  // namespace rigmere

// Feeds the same seven fields that equality compares, so equal subscriptions hash alike.
size_t std::hash<rigmere::Subscription>::operator()(const rigmere::Subscription& s) const noexcept {
    rigmere::Hasher h;
    h.feed(s.rxDevice);
    h.feed(s.rxChannelId);
    h.feed(s.rxName);
    h.feed(s.txDevice);
    h.feed(s.txChannel);
    h.feed(static_cast<int64_t>(s.status));
    h.feed(s.liveStatus);
    return h.finish();
}
