#pragma once
#include <optional>
#include <string>
#include <vector>

// The strip of devices visited lately, above the Dante window's page.
namespace rigmere::TrailStripModel {

inline constexpr const char* caption = "Trail";
inline constexpr const char* separator = "›";

struct Entry {
    std::string name;
    bool current = false;
    std::string tooltip;  // "You are here" or "Back to <name>"
    bool operator==(const Entry&) const = default;
};

// Entries are told apart by position: a name given twice is shown twice.
std::vector<Entry> entries(const std::vector<std::string>& names, const std::optional<std::string>& current);

// The window shows the strip only for two names or more.
inline bool isShown(const std::vector<std::string>& trail) { return trail.size() >= 2; }

}  // namespace rigmere::TrailStripModel
