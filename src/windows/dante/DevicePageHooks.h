#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

class Navigator;

// The two parts of a device page that other pages share: the Details mode's
// form and the attention pop-over's list of the device's own problems.
QWidget* makeDeviceDetails(const PresetIndex& index, const Device& device);

// `problems` are the device's own subscriptions that need attention, in
// index order. A row of the list sets `nav.focus` and calls `openItem` with
// the device it names (`open` with its name where there is no `openItem`).
QWidget* makeDeviceAttention(const PresetIndex& index, const RefList<Subscription>& problems, Navigator& nav,
                             std::function<void(const std::string&)> open,
                             std::function<void(const SidebarItem&)> openItem = {});

}  // namespace rigmere
