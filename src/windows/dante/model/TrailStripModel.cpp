#include "windows/dante/model/TrailStripModel.h"

namespace rigmere::TrailStripModel {

std::vector<Entry> entries(const std::vector<std::string>& names, const std::optional<std::string>& current) {
    std::vector<Entry> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        const bool here = current && *current == name;
        out.push_back({name, here, here ? std::string("You are here") : "Back to " + name});
    }
    return out;
}

}  // namespace rigmere::TrailStripModel
