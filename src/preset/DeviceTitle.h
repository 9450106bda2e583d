#pragma once
#include <string>

namespace rigmere {

class PresetIndex;
struct Device;

// How a device of an index is named where only its name would show (lists,
// trails, menu items, notes). Names repeat in real rigs: where another device
// bears the name, the model follows it after " · " ("Amp 10 · D 20:4L");
// where another of that name has that model too, the device's place among
// them follows as well ("avio-usb-1 · AVIO-USB · 1 of 2"). The place is
// counted in file order, which every save has; a Dante id may be absent or
// shared, so it could not tell every such pair apart. A device not of the
// index stands for the first of its name.
namespace DeviceTitle {

std::string of(const PresetIndex& index, const Device& device);
// The same as a page or a report shows it: the name and the model each
// through the label step (text::shownFileText), so neither reaches into the
// other or into the words around the title.
std::string shown(const PresetIndex& index, const Device& device);
// The wording alone, for anything else named by a name that repeats (two
// switches of one host name): `name`, then " · " and `model` unless it is
// empty, then " · " and `place` unless it is empty.
std::string composed(const std::string& name, const std::string& model, const std::string& place);
// The device's place among the devices of its name and model ("1 of 2");
// empty where no other device shares both.
std::string placeAmongLike(const PresetIndex& index, const Device& device);

}  // namespace DeviceTitle
}  // namespace rigmere
