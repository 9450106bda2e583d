#pragma once
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchCsv.h"
#include "switches/SwitchRig.h"
#include "util/ShownText.h"
#include "windows/switches/model/SwitchItem.h"

// What the switch window decides apart from its widgets: where it opens,
// which page a selection shows, what its Export menu offers and where the
// file panels take it.
namespace rigmere::SwitchWindowModel {

inline constexpr char searchPrompt[] = "Search switches, ports and VLANs";

// The given selection unchanged; else the one switch's page, the overview
// of several, or the topology of Engage's drawing alone.
std::optional<SwitchItem> initialSelection(const SwitchRig& rig, const std::optional<SwitchItem>& given);

// The detail column's page. `empty` stands for "Choose a view": no
// selection, or a switch the rig does not hold.
struct Route {
    enum class Page { empty, overview, vlans, multicast, av, management, links, topology, checks, compare, device };
    Page page = Page::empty;
    const SwitchConfig* sw = nullptr;  // for `device`
    bool operator==(const Route&) const = default;
};
Route route(const std::optional<SwitchItem>& selection, const SwitchRig& rig);

// A search text the render mode hands down fills the field unless it is
// empty or begins with U+0001; none: leave the field as it is.
std::optional<std::string> searchFromRender(const std::string& renderSearch);

// One entry of the toolbar's Export menu.
struct ExportItem {
    enum class Action { csv, changes, topology, divider };
    Action action = Action::csv;
    SwitchCSVKind kind = SwitchCSVKind::ports;  // for `csv`
    std::string title;
    bool enabled = true;
    bool operator==(const ExportItem&) const = default;
};
std::vector<ExportItem> exportItems(const SwitchRig& rig, bool hasChanges, bool hasDrawing);
ShownText exportHelp(const SwitchRig& rig);

// Where the window goes once a file the user accepted in a panel has been
// read, for a user still on the page they asked from: the compare panel
// shows Compare; the topology panel shows Links, unless the Topology page
// is showing, which stays.
SwitchItem afterCompareChosen();
SwitchItem afterTopologyChosen(const std::optional<SwitchItem>& current);

}  // namespace rigmere::SwitchWindowModel
