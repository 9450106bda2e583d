#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "util/TwinTitle.h"

namespace rigmere {

class SwitchRig;
struct SwitchConfig;

// How the switches of one rig are named where only a switch's name would
// show (rows, sidebar, notes). Host names repeat in real rigs: where another
// switch of the rig bears the name, its model follows after " · "; where
// another of the name has that model too, its place among them in the rig's
// order ("FOH · GS724TP · 1 of 2"), as the Dante window names devices. Built
// once per rig, then only read.
class SwitchTitles {
public:
    explicit SwitchTitles(const SwitchRig& rig);

    // A switch of the rig; any other switch is its name.
    std::string of(const SwitchConfig& sw) const;
    // The same with the name and the model each through `shown` (the window's
    // label step), so neither reaches into the other or the words around.
    std::string of(const SwitchConfig& sw, const std::function<std::string(std::string_view)>& shown) const;
    // As a page shows it: through the label step.
    std::string shown(const SwitchConfig& sw) const;
    // The same, as a window hands it to a view: made of its parts, each
    // through the name step.
    ShownText shownText(const SwitchConfig& sw) const { return title(sw).text; }
    // Whether the switch's title says more than its name: another switch of
    // the rig bears the name.
    bool tells(const SwitchConfig& sw) const { return shared_.count(&sw) > 0; }
    // A switch's title and one of its ports, as a sentence names a port:
    // after a blank ("FOH-SW1 1/0/5"). A title that tells the switch from
    // others of its name (`tells`) ends in its model or place, which a blank
    // would run into the port ("… · 1 of 2 1/0/5"): there the port is set
    // apart by the title's own separator ("… · 1 of 2 · 1/0/5").
    static std::string withPort(const std::string& title, const std::string& port, bool tells);
    // The switch whose configuration has this key; a key the rig does not
    // hold gives `fallback`.
    std::string ofKey(const std::string& key, const std::string& fallback) const;
    // The same as a page shows it.
    std::string shownOfKey(const std::string& key, const std::string& fallback) const;
    // The same as a window hands it to a view; the fallback is a name.
    ShownText shownTextOfKey(const std::string& key, const std::string& fallback) const;
    // The switch whose configuration has this key as a page shows it, made
    // of its parts; none for a key the rig does not hold, or an empty one.
    std::optional<TwinTitle> titleOfKey(const std::string& key) const;

private:
    // A switch's place among those of its host name and model; `count` is
    // under 2 where its model is its own.
    struct Place {
        size_t at = 0;
        size_t count = 0;
    };
    TwinTitle title(const SwitchConfig& sw) const;

    // The switches that share their host name.
    std::unordered_map<const SwitchConfig*, Place> shared_;
    std::unordered_map<std::string, const SwitchConfig*> byKey_;
};

}  // namespace rigmere
