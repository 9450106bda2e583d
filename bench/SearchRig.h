#pragma once
// The rig the search benchmarks type into: racks of 64 transmit channels
// ("Vocal n" every eighth, else "Ch n") and 64 receive channels, four racks
// in five subscribed to the next rack, the fifth left spare.
#include <string>

#include "preset/PresetModel.h"

namespace rigmere::bench {

inline Preset searchRig(int devices) {
    const char* makers[] = {"Ostwind", "Halden", "Larkspur", "", "Box 9", "Box 10"};
    Preset p;
    p.devices.reserve(size_t(devices));
    for (int i = 0; i < devices; ++i) {
        Device d;
        d.name = "Rack " + std::to_string(i + 1);
        d.manufacturerName = makers[i % 6];
        d.modelName = "Stagebox 64";
        d.interfaces.push_back({0, "static", "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)});
        const std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            d.txChannels.emplace_back(c, "audio", (c % 8 == 0 ? "Vocal " : "Ch ") + std::to_string(c));
            if (i % 5 != 4) d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), next, "Ch " + std::to_string(c));
            else d.rxChannels.emplace_back(c, "audio", "Spare " + std::to_string(c));
        }
        p.devices.push_back(std::move(d));
    }
    return p;
}

}  // namespace rigmere::bench
