#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "preset/PresetIndex.h"
#include "util/Sentence.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

// What the Dante window decides apart from its widgets: the page a
// selection shows, how the search field moves the window to the search page
// and back, and which names the open action accepts.
namespace rigmere::DanteWindowModel {

struct Route {
    enum class Page { empty, overview, map, network, sources, patch, compare, search, events, device, absent };
    Page page = Page::empty;
    std::string device;  // for `device` and `absent`
    bool operator==(const Route&) const = default;
};
Route route(const std::optional<SidebarItem>& selection, const PresetIndex& index);

// The placeholders' texts.
inline constexpr char emptyTitle[] = "Choose a device";
inline constexpr char emptyText[] = "Pick a device in the sidebar, or search for a channel.";
inline constexpr char absentTitle[] = "Absent when saved";
ShownText absentText(const std::string& name);

inline constexpr char searchPrompt[] = "Search devices and channels";

// The selection and the page remembered for when the search is cleared.
struct SearchState {
    std::optional<SidebarItem> selection;
    std::optional<SidebarItem> returnTo;
    bool operator==(const SearchState&) const = default;
};
// The search field's text changed to `text`.
SearchState searchChanged(const SearchState& state, const std::string& text);
// Return was pressed in the search field holding `text`.
SearchState searchSubmitted(const SearchState& state, const std::string& text);

// The page `open(name)` selects: the device's, held or named as missing by
// subscriptions; none for any other name. Links know a device by its name
// alone: of two devices of that name the one `shown` stays, else the first.
std::optional<SidebarItem> openDevice(const PresetIndex& index, const std::string& name,
                                      const std::optional<SidebarItem>& shown = std::nullopt);

// The device a device item names: the ordinal-th of its name in the index's
// device order; null when the index holds no such device.
const Device* deviceOf(const PresetIndex& index, const SidebarItem& item);
// The item that names this device of the index's.
SidebarItem itemOf(const PresetIndex& index, const Device& device);

// How a device is named where only its name would show (the trail, rows,
// lists, menu items), as DeviceTitle words it: the name, with the model where
// another device shares the name ("Amp 10 · D 20:4L"), and its place among
// those of that model where the model is shared too ("… · 1 of 2").
std::string deviceTitle(const PresetIndex& index, const Device& device);
// The same for a device item; an item of no device is its name.
std::string deviceTitle(const PresetIndex& index, const SidebarItem& item);
// The same for a device's record in the index's live snapshot; a record no
// device takes is its name.
std::string deviceTitle(const PresetIndex& index, const LiveDevice& record);
// A device's title as a page draws it, where the sidebar shows the name: the
// name and the model each through the label step, so a control character
// shows as U+FFFD, never as a box or a line break.
std::string shownDeviceTitle(const PresetIndex& index, const Device& device);
std::string shownDeviceTitle(const PresetIndex& index, const SidebarItem& item);
std::string shownDeviceTitle(const PresetIndex& index, const LiveDevice& record);
// The same for a name by which one device refers to another (a
// subscription's transmitter): that of the device the name resolves to, the
// first of that name; a name no device holds as it is.
std::string titleOfName(const PresetIndex& index, std::string_view name);
// The same as a page shows it (shownDeviceTitle, or the name through the label step).
std::string shownTitleOfName(const PresetIndex& index, std::string_view name);
// A device's title in a menu item or an alert (deviceTitle's words): the
// name through the sentence's name step, so no more of it is quoted than a
// sentence quotes, and what tells it apart whole after it.
Sentence deviceSentence(const PresetIndex& index, const Device& device);
// The titles of a device item and of a name as a view takes them, made of
// their parts (DeviceTitle::shownText); a name of no device through the name
// step alone.
ShownText shownTitle(const PresetIndex& index, const SidebarItem& item);
ShownText shownTitleOf(const PresetIndex& index, std::string_view name);
// The device a live record stands for, as shownTitle names it; a record the
// preset holds no device of, by its name.
ShownText shownTitle(const PresetIndex& index, const LiveDevice& record);

// A search text the render mode hands down fills the field unless it is
// empty or begins with U+0001; none: leave the field as it is.
std::optional<std::string> searchFromRender(const std::string& renderSearch);

}  // namespace rigmere::DanteWindowModel
