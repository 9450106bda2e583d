/*
 * Builds the list of sentences that facts() returns, one helper for each subject. A helper with
 * nothing to report returns nothing and its sentence is left out, while the one on settings always
 * has something to say. Names taken from the configuration are isolated before they are put into a
 * sentence, and numbers and plurals are fitted to the count. Nothing is stored: the sentences are
 * made from the index's system each time, with the live stations as an optional addition.
 */
#include <algorithm>
#include <unordered_map>

#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "intercom/IntercomText.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"

// The plain-language sentences about a configuration shown on the overview
// and in the roles report.
namespace rigmere {

namespace txt = intercomText;

namespace {

// For text that is already safe to print as it stands, such as parts composed here; names from the
// save go through joinedNames.
std::string joined(const std::vector<std::string>& items, std::string_view separator = ", ") {
    return text::join(items, separator);
}

// The save's names listed in one of our sentences, each kept to itself so
// that one holding a direction override cannot reorder the sentence.
std::string joinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += text::isolated(name);
    }
    return out;
}

std::optional<std::string> registeredSentence(const IntercomSystem& system, const IntercomStations* stations) {
    std::vector<std::string> counted;
    for (const auto& [device, count] : system.registered) {
        // Wireless devices are left out because the sentence is about those the save does not tie
        // to a role, and the central station holds no role to speak of here.
        if (device.isWireless() || device.kind == IntercomDevice::Kind::centralStation) continue;
        counted.push_back(device.counted(count));
    }
    // Without such a device the whole explanation is dropped, not just the list.
    if (counted.empty()) return std::nullopt;
    std::string registered = "Registered: " + joined(counted) + ".";
    // A null pointer means there is no live status to join, so the reader is told where it could
    // come from; otherwise the number of stations that reported a role is given.
    if (!stations)
        return "The save ties each wireless beltpack to its role, but not the HelixNet stations: it does not say which "
               "station holds which role. A Support Info snapshot does, for the stations that were on. " +
               registered;
    return "A configuration ties each wireless beltpack to its role, but not the HelixNet stations. This snapshot's "
           "live status does: " +
           txt::number(stations->holding()) +
           " of them reported the role they held when it was made, and those are named under their roles. " + registered;
}

std::optional<std::string> unusedChannelsSentence(const std::vector<IntercomChannel>& unused) {
    if (unused.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& channel : unused) names.push_back(channel.name);
    return std::string(unused.size() == 1 ? "A channel" : "Channels") + " no role has on a key: " + joinedNames(names) +
           ".";
}

std::optional<std::string> strayPortsSentence(const std::vector<std::string>& stray, const IntercomIndex& index) {
    if (stray.empty()) return std::nullopt;
    std::vector<std::string> shown;
    // The ports are shown under the index's names for them, while the singular or plural is chosen
    // from the raw list, which has the same length.
    for (const std::string& port : stray) shown.push_back(index.shownName(port));
    return std::string("Arcadia port") + (stray.size() == 1 ? "" : "s") + " named but on no channel: " +
           joinedNames(shown) + ".";
}

std::vector<std::string> eventSentences(const std::vector<IntercomEvent>& events, const IntercomIndex& index) {
    std::vector<std::string> actions;
    std::unordered_map<std::string, std::vector<std::string>> rolesByAction;
    for (const auto& event : events) {
        // The finished phrase doubles as the grouping key: events that would read alike share one
        // sentence, and a different port name or channel starts another.
        std::string action = "\u201C" + text::isolated(txt::capitalized(event.action)) + "\u201D on " + index.shownName(event.port);
        if (!event.channel.empty()) action += " (on " + text::isolated(event.channel) + ")";
        auto [found, inserted] = rolesByAction.try_emplace(action);
        // Keeps the order in which the actions first appear, which the unordered map would lose.
        if (inserted) actions.push_back(action);
        found->second.push_back(event.role);
    }
    std::vector<std::string> sentences;
    for (const auto& action : actions) {
        auto& roles = rolesByAction[action];
        std::stable_sort(roles.begin(), roles.end(), [](const auto& a, const auto& b) { return naturalLess(a, b); });
        // Counts events, not distinct roles: a role with two equal events is counted and named
        // twice. Three events sharing a phrase give one sentence in the plural.
        std::string opening = roles.size() == 1 ? "A logic event sets" : txt::number(static_cast<int64_t>(roles.size())) + " logic events set";
        sentences.push_back(opening + " the action " + action + " for: " + joinedNames(roles) + ".");
    }
    return sentences;
}

