#pragma once
#include <cstdint>

namespace rigmere {

// Which page the console window's detail column shows. Two items are equal
// by case and, for a device, by its id.
struct ConsoleItem {
    enum class Case { device, overview, channels, outputs, io, cues, macros, log, loads, engine };

    Case which = Case::overview;
    int64_t deviceId = 0;  // only for `device`

    static ConsoleItem device(int64_t id) { return {Case::device, id}; }
    static constexpr ConsoleItem of(Case which) { return {which, 0}; }

    bool operator==(const ConsoleItem& other) const {
        return which == other.which && (which != Case::device || deviceId == other.deviceId);
    }
};

}  // namespace rigmere
