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
#include "util/TwinPairing.h"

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
    // On `role`, `key` and `setting` rows: where the role stands in each
    // save, its place among that index's roles; none in the save that does
    // not hold it. Two roles may share an id and a name, so a row finds its
    // role by these.
    std::optional<size_t> olderPlace;
    std::optional<size_t> newerPlace;
    // On those rows, the role's device kind ("HelixNet beltpack") where
    // another role of its save (the newer, where it holds the role) shares
    // its id and name; else empty.
    std::string deviceKind;

    // The subject as the changes report names it, through the label step:
    // with the device kind, where there is one, after " · ". The CSV writes
    // the subject alone; a window names a role as its own save does.
    std::string shownSubject() const;
    // Before and after as a page or a report shows them: each name of the
    // saves in them through the label step on its own, so none reorders the
    // words or the other names beside it. The lists keep the texts above.
    std::string shownBefore;
    std::string shownAfter;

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

// Items of two lists matched one to one: by key and kind first, then by key,
// then by name and kind, then by name, each older item used at most once. A
// kind tells two records of one key apart (two roles of one id serving two
// kinds of beltpack); a list whose records have no kind passes "" for it. In
// each step the items of one text pair equal ones first, then the most
// alike, then in order (TwinPairing), so a save compared with a copy of
// itself in any order pairs every item with itself even where keys and names
// repeat. `likenessOf(item, older)` lists what the comparison reads of an
// item, in the newer save's terms. Pairs found by key come first, in newer
// order, then those found by name, in newer order.
template <typename T>
struct IntercomPairing {
    std::vector<std::pair<const T*, const T*>> pairs;
    std::vector<const T*> added;
    std::vector<const T*> removed;
};

namespace pairing {
// A key and a kind as one text that no other pair of texts gives.
inline std::string keyAndKind(std::string_view key, std::string_view kind) {
    return std::to_string(key.size()) + ":" + std::string(key) + std::string(kind);
}
}  // namespace pairing

template <typename T, typename KeyOf, typename KindOf, typename NameOf, typename LikenessOf>
IntercomPairing<T> pairItems(const std::vector<T>& older, const std::vector<T>& newer, KeyOf keyOf, KindOf kindOf,
                             NameOf nameOf, LikenessOf likenessOf) {
    using pairing::keyAndKind;
    using Key = TwinPairing::Key;
    const auto keyed = [&](const T& item) -> Key {
        std::optional<std::string> key = keyOf(item);
        return key && !key->empty() ? key : std::nullopt;
    };
    const auto keyedAndKind = [&](const T& item) -> Key {
        Key key = keyed(item);
        return key ? Key(keyAndKind(*key, kindOf(item))) : std::nullopt;
    };
    const auto named = [&](const T& item) -> Key { return std::string(nameOf(item)); };
    const auto namedAndKind = [&](const T& item) -> Key { return keyAndKind(nameOf(item), kindOf(item)); };
    const auto keys = [](const std::vector<T>& items, const auto& textOf) {
        std::vector<Key> out;
        out.reserve(items.size());
        for (const T& item : items) out.push_back(textOf(item));
        return out;
    };
    TwinPairing twins(
        older.size(), newer.size(), [&](size_t i) { return likenessOf(older[i], true); },
        [&](size_t i) { return likenessOf(newer[i], false); });
    twins.pairBy(keys(older, keyedAndKind), keys(newer, keyedAndKind));
    twins.pairBy(keys(older, keyed), keys(newer, keyed));
    IntercomPairing<T> result;
    std::vector<bool> byKeyFound(newer.size(), false);
    for (size_t i = 0; i < newer.size(); ++i)
        if (std::optional<size_t> partner = twins.partnerOf(i)) {
            result.pairs.emplace_back(&older[*partner], &newer[i]);
            byKeyFound[i] = true;
        }
    twins.pairBy(keys(older, namedAndKind), keys(newer, namedAndKind));
    twins.pairBy(keys(older, named), keys(newer, named));
    for (size_t i = 0; i < newer.size(); ++i) {
        if (byKeyFound[i]) continue;
        if (std::optional<size_t> partner = twins.partnerOf(i))
            result.pairs.emplace_back(&older[*partner], &newer[i]);
        else
            result.added.push_back(&newer[i]);
    }
    for (size_t i = 0; i < older.size(); ++i)
        if (!twins.isPaired(i)) result.removed.push_back(&older[i]);
    return result;
}

// Items whose records have no kind.
template <typename T, typename KeyOf, typename NameOf, typename LikenessOf>
IntercomPairing<T> pairItems(const std::vector<T>& older, const std::vector<T>& newer, KeyOf keyOf, NameOf nameOf,
                             LikenessOf likenessOf) {
    return pairItems(older, newer, keyOf, [](const T&) { return std::string(); }, nameOf, likenessOf);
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
    // The same as a page shows it, each name through the label step.
    static std::string shownWords(const std::optional<IntercomKey>& key);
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