std::optional<std::string> unknownKeysSentence(const IntercomSystem& system) {
    // Empty key slots are passed over; only keys that are present and of unknown kind are counted.
    int64_t n = 0;
    for (const auto& role : system.roles)
        for (const auto& key : role.keys)
            if (key && key->kind == IntercomKey::Kind::unknown) ++n;
    if (n == 0) return std::nullopt;
    bool one = n == 1;
    return txt::number(n) + " key" + (one ? " points" : "s point") + " at something Rigmere has no name for; " +
           (one ? "it is" : "they are") + " shown as the save wrote " + (one ? "it" : "them") + ".";
}

std::string settingsSentence(const std::vector<IntercomOddSetting>& odd) {
    const std::string opening = "Apart from its keys, every role of a device type has the same settings";
    if (odd.empty()) return opening + ".";
    // Up to four differences are spelled out one by one; from five on they are summed up by
    // setting.
    if (odd.size() <= 4) {
        std::vector<std::string> parts;
        for (const auto& setting : odd) {
            std::string part = text::isolated(setting.role) + " (" + text::isolated(setting.setting);
            // Both values are needed for the comparison; if either is missing, the sentence says
            // only that the setting differs.
            part += setting.value && setting.usual ? " " + text::isolated(*setting.value) + ", the others " + text::isolated(*setting.usual) + ")"
                                                   : " is set differently from the others)";
            parts.push_back(std::move(part));
        }
        // Parts are divided by semicolons because a part may have a comma of its own, before "the
        // others".
        return opening + ", except: " + joined(parts, "; ") + ".";
    }
    std::vector<std::pair<std::string, int64_t>> counts;
    std::unordered_map<std::string, size_t> slotOf;
    for (const auto& setting : odd) {
        // The slot is the size of counts before the new entry is added, so the append has to
        // follow at once. An index is stored because a reference would not survive the vector's
        // growth.
        auto [found, inserted] = slotOf.try_emplace(setting.setting, counts.size());
        if (inserted) counts.emplace_back(setting.setting, 0);
        ++counts[found->second].second;
    }
    // The most frequent come first and ties go by name. The names are distinct, so the order is
    // fully determined. The indexes in slotOf no longer fit after this and must not be used again.
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<std::string> top;
    for (size_t i = 0; i < counts.size() && i < 5; ++i)
        top.push_back(text::isolated(counts[i].first) + " (" + txt::number(counts[i].second) + ")");
    // The total counts every single difference, the list only kinds. With 12 differences over 7
    // settings it says 12, names the top five and ends with 2 more kinds.
    std::string out = "Apart from their keys, roles of one device type differ in " +
                      txt::number(static_cast<int64_t>(odd.size())) + " other settings: " + joined(top);
    // The test also protects the subtraction, which is unsigned and would wrap below five.
    if (counts.size() > 5)
        out += ", and " + txt::number(static_cast<int64_t>(counts.size() - 5)) + " more kinds.";
    else
        out += ".";
    return out;
}

}  // namespace

// The order of the calls is the order in which the sentences are shown. The result is never empty,
// since the settings sentence is added without a condition.
std::vector<std::string> IntercomIndex::facts(const IntercomStations* stations) const {
    std::vector<std::string> out;
    if (auto sentence = registeredSentence(system_, stations)) out.push_back(std::move(*sentence));
    if (auto sentence = unusedChannelsSentence(unusedChannels())) out.push_back(std::move(*sentence));
    if (auto sentence = strayPortsSentence(system_.strayPorts, *this)) out.push_back(std::move(*sentence));
    for (auto& sentence : eventSentences(system_.events, *this)) out.push_back(std::move(sentence));
    if (auto sentence = unknownKeysSentence(system_)) out.push_back(std::move(*sentence));
    out.push_back(settingsSentence(system_.oddSettings));
    return out;
}

}  // namespace rigmere
