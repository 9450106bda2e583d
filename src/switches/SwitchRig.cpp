/*
 * Holds a set of switch configurations in natural name order and answers questions across them:
 * which VLAN ids exist, which switches define one, and which ports lead to which switch. The
 * constructor fixes the order, and links refer to switches by their place in it. Links are found
 * from text alone: tag() brings switch names and port naming texts to one key form, and links()
 * joins the two on that key.
 */
#include "switches/SwitchRig.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <utf8proc.h>

#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

// Indexed by the numeric value of Source, so the order must follow its declaration: config,
// folder, backup, engage. The lookup from title to Source relies on the same order.
constexpr std::array<std::string_view, 4> kSourceTitles = {
    "Switch configuration", "Folder of switch configurations", "Engage backup", "Engage tech-support file"};
// Paired in the same way with Check::Kind: notice, differs, worth.
constexpr std::array<std::string_view, 3> kKindWords = {"Notice", "Differs", "Worth a look"};

// Goes by Unicode category rather than ASCII, so accented letters and other scripts stay in a tag
// while punctuation, spaces and symbols fall out.
bool isLetterOrNumber(char32_t cp) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
        return true;
    default:
        return false;
    }
}

// Untagged and tagged ids together, each once, ascending.
std::vector<int64_t> carried(const SwitchConfig& config, const SwitchPort& port) {
    auto m = config.membership(port);
    std::vector<int64_t> ids = std::move(m.untagged);
    ids.insert(ids.end(), m.tagged.begin(), m.tagged.end());
    // Link::agrees() compares two of these lists with plain equality, which works only if both are
    // sorted and free of repeats. Untagged 1 with tagged 20, 10 becomes 1, 10, 20.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

std::string_view SwitchRig::sourceTitle(Source source) { return kSourceTitles[static_cast<size_t>(source)]; }

std::optional<SwitchRig::Source> SwitchRig::sourceFromTitle(std::string_view title) {
    for (size_t i = 0; i < kSourceTitles.size(); ++i)
        if (kSourceTitles[i] == title) return static_cast<Source>(i);
    return std::nullopt;
}

std::string_view SwitchRig::Check::kindWord(Kind kind) { return kKindWords[static_cast<size_t>(kind)]; }

std::optional<SwitchRig::Check::Kind> SwitchRig::Check::kindFromWord(std::string_view word) {
    for (size_t i = 0; i < kKindWords.size(); ++i)
        if (kKindWords[i] == word) return static_cast<Kind>(i);
    return std::nullopt;
}

SwitchRig::SwitchRig(Source source, std::string name, std::vector<SwitchConfig> switches,
                     std::vector<std::string> skipped, std::map<std::string, std::string> skippedWhy,
                     std::optional<EngageTopology> engage)
    : source_(source), name_(std::move(name)), switches_(std::move(switches)), skipped_(std::move(skipped)),
      skippedWhy_(std::move(skippedWhy)), engage_(std::move(engage)) {
    // Names are computed once for the sort rather than per comparison.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(switches_.size());
    for (size_t i = 0; i < switches_.size(); ++i) keys.emplace_back(switches_[i].name(), i);
    // Stable, so switches whose names compare equal keep the order in which they were passed in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return naturalCompare(a.first, b.first) < 0; });
    std::vector<SwitchConfig> sorted;
    sorted.reserve(switches_.size());
    for (auto& [name, i] : keys) sorted.push_back(std::move(switches_[i]));
    switches_ = std::move(sorted);
}

// Copies the whole rig and replaces only the drawing. The switches are already sorted, but they
// are new objects: pointers from switchesWith() on the old rig do not point into the copy.
SwitchRig SwitchRig::with(std::optional<EngageTopology> engage) const {
    SwitchRig copy = *this;
    copy.engage_ = std::move(engage);
    return copy;
}

std::vector<int64_t> SwitchRig::vlanIDs() const {
    // A large rig defines the same few thousand ids on every switch: each
    // id a switch can define is marked once, so the pass costs one step per
    // VLAN rather than a sort of them all; ids outside that range, which no
    // switch accepts, are sorted on their own.
    constexpr int64_t marked = 4096;
    std::vector<bool> seen(marked);
    std::vector<int64_t> below, above;
    for (const auto& s : switches_)
        for (const auto& v : s.vlans) {
            if (v.id >= 0 && v.id < marked)
                seen[size_t(v.id)] = true;
            else
                (v.id < 0 ? below : above).push_back(v.id);
        }
    for (auto* outside : {&below, &above}) {
        std::sort(outside->begin(), outside->end());
        outside->erase(std::unique(outside->begin(), outside->end()), outside->end());
    }
    // The three runs follow one another in value, so joining them needs no further sort: ids 4096,
    // 10, -1, 10 come out as -1, 10, 4096.
    std::vector<int64_t> ids = std::move(below);
    for (int64_t id = 0; id < marked; ++id)
        if (seen[size_t(id)]) ids.push_back(id);
    ids.insert(ids.end(), above.begin(), above.end());
    return ids;
}

// The pointers refer to this rig's own switches and are valid only as long as it lives.
std::vector<const SwitchConfig*> SwitchRig::switchesWith(int64_t id) const {
    std::vector<const SwitchConfig*> out;
    for (const auto& s : switches_)
        if (s.vlan(id)) out.push_back(&s);
    return out;
}

std::string SwitchRig::tag(std::string_view name) {
    // An empty or blank name has no non-empty piece, so the whole name stays in place and ends as
    // an empty tag.
    std::string_view word = name;
    for (auto piece : text::split(name, ' ')) {
        if (!piece.empty()) {
            word = piece;
            break;
        }
    }
    std::string up = text::upper(word);
    std::string out;
    size_t pos = 0;
    while (pos < up.size()) {
        size_t start = pos;
        // next() moves pos past one character, so the bytes from start to pos are that character.
        // "sw-core-1 uplink" gives "SWCORE1".
        char32_t cp = utf8::next(up, pos);
        if (isLetterOrNumber(cp)) out.append(up, start, pos - start);
    }
    return out;
}

std::string_view switchPortNamingText(const SwitchConfig& config, const SwitchPort& port) {
    if (port.id.starts_with("lag ")) {
        // "lag 3" looks up 3, and a suffix that is no number looks up -1. Where no name is found,
        // the description below is used.
        auto n = numbers::parseInt(std::string_view(port.id).substr(4));
        auto found = config.lagNames.find(n ? *n : -1);
        if (found != config.lagNames.end()) return found->second;
    }
    return port.description;
}

std::vector<SwitchRig::Link> SwitchRig::links() const {
    std::unordered_map<std::string, size_t> byTag;
    std::vector<std::string> names;
    names.reserve(switches_.size());
    for (size_t i = 0; i < switches_.size(); ++i) {
        names.push_back(switches_[i].name());
        // emplace keeps the first entry, so of two switches sharing a tag the earlier one in rig
        // order is the one linked to.
        byTag.emplace(tag(names.back()), i);
    }
    // Per switch, the first port under each naming tag, so the far-port
    // search is a lookup rather than a scan per naming port.
    std::unordered_map<const SwitchConfig*, std::unordered_map<std::string, const SwitchPort*>> firstPortByTag;
    auto farPorts = [&](const SwitchConfig& o) -> const std::unordered_map<std::string, const SwitchPort*>& {
        // Built once per switch, when the first link names it.
        auto [it, inserted] = firstPortByTag.try_emplace(&o);
        if (inserted)
            for (const auto& q : o.ports) it->second.try_emplace(tag(switchPortNamingText(o, q)), &q);
        return it->second;
    };

    std::vector<Link> out;
    for (size_t i = 0; i < switches_.size(); ++i) {
        const SwitchConfig& s = switches_[i];
        const std::string& sName = names[i];
        std::string sTag;
        bool sTagDone = false;
        for (const auto& p : s.ports) {
            std::string key = tag(switchPortNamingText(s, p));
            // Counted in characters, not bytes. Short keys such as "A1" name no switch, and ports
            // without a description drop out here too.
            if (utf8::decode(key).size() < 3) continue;
            auto found = byTag.find(key);
            if (found == byTag.end()) continue;
            const SwitchConfig& o = switches_[found->second];
            const std::string& oName = names[found->second];
            // Compares names rather than places, so a port that names its own switch, or another
            // of the same host name, gives no link.
            if (oName == sName) continue;
            if (!sTagDone) {
                sTag = tag(sName);
                sTagDone = true;
            }
            Link link{sName, p.id, oName, std::nullopt, carried(s, p), std::nullopt, i, found->second};
            const auto& far = farPorts(o);
            auto q = far.find(sTag);
            // With no port naming this switch back, toPort and toVLANs both stay empty, and
            // agrees() is then true for want of anything to compare.
            if (q != far.end()) {
                link.toPort = q->second->id;
                link.toVLANs = carried(o, *q->second);
            }
            out.push_back(std::move(link));
        }
    }
    return out;
}

}  // namespace rigmere
