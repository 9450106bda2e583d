#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "preset/ChangeKind.h"
#include "util/Hash.h"
#include "util/UnpairedByKey.h"

// The comparison of two saves of an intercom configuration: one row per
// difference, tagged by area, in the order the areas are compared.
namespace rigmere {

// The declaration order is the order of areas everywhere they are listed.
enum class IntercomChangeArea { role, key, setting, channel, network, transceiver, unit, port, event, system };

inline constexpr std::array<IntercomChangeArea, 10> allChangeAreas{
    IntercomChangeArea::role,    IntercomChangeArea::key,  IntercomChangeArea::setting,     IntercomChangeArea::channel,
    IntercomChangeArea::network, IntercomChangeArea::transceiver, IntercomChangeArea::unit, IntercomChangeArea::port,
    IntercomChangeArea::event,   IntercomChangeArea::system};

std::string_view rawValue(IntercomChangeArea area);
std::string plural(IntercomChangeArea area);
// Exactly one of the ten raw values, else none.
std::optional<IntercomChangeArea> changeAreaFromRawValue(std::string_view raw);

struct IntercomChange {
    int64_t id = 0;
    IntercomChangeArea area = IntercomChangeArea::role;
    ChangeKind kind = ChangeKind::changed;
    std::string subject;
    std::string department;
    std::optional<int64_t> roleId;
    std::optional<int64_t> channelId;
    std::string field;
    std::string before;
    std::string after;

    bool operator==(const IntercomChange&) const = default;
};

struct IntercomDiffSummary {
    int64_t rolesAdded = 0;
    int64_t rolesRemoved = 0;
    int64_t rolesChanged = 0;
    int64_t keysChanged = 0;
    int64_t settingsChanged = 0;
    int64_t channelsChanged = 0;
    int64_t hardwareChanged = 0;

    bool operator==(const IntercomDiffSummary&) const = default;
};

// Items of two lists matched one to one: by key first, then by name, each
// older item used at most once. The n-th newer item of a key or name meets
// the first older item of it not yet used, so a save compared with itself
// pairs every item with itself even where keys and names repeat. Pairs come
// in the order they were formed.
template <typename T>
struct IntercomPairing {
    std::vector<std::pair<const T*, const T*>> pairs;
    std::vector<const T*> added;
    std::vector<const T*> removed;
};

template <typename T, typename KeyOf, typename NameOf>
IntercomPairing<T> pairItems(const std::vector<T>& older, const std::vector<T>& newer, KeyOf keyOf, NameOf nameOf) {
    UnpairedByKey byKey, byName;
    for (size_t i = 0; i < older.size(); ++i) {
        std::optional<std::string> key = keyOf(older[i]);
        if (key && !key->empty()) byKey.add(*key, i);
        byName.add(nameOf(older[i]), i);
    }
    std::vector<bool> used(older.size(), false);
    IntercomPairing<T> result;
    std::vector<const T*> waiting;
    for (const T& item : newer) {
        std::optional<std::string> key = keyOf(item);
        if (key && !key->empty()) {
            if (std::optional<size_t> found = byKey.take(*key, used)) {
                result.pairs.emplace_back(&older[*found], &item);
                continue;
            }
        }
        waiting.push_back(&item);
    }
    for (const T* item : waiting) {
        if (std::optional<size_t> found = byName.take(nameOf(*item), used))
            result.pairs.emplace_back(&older[*found], item);
        else
            result.added.push_back(item);
    }
    for (size_t i = 0; i < older.size(); ++i)
        if (!used[i]) result.removed.push_back(&older[i]);
    return result;
}

// The result of one comparison. The two indexes are shared and never changed.
struct IntercomDiff {
    std::shared_ptr<const IntercomIndex> older;
    std::shared_ptr<const IntercomIndex> newer;
    bool sameSystem = false;
    std::vector<IntercomChange> changes;
    IntercomDiffSummary summary;
    std::vector<std::string> settingsOnlyInOne;

    // Never fails; the caller decides which save is the older one.
    static IntercomDiff compare(std::shared_ptr<const IntercomIndex> older, std::shared_ptr<const IntercomIndex> newer);

    // A key in the words of the key rows; an empty slot gives empty text.
    static std::string words(const std::optional<IntercomKey>& key);
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::IntercomChange> {
    size_t operator()(const rigmere::IntercomChange& change) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(change.id);
        hasher.feed(rigmere::rawValue(change.area));
        hasher.feed(rigmere::rawValue(change.kind));
        hasher.feed(change.subject);
        hasher.feed(change.department);
        hasher.feed(change.roleId);
        hasher.feed(change.channelId);
        hasher.feed(change.field);
        hasher.feed(change.before);
        hasher.feed(change.after);
        return hasher.finish();
    }
};
