#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace rigmere {

// What happened to one item between two saves. Shared by the Dante preset
// comparison and the intercom comparison, so it lives on its own. The
// declaration order is the order of `<`.
enum class ChangeKind { added, removed, changed, renamed };

inline constexpr std::array<ChangeKind, 4> allChangeKinds{ChangeKind::added, ChangeKind::removed,
                                                          ChangeKind::changed, ChangeKind::renamed};

constexpr std::string_view rawValue(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::added: return "Added";
        case ChangeKind::removed: return "Removed";
        case ChangeKind::changed: return "Changed";
        case ChangeKind::renamed: return "Renamed";
    }
    return {};
}

// Exactly one of the four raw values, else none.
constexpr std::optional<ChangeKind> changeKindFromRawValue(std::string_view raw) {
    for (ChangeKind kind : allChangeKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

}  // namespace rigmere
