#pragma once
// Small presets for the diagram panes' tests: named devices and who
// subscribes to whom. A transmitter not among the names is absent from the
// preset, though its receivers still name it.
#include <map>
#include <string>
#include <vector>

#include "preset/PresetModel.h"

namespace rigmere::patchrig {

struct Feed {
    std::string tx;
    std::string rx;
    int count = 1;
};

inline Preset preset(const std::vector<std::string>& names, const std::vector<Feed>& feeds) {
    std::map<std::string, Device> byName;
    for (const std::string& n : names) {
        Device d;
        d.name = n;
        d.manufacturerName = "Halden";
        d.modelName = "IO-8";
        for (int i = 1; i <= 8; ++i) d.txChannels.emplace_back(i, "audio", "Out " + std::to_string(i));
        byName.emplace(n, std::move(d));
    }
    for (const Feed& f : feeds) {
        Device& rx = byName.at(f.rx);
        for (int i = 1; i <= f.count; ++i) {
            const int64_t id = static_cast<int64_t>(rx.rxChannels.size()) + 1;
            rx.rxChannels.emplace_back(id, "audio", "In " + std::to_string(id), f.tx, "Out " + std::to_string(i));
        }
    }
    Preset p;
    p.name = "Rig";
    for (const std::string& n : names) p.devices.push_back(byName.at(n));
    return p;
}

// Two devices named "FOH" of different models, as a support export may hold
// them: the first in the file, an IO-8, feeds "Mon"; the second, a Stagebox
// 32, listens to the absent "Ghost", which is its problem.
inline Preset twins() {
    Preset p = preset({"FOH", "Mon"}, {{"FOH", "Mon", 2}});
    Device second = p.devices[0];
    second.modelName = "Stagebox 32";
    second.rxChannels.emplace_back(1, "audio", "In 1", "Ghost", "Out 1");
    p.devices.push_back(std::move(second));
    return p;
}

}  // namespace rigmere::patchrig
