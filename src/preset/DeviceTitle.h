#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "util/TwinTitle.h"
#include "util/ShownText.h"

namespace rigmere {

class PresetIndex;
struct Device;
struct LiveDevice;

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
// The same as a view takes it, made of its parts: the name and the model
// each through the name step, our words between them.
ShownText shownText(const PresetIndex& index, const Device& device);
// The same for the device a live snapshot's record stands for; a record the
// preset holds no device of shows its name through the label step.
std::string shown(const PresetIndex& index, const LiveDevice& record);
// The same for a name by which one device refers to another, as a page or
// a report shows it: that of the first device of the name; a name the index
// does not hold as it is, through the label step.
std::string shownOfName(const PresetIndex& index, std::string_view name);
// What `shown` adds after the name, without the separator that joins it
// ("D 20:4L", "AVIO-USB · 1 of 2"); empty where no other device bears the
// name. For a view that must cut a long name and keep what tells it apart.
std::string telling(const PresetIndex& index, const Device& device);
// The wording alone, for anything else named by a name that repeats (two
// switches of one host name): `name`, then " · " and `model` unless it is
// empty, then " · " and `place` unless it is empty.
std::string composed(const std::string& name, const std::string& model, const std::string& place);
// Every device of a file as `shown` names it, by its place in the file,
// worked out in one pass: for a list whose rows name devices of a file that
// no index was built for (a comparison's, by the places its rows carry).
std::vector<std::string> allShown(const std::vector<Device>& devices);
// The same as shown texts made of their parts, each saying whether it ends
// in a place: for a comparison's row, which must say so where it names a
// device by another save's count.
std::vector<TwinTitle> allTitles(const std::vector<Device>& devices);
// Where a device's name stands on a line of its own (a box's title, a page
// heading): what goes under or beside it, the maker and model through the
// label step, then its place among those of its name and model
// ("Northfield SB-32 · 1 of 2").
std::string makerAndPlace(const PresetIndex& index, const Device& device);
// The device's place among the devices of its name and model ("1 of 2");
// empty where no other device shares both.
std::string placeAmongLike(const PresetIndex& index, const Device& device);

}  // namespace DeviceTitle
}  // namespace rigmere
