#pragma once
// Saves of the three families whose records share keys, for the benchmarks
// of their comparisons: Dante devices of one name, intercom roles of one id,
// name and kind, and switches of one host name. Three shapes each:
//   pairs     every key held by two records, the newer save a copy of the
//             older with each pair in the other order;
//   sixteens  every key held by sixteen records, each changed in the newer
//             save (no record equal to one of the other save);
//   one key   every record under one key, each changed, the newer save in
//             reverse order (a hostile file).
#include <memory>
#include <string>
#include <vector>

#include "GeneratedSwitch.h"
#include "intercom/IntercomIndex.h"
#include "preset/PresetModel.h"
#include "switches/SwitchConfigParser.h"
#include "switches/SwitchRig.h"

namespace rigmere::bench::twins {

enum class Shape { pairs, sixteens, oneKey };

inline const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::pairs: return "pairs";
        case Shape::sixteens: return "sixteens";
        case Shape::oneKey: return "one key";
    }
    return "";
}

// The key group of record i, and the place it takes in the newer save.
inline int groupOf(Shape shape, int i) {
    switch (shape) {
        case Shape::pairs: return i / 2;
        case Shape::sixteens: return i / 16;
        case Shape::oneKey: return 0;
    }
    return 0;
}

inline std::vector<int> newerOrder(Shape shape, int count) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (shape == Shape::pairs) order.push_back((i ^ 1) < count ? i ^ 1 : i);
        else if (shape == Shape::oneKey) order.push_back(count - 1 - i);
        else order.push_back(i);
    }
    return order;
}

inline bool changedInNewer(Shape shape) { return shape != Shape::pairs; }

inline Preset preset(Shape shape, int count, bool newer) {
    Preset p;
    for (int n = 0; n < count; ++n) {
        const int i = newer ? newerOrder(shape, count)[static_cast<size_t>(n)] : n;
        Device d;
        d.name = "Rack " + std::to_string(groupOf(shape, i));
        d.modelName = "Rio3224-D2";
        d.sampleRate = "48000";
        std::string label = "Line " + std::to_string(i);
        if (newer && changedInNewer(shape)) label += " new";
        d.txChannels = {TxChannel(1, "audio", label), TxChannel(2, "audio", "Spare")};
        d.rxChannels = {RxChannel(1, "audio", "In 1", "Desk", "Out " + std::to_string(i % 64))};
        p.devices.push_back(std::move(d));
    }
    return p;
}

inline std::shared_ptr<const IntercomIndex> intercom(Shape shape, int count, bool newer) {
    IntercomSystem s;
    s.systemId = "BENCH";
    s.name = "Bench";
    for (int c = 1; c <= 8; ++c) {
        IntercomChannel channel;
        channel.id = c;
        channel.name = "CH " + std::to_string(c);
        s.channels.push_back(std::move(channel));
    }
    for (int n = 0; n < count; ++n) {
        const int i = newer ? newerOrder(shape, count)[static_cast<size_t>(n)] : n;
        IntercomRole role;
        role.id = groupOf(shape, i) + 1;
        role.name = "Role " + std::to_string(role.id);
        role.storedName = role.name;
        role.type = "HRM-4X";
        role.device = IntercomDevice(role.type);
        role.units = {"Unit " + std::to_string(i) + (newer && changedInNewer(shape) ? " new" : "")};
        IntercomKey key;
        key.kind = IntercomKey::Kind::channel;
        const int64_t target = i % 8 + 1;
        key.targets = {IntercomTarget::channel(target, "CH " + std::to_string(target))};
        key.talkMode = "latching";
        key.activation = "talklisten";
        role.keys = {key, key};
        s.roles.push_back(std::move(role));
    }
    return std::make_shared<const IntercomIndex>(std::move(s));
}

inline SwitchRig rig(Shape shape, int count, bool newer) {
    std::vector<SwitchConfig> switches;
    for (int n = 0; n < count; ++n) {
        const int i = newer ? newerOrder(shape, count)[static_cast<size_t>(n)] : n;
        std::string text = generatedSwitch(i, count);
        const std::string unit = "hostname \"unit" + std::to_string(i) + "\"";
        text.replace(text.find(unit), unit.size(), "hostname \"sw" + std::to_string(groupOf(shape, i)) + "\"");
        if (newer && changedInNewer(shape)) text += "logging host 10.1.0." + std::to_string(i % 250) + "\n";
        switches.push_back(SwitchConfigParser::parse(text, "unit" + std::to_string(i) + ".cfg", std::nullopt));
    }
    return SwitchRig(SwitchRig::Source::folder, "bench", std::move(switches));
}

}  // namespace rigmere::bench::twins
