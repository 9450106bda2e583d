#pragma once
#include <string>
#include <unordered_map>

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
    // The switch whose configuration has this key; a key the rig does not
    // hold gives `fallback`.
    std::string ofKey(const std::string& key, const std::string& fallback) const;

private:
    std::unordered_map<const SwitchConfig*, std::string> shared_;
    std::unordered_map<std::string, const SwitchConfig*> byKey_;
};

}  // namespace rigmere
