#include "windows/dante/DevicePageHooks.h"

#include "windows/dante/AttentionList.h"
#include "windows/dante/DeviceDetailsView.h"

namespace rigmere {

QWidget* makeDeviceDetails(const PresetIndex& index, const Device& device) {
    return new DeviceDetailsView(index, device);
}

QWidget* makeDeviceAttention(const PresetIndex& index, const RefList<Subscription>& problems, Navigator& nav,
                             std::function<void(const std::string&)> open) {
    return new AttentionList(problems, index, nav, std::move(open));
}

}  // namespace rigmere
