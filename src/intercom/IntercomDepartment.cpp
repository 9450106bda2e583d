/*
 * Counts roles by device and words a department for display. countDevices does the counting; mix
 * hands it pointers to the department's own roles, and summary goes through summaryOf, so a whole
 * department and a filtered part of it are worded by the same code. In title and summaryOf the
 * base department gets a fixed text, and its roles are not read.
 */
#include "intercom/IntercomDepartment.h"

#include <algorithm>
#include <unordered_map>

#include "intercom/IntercomText.h"
#include "util/QuotedText.h"

namespace rigmere {

std::vector<IntercomDeviceCount> countDevices(const std::vector<const IntercomRole*>& roles) {
    std::vector<IntercomDeviceCount> counts;
    std::unordered_map<IntercomDevice, size_t> slotOf;
    for (const IntercomRole* role : roles) {
        // counts.size() is the slot a new device will take; on a repeat, found->second is the
        // earlier slot. Devices A, B, A give A 2 and B 1.
        auto [found, inserted] = slotOf.try_emplace(role->device, counts.size());
        if (inserted) counts.push_back({role->device, 0});
        ++counts[found->second].count;
    }
    // Unknown codes share one rank, so only a stable sort keeps them in order of first appearance.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.device.order() < b.device.order();
    });
    return counts;
}

std::string IntercomDepartment::title() const { return isBase() ? "Arcadia front panel" : code; }

std::vector<IntercomDeviceCount> IntercomDepartment::mix() const {
    std::vector<const IntercomRole*> pointers;
    pointers.reserve(roles.size());
    for (const auto& role : roles) pointers.push_back(&role);
    return countDevices(pointers);
}

std::string IntercomDepartment::summary() const {
    std::vector<const IntercomRole*> pointers;
    pointers.reserve(roles.size());
    for (const auto& role : roles) pointers.push_back(&role);
    return summaryOf(pointers);
}

std::string IntercomDepartment::summaryOf(const std::vector<const IntercomRole*>& roles) const {
    if (isBase()) return "the Central Station's own keys";
    std::string out;
    if (words) out += text::isolated(*words) + " \u00B7 ";
    out += intercomText::number(static_cast<int64_t>(roles.size())) + " role";
    if (roles.size() != 1) out += 's';
    out += " \u00B7 ";
    bool first = true;
    for (const auto& pair : countDevices(roles)) {
        if (!first) out += ", ";
        out += pair.device.counted(pair.count);
        first = false;
    }
    return out;
}

}  // namespace rigmere
