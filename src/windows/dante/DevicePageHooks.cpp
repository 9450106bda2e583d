/*
 * Builds two parts of a device page as plain widgets; no parent is given here, so the caller has
 * to place or delete them.
 */
#include "windows/dante/DevicePageHooks.h"

#include "windows/dante/AttentionList.h"
#include "windows/dante/DeviceDetailsView.h"

namespace rigmere {

QWidget* makeDeviceDetails(const PresetIndex& index, const Device& device) {
    return new DeviceDetailsView(index, device);
}

QWidget* makeDeviceAttention(const PresetIndex& index, const RefList<Subscription>& problems, Navigator& nav,
                             std::function<void(const std::string&)> open,
                             std::function<void(const SidebarItem&)> openItem) {
    auto* list = new AttentionList(problems, index, nav, std::move(open));
    // Handed over even when empty, which is what the default argument gives.
    list->openItem = std::move(openItem);
    return list;
}

}  // namespace rigmere
