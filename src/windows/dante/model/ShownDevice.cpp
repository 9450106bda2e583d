/*
 * Words devices and subscriptions for display, joining only the parts that are present so that no
 * separator is left dangling.
 */
#include "windows/dante/model/ShownDevice.h"

#include "network/NetworkMatch.h"
#include "preset/DeviceTitle.h"

namespace rigmere {

ShownText shownMakerAndModel(const Device& device) {
    if (device.manufacturerName.empty()) return ShownText::name(device.modelName);
    if (device.modelName.empty()) return ShownText::name(device.manufacturerName);
    return ShownText::name(device.manufacturerName) + " " + ShownText::name(device.modelName);
}

ShownText shownMakerAndPlace(const PresetIndex& index, const Device& device) {
    // Stays empty when the device gives neither maker nor model; the separator is then dropped and
    // the line starts with the place.
    ShownText text = shownMakerAndModel(device);
    // The place is our own count ("1 of 2"), quoting no name.
    if (const std::string place = DeviceTitle::placeAmongLike(index, device); !place.empty())
        text += (text.empty() ? ShownText() : ShownText(" \u00B7 ")) + ShownText::worded(place);
    return text;
}

ShownText shownPath(const PresetIndex& index, const Subscription& subscription) {
    if (!index.network()) return {};
    const Device* tx = index.device(subscription.txDevice);
    const Device& rx = index.receiver(subscription);
    // A path needs both ends: a known transmitter, and a receiver whose name is the one the
    // subscription states.
    if (!tx || rx.name != subscription.rxDevice) return {};
    const auto from = index.network()->switchName(index, *tx);
    const auto to = index.network()->switchName(index, rx);
    // Audio that stays on one switch crosses nothing, so equal names give an empty text.
    if (!from || !to || *from == *to) return {};
    return ShownText::name(*from) + " \u2192 " + ShownText::name(*to);
}

}  // namespace rigmere
