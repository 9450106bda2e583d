/*
 * Two passes over the list tell repeated names apart. The first counts each name and reserves it
 * as taken; the second copies single names through and tries numbered candidates for shared ones
 * until a free one turns up.
 */
#include "console/DeviceNames.h"

#include <unordered_map>
#include <unordered_set>

namespace rigmere::DeviceNames {

std::vector<std::string> numbered(const std::vector<std::string>& names) {
    std::unordered_map<std::string, size_t> occurrences;
    std::unordered_set<std::string> taken;
    occurrences.reserve(names.size());
    taken.reserve(names.size());
    // Every original name is reserved first, so a candidate also avoids names further down the
    // list.
    for (const std::string& name : names) {
        ++occurrences[name];
        taken.insert(name);
    }
    std::unordered_map<std::string, size_t> counters;
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        if (occurrences[name] < 2) {
            out.push_back(name);
            continue;
        }
        size_t& counter = counters[name];
        std::string candidate;
        do candidate = name + " " + std::to_string(++counter);
        while (!taken.insert(candidate).second);
        out.push_back(std::move(candidate));
    }
    return out;
}

}  // namespace rigmere::DeviceNames
