#pragma once

#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomRole.h"
#include "intercom/IntercomSystem.h"

namespace rigmere {

// A department of roles, known by the short code its role names begin with.
struct IntercomDepartment {
    // The code of the Central Station's own roles (its front-panel keys).
    static constexpr std::string_view base = "Arcadia";

    std::string code;
    std::optional<std::string> words;
    std::vector<IntercomRole> roles;

    const std::string& id() const { return code; }
    bool isBase() const { return code == base; }
    std::string title() const;
    // The department's device kinds with the number of its roles of each.
    std::vector<IntercomDeviceCount> mix() const;
    std::string summary() const;
    // The summary of this department's code and words over `roles`, some of
    // its roles in their order (those a search keeps), none of them copied.
    std::string summaryOf(const std::vector<const IntercomRole*>& roles) const;

    bool operator==(const IntercomDepartment&) const = default;
};

// Groups roles by device (first appearance first) and orders the groups by
// device rank, stably.
std::vector<IntercomDeviceCount> countDevices(const std::vector<const IntercomRole*>& roles);

}  // namespace rigmere
