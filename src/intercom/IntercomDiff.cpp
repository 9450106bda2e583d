/*
 * Compares two intercom indexes and returns the differences as rows with a before and an after,
 * both as plain text and as text for display, plus summary counts. IntercomDiff::compare builds a
 * Comparison, runs it once and takes the results out. Channels are paired first, since the maps
 * from that pairing let the older save's role keys, settings and hardware ports be read in the
 * newer save's channels. Each area then appends its rows through add(), which numbers them, so the
 * order of the compare calls is the order of the rows.
 */
#include "intercom/IntercomDiff.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "intercom/IntercomText.h"
#include "intercom/IntercomWords.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

namespace txt = intercomText;

std::string_view rawValue(IntercomChangeArea area) {
    switch (area) {
        case IntercomChangeArea::role: return "Role";
        case IntercomChangeArea::key: return "Key";
        case IntercomChangeArea::setting: return "Role setting";
        case IntercomChangeArea::channel: return "Channel";
        case IntercomChangeArea::network: return "Network";
        case IntercomChangeArea::transceiver: return "Transceiver";
        case IntercomChangeArea::unit: return "Unit";
        case IntercomChangeArea::port: return "Port";
        case IntercomChangeArea::event: return "Logic event";
        case IntercomChangeArea::system: return "System";
    }
    return {};
}

std::string plural(IntercomChangeArea area) {
    std::string raw(rawValue(area));
    if (area == IntercomChangeArea::network || area == IntercomChangeArea::system) return raw;
    return raw + "s";
}

std::optional<IntercomChangeArea> changeAreaFromRawValue(std::string_view raw) {
    for (IntercomChangeArea area : allChangeAreas)
        if (rawValue(area) == raw) return area;
    return std::nullopt;
}

// deviceKind is filled by roleRow, and only where a role shares its id and name with another, so
// rows of other areas show the bare subject.
std::string IntercomChange::shownSubject() const {
    const std::string shown = text::shownFileText(subject);
    return deviceKind.empty() ? shown : shown + " \u00B7 " + text::shownFileText(deviceKind);
}

namespace {

// Each part through the label step, then joined.
std::string shownJoined(const std::vector<std::string>& parts, std::string_view separator) {
    std::vector<std::string> shown;
    shown.reserve(parts.size());
    for (const std::string& part : parts) shown.push_back(text::shownFileText(part));
    return text::join(shown, separator);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// Non-empty parts joined with " · ".
std::string line(std::initializer_list<std::string> parts) {
    // Dropping empty parts keeps a missing serial or software version from leaving a double
    // separator: the parts "A", "" and "B" give "A · B".
    std::vector<std::string> kept;
    for (const auto& part : parts)
        if (!part.empty()) kept.push_back(part);
    return joined(kept, " \u00B7 ");
}

// A missing value becomes an empty text, which differs from "0", so a power level of 0 where there
// was none still makes a row.
std::string decimalOrEmpty(const std::optional<int64_t>& value) {
    return value ? txt::number(*value) : std::string();
}

// An item's compared fields, each its field's name and its text, in the
// order of their rows; the comparison of a pair and the likeness of an item
// read the same list.
template <size_t count>
using Fields = std::array<std::pair<const char*, std::string>, count>;

// Two calls give the same fields in the same places, so compareNetwork can compare by index. A
// field added here joins both the rows and the likeness.
Fields<6> networkFields(const IntercomNetworkPort& p) {
    return {{{"Rear connector", p.connectorWords()},
             {"Addressing", p.addressing()},
             {"Fixed address", p.fixedAddress()},
             {"Subnet mask", p.fixedMask()},
             {"Gateway", p.fixedGateway()},
             {"DNS", joined(p.dns, ", ")}}};
}

// The name is left out because compareTransceivers gives it a renamed row of its own and adds it
// to the likeness separately.
Fields<6> transceiverFields(const IntercomTransceiver& t) {
    return {{{"Serial", t.serial},
             {"Host name", t.host},
             {"Software", t.software},
             {"Power level", decimalOrEmpty(t.powerLevel)},
             {"Sync offset", decimalOrEmpty(t.syncOffset)},
             {"Fixed address", t.address}}};
}

// "Channel" stands second; a pair lists it only where the port moved.
Fields<11> hardwarePortFields(const IntercomHardwarePort& p) {
    return {{{"Label", p.label},
             {"Channel", IntercomWords::channel(p)},
             {"Standard", p.lineMode},
             {"Line power", IntercomWords::onOff(p.power)},
             {"Termination", IntercomWords::onOff(p.termination)},
             {"Call signal", IntercomWords::onOff(p.callSignal)},
             {"Input gain", IntercomWords::gain(p.inputGain)},
             {"Output gain", IntercomWords::gain(p.outputGain)},
             {"VOX", IntercomWords::vox(p)},
             {"Pinout", IntercomWords::pinout(p)},
             {"Data pair", IntercomWords::dataPair(p)}}};
}

Fields<3> gpioFields(const IntercomGPIO& g) {
    return {{{"Label", g.label},
             {"What is tied to it", joined(g.does, "; ")},
             {"Off delay", decimalOrEmpty(g.offDelay)}}};
}

template <size_t count>
void addFields(Likeness& facts, const Fields<count>& fields) {
    for (const auto& [field, text] : fields) facts.add(field, text);
}

// Sorts pointers by a natural-order name, stably.
template <typename T, typename NameOf>
void sortByName(std::vector<const T*>& items, NameOf nameOf) {
    std::stable_sort(items.begin(), items.end(),
                     [&](const T* a, const T* b) { return naturalLess(nameOf(*a), nameOf(*b)); });
}

// Orders by the second of each pair, the newer item, because the rows carry the newer name.
template <typename T, typename NameOf>
void sortPairsByNewerName(std::vector<std::pair<const T*, const T*>>& pairs, NameOf nameOf) {
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const auto& a, const auto& b) { return naturalLess(nameOf(*a.second), nameOf(*b.second)); });
}

// Holds the state of one comparison. It keeps references to both indexes and pointers to their
// items, so the indexes must outlive it. run() appends to changes_ and adds to the counts in
// summary_, so it is called once, and the results are read after it.
class Comparison {
public:
    Comparison(const IntercomIndex& older, const IntercomIndex& newer)
        : older_(older), newer_(newer), oldSystem_(older.system()), newSystem_(newer.system()) {
        // Two saves without a system id are not taken for the same system, though their empty ids
        // are equal.
        sameSystem_ = !oldSystem_.systemId.empty() && oldSystem_.systemId == newSystem_.systemId;
    }

    bool sameSystem() const { return sameSystem_; }

    void run() {
        // An id says something only within one system. Between two systems the key is nullopt,
        // which leaves the pairing the name and the likeness to go by.
        auto channelKey = [this](const IntercomChannel& c) -> std::optional<std::string> {
            if (!sameSystem_) return std::nullopt;
            return txt::number(c.id);
        };
        // Has to come before the other areas: shape(), renamedChannels() and newerChannelName()
        // read the maps built from these pairs. With the maps still empty, a key on an unchanged
        // channel would come out as gone, and a renamed channel would show up again in the
        // settings and ports that name it.
        channels_ = pairItems(oldSystem_.channels, newSystem_.channels, channelKey,
                              [](const IntercomChannel& c) { return c.name; },
                              [](const IntercomChannel& c, bool) {
                                  Likeness facts;
                                  facts.add("Name", c.name);
                                  facts.add("Arcadia ports", portsText(c));
                                  return facts;
                              });
        // If channel 3 "Stage" pairs with channel 5 "Deck", the maps hold 3 to 5 and Stage to
        // Deck. A removed channel's id gets no entry, which shape() takes as gone.
        for (const auto& [o, n] : channels_.pairs) {
            channelIdMap_[o->id] = n->id;
            channelNameMap_[o->name] = n->name;
        }
        // Roles are ordered by where their department stands in the newer index. A department
        // found only in the older one has no entry, and rank() puts it after the rest.
        const auto& departments = newer_.departments();
        for (size_t i = 0; i < departments.size(); ++i)
            departmentOrder_.try_emplace(departments[i].code, static_cast<int64_t>(i));

        compareRoles();
        compareChannels();
        compareNetwork();
        compareTransceivers();
        compareUnits();
        compareHardwarePorts();
        compareGPIO();
        compareEvents();
        compareSystem();

        // Counts rows, not items: a transceiver with a new name and new software adds two. GPIO
        // rows count as well, since they use the port area. Roles, keys, settings and channels
        // have counts of their own, kept where they are compared.
        for (const auto& change : changes_) {
            switch (change.area) {
                case IntercomChangeArea::network:
                case IntercomChangeArea::transceiver:
                case IntercomChangeArea::unit:
                case IntercomChangeArea::port:
                case IntercomChangeArea::event:
                case IntercomChangeArea::system: ++summary_.hardwareChanged; break;
                default: break;
            }
        }
    }

    std::vector<IntercomChange> takeChanges() { return std::move(changes_); }
    IntercomDiffSummary summary() const { return summary_; }

    // Sorted by the label a reader sees, but what it returns are the field keys, not the labels.
    std::vector<std::string> settingsOnlyInOne() const {
        std::vector<std::pair<std::string, std::string>> keyed;
        keyed.reserve(onlyInOne_.size());
        for (const auto& key : onlyInOne_) keyed.emplace_back(IntercomSettingWords::label(key), key);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
        std::vector<std::string> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed) out.push_back(std::move(entry.second));
        return out;
    }

private:
    // A row's before and after not shown otherwise show whole through the
    // label step: they hold at most one name.
    void add(IntercomChange change) {
        // The id is the row's place in changes_, from 0. Rows are only appended, and later steps
        // alter them in place, so ids and positions stay equal.
        change.id = static_cast<int64_t>(changes_.size());
        if (change.shownBefore.empty()) change.shownBefore = text::shownFileText(change.before);
        if (change.shownAfter.empty()) change.shownAfter = text::shownFileText(change.after);
        changes_.push_back(std::move(change));
    }

    void add(IntercomChangeArea area, ChangeKind kind, std::string subject, std::string field, std::string before,
             std::string after, std::string shownBefore = {}, std::string shownAfter = {}) {
        IntercomChange change;
        change.area = area;
        change.kind = kind;
        change.subject = std::move(subject);
        change.field = std::move(field);
        change.before = std::move(before);
        change.after = std::move(after);
        change.shownBefore = std::move(shownBefore);
        change.shownAfter = std::move(shownAfter);
        add(std::move(change));
    }

    // `change` with its before and after as shown.
    static IntercomChange shownAs(IntercomChange change, std::string shownBefore, std::string shownAfter) {
        change.shownBefore = std::move(shownBefore);
        change.shownAfter = std::move(shownAfter);
        return change;
    }

    // Roles, keys and role settings.

    int64_t rank(const IntercomRole& role) const {
        // Departments stand at 0 to size - 1, so size + 1 sorts after them: with 4 departments the
        // last has 3 and an unlisted one gets 5. Unlisted departments share that rank, and
        // inOrder() then goes by role name alone.
        auto found = departmentOrder_.find(role.department);
        return found == departmentOrder_.end() ? static_cast<int64_t>(departmentOrder_.size()) + 1 : found->second;
    }

    bool inOrder(const IntercomRole& a, const IntercomRole& b) const {
        int64_t ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return naturalLess(a.name, b.name);
    }

    // The role's place among the roles of `index`, when it is one of them.
    static std::optional<size_t> placeIn(const IntercomIndex& index, const IntercomRole& role) {
        // Goes by address, so `role` must be the element inside the index: a copy of it gives
        // nullopt even when its contents match.
        const auto& roles = index.roles();
        // std::less orders pointers into different arrays too, for which the built-in < promises
        // no order; the role may well belong to the other index.
        const std::less<const IntercomRole*> before;
        if (roles.empty() || before(&role, roles.data()) || !before(&role, roles.data() + roles.size()))
            return std::nullopt;
        return static_cast<size_t>(&role - roles.data());
    }

    // `shown`: each name through the label step.
    static std::string describe(const IntercomRole& role, bool shown = false) {
        std::vector<std::string> names;
        for (const auto& key : role.keys) {
            if (!key) continue;
            auto kind = key->kind;
            // Reply, call and empty keys are passed over, as the line is to list what the keys
            // lead to. Two keys on the same channel list its name twice.
            if (kind != IntercomKey::Kind::channel && kind != IntercomKey::Kind::program &&
                kind != IntercomKey::Kind::unknown)
                continue;
            std::string keyNames = shown ? key->shownNames() : key->names();
            if (!keyNames.empty()) names.push_back(std::move(keyNames));
        }
        if (shown)
            return line({text::shownFileText(role.device.title()), shownJoined(role.units, ", "), joined(names, ", ")});
        return line({role.device.title(), joined(role.units, ", "), joined(names, ", ")});
    }

    // Turns a key into a list used to tell whether two keys are the same. An absent key and one of
    // kind empty both give an empty list. For an older key (`old`) channel ids are put in the
    // newer save's numbering: with older channel 3 paired to newer 5, a key on 3 gives "channel 5"
    // and matches a newer key on 5, whatever the channel is called.
    std::vector<std::string> shape(const std::optional<IntercomKey>& key, bool old) const {
        if (!key || key->kind == IntercomKey::Kind::empty) return {};
        // Four fixed places come before the targets; a key without tally puts an empty text in the
        // third so that the places do not shift.
        std::vector<std::string> out{std::string(IntercomKey::rawValue(key->kind)), key->talkMode,
                                     key->tally ? "tally" : "", key->activation};
        for (const auto& target : key->targets) {
            if (target.kind != IntercomTarget::Kind::channel) {
                out.push_back("other " + target.name());
            } else if (!old) {
                out.push_back("channel " + txt::number(target.id));
            } else if (auto mapped = channelIdMap_.find(target.id); mapped != channelIdMap_.end()) {
                out.push_back("channel " + txt::number(mapped->second));
            } else {
                // No number follows here, so the text cannot equal a newer "channel 5": a key
                // whose channel was removed counts as changed, even if a new channel has taken
                // over its id.
                out.push_back("channel gone:" + target.name());
            }
        }
        return out;
    }

    // Fills in what role rows share. For a pair the callers pass the newer role, so olderPlace
    // comes out empty here and compareRoles sets it afterwards.
    IntercomChange roleRow(const IntercomRole& role, IntercomChangeArea area, ChangeKind kind, std::string field,
                           std::string before, std::string after) const {
        IntercomChange change;
        change.olderPlace = placeIn(older_, role);
        change.newerPlace = placeIn(newer_, role);
        // The index the role stands in is asked whether its id and name are shared, the newer
        // index first.
        if (change.newerPlace ? newer_.sharesIdAndName(role) : change.olderPlace && older_.sharesIdAndName(role))
            change.deviceKind = role.device.title();
        change.area = area;
        change.kind = kind;
        change.subject = role.name;
        change.department = role.department;
        change.roleId = role.id;
        change.field = std::move(field);
        change.before = std::move(before);
        change.after = std::move(after);
        return change;
    }

    void compareRoles() {
        auto roleKey = [this](const IntercomRole& r) -> std::optional<std::string> {
            if (!sameSystem_) return std::nullopt;
            return txt::number(r.id);
        };
        auto pairing = pairItems(older_.roles(), newer_.roles(), roleKey, [](const IntercomRole& r) { return r.type; },
                                 [](const IntercomRole& r) { return r.name; },
                                 [this](const IntercomRole& r, bool old) { return likeness(r, old); });
        // Sorting has to come before the rows are added, since their ids follow the order of
        // adding. Pairs go by the newer role.
        auto byOrder = [this](const IntercomRole* a, const IntercomRole* b) { return inOrder(*a, *b); };
        std::stable_sort(pairing.added.begin(), pairing.added.end(), byOrder);
        std::stable_sort(pairing.removed.begin(), pairing.removed.end(), byOrder);
        std::stable_sort(pairing.pairs.begin(), pairing.pairs.end(),
                         [this](const auto& a, const auto& b) { return inOrder(*a.second, *b.second); });

        summary_.rolesAdded = static_cast<int64_t>(pairing.added.size());
        summary_.rolesRemoved = static_cast<int64_t>(pairing.removed.size());
        for (const IntercomRole* role : pairing.added)
            add(shownAs(roleRow(*role, IntercomChangeArea::role, ChangeKind::added, "Role", "", describe(*role)), "",
                        describe(*role, true)));
        for (const IntercomRole* role : pairing.removed) {
            IntercomChange change = shownAs(
                roleRow(*role, IntercomChangeArea::role, ChangeKind::removed, "Role", describe(*role), ""),
                describe(*role, true), "");
            // A removed role is not in the newer save, so the row keeps no role id; olderPlace
            // still leads to the role.
            change.roleId.reset();
            add(std::move(change));
        }
        for (const auto& [o, n] : pairing.pairs) {
            // Rows from this position on belong to this pair. The range also tells whether the
            // pair differs at all: a role with five rows counts once in rolesChanged, and one
            // whose only difference is a setting present on one side does not count.
            size_t before = changes_.size();
            compareRolePair(*o, *n);
            // The rows name the newer role and keep where the older one stands.
            for (size_t i = before; i < changes_.size(); ++i) changes_[i].olderPlace = placeIn(older_, *o);
            if (changes_.size() > before) ++summary_.rolesChanged;
        }
    }

    // What compareRolePair reads of a role; an older role's keys and
    // settings in the newer save's channels, as they are compared.
    Likeness likeness(const IntercomRole& role, bool old) const {
        Likeness facts;
        facts.add("Name", role.name);
        facts.add("Device", role.type);
        facts.add("Units", static_cast<uint64_t>(role.units.size()));
        for (const std::string& unit : role.units) facts.add("Unit", unit);
        for (size_t i = 0; i < role.keys.size(); ++i) {
            const std::vector<std::string> keyShape = shape(role.keys[i], old);
            // The slot number goes along with the shape, so that where a key sits takes part;
            // empty slots are left out.
            if (!keyShape.empty()) facts.add("Key", static_cast<uint64_t>(i), keyShape);
        }
        // The views point into role.settings, which stays unchanged during the call. As in
        // compareSettings, the first setting of a field counts and repeats are skipped.
        std::unordered_set<std::string_view> fields;
        for (const auto& setting : role.settings) {
            if (!fields.insert(setting.field).second) continue;
            // Only the older side is translated, and only where plain is not set; there the value
            // is read as a list of channel names.
            const bool listsChannels = old && !setting.plain;
            facts.add("Setting", setting.field, listsChannels ? renamedChannels(setting.value) : setting.value);
        }
        return facts;
    }

    // Appends the rows of one pair in a fixed order: name, device, units, keys by slot, then
    // settings. A pair without such a difference appends nothing, which compareRoles relies on for
    // its count.
    void compareRolePair(const IntercomRole& o, const IntercomRole& n) {
        if (o.name != n.name)
            add(roleRow(n, IntercomChangeArea::role, ChangeKind::renamed, "Name", o.name, n.name));
        if (o.type != n.type)
            add(roleRow(n, IntercomChangeArea::role, ChangeKind::changed, "Device", o.device.title(), n.device.title()));
        if (o.units != n.units) {
            // One wireless side is enough, so a change from a beltpack to a wired station is still
            // worded as Beltpack.
            std::string field = (n.device.isWireless() || o.device.isWireless()) ? "Beltpack" : "Unit";
            add(shownAs(roleRow(n, IntercomChangeArea::role, ChangeKind::changed, field, joined(o.units, ", "),
                                joined(n.units, ", ")),
                        shownJoined(o.units, ", "), shownJoined(n.units, ", ")));
        }
        // Runs to the longer list; a slot past the end of one role reads as no key. Since shape()
        // gives the same empty list for no key and for an empty key, going from 4 keys to 6 with
        // two empty ones makes no row.
        size_t slots = std::max(o.keys.size(), n.keys.size());
        for (size_t i = 0; i < slots; ++i) {
            std::optional<IntercomKey> oldKey = i < o.keys.size() ? o.keys[i] : std::nullopt;
            std::optional<IntercomKey> newKey = i < n.keys.size() ? n.keys[i] : std::nullopt;
            if (shape(oldKey, true) == shape(newKey, false)) continue;
            auto slot = static_cast<int64_t>(i);
            // The newer role titles the slot as long as it has that slot. With 6 older and 4 newer
            // keys, slots 4 and 5 are titled by the older role.
            std::string title = i < n.keys.size() ? n.keyTitle(slot) : o.keyTitle(slot);
            add(shownAs(roleRow(n, IntercomChangeArea::key, ChangeKind::changed, std::move(title),
                                IntercomDiff::words(oldKey), IntercomDiff::words(newKey)),
                        IntercomDiff::shownWords(oldKey), IntercomDiff::shownWords(newKey)));
            ++summary_.keysChanged;
        }
        // After a change of device type the settings are not compared, and the pair's fields do
        // not enter settingsOnlyInOne either.
        if (o.type == n.type) compareSettings(o, n);
    }

    void compareSettings(const IntercomRole& o, const IntercomRole& n) {
        std::unordered_map<std::string, const IntercomSetting*> oldByField, newByField;
        std::vector<std::string> fields;
        // try_emplace keeps the first setting of a field, and its result keeps repeats out of
        // `fields`. The second loop adds the fields that only the newer role has, so each field is
        // listed once.
        for (const auto& s : o.settings)
            if (oldByField.try_emplace(s.field, &s).second) fields.push_back(s.field);
        for (const auto& s : n.settings)
            if (newByField.try_emplace(s.field, &s).second && !oldByField.count(s.field)) fields.push_back(s.field);

        std::vector<std::pair<std::string, std::string>> keyed;
        keyed.reserve(fields.size());
        // std::move is only a cast; the string is moved inside emplace_back, after label(field)
        // has been worked out from it.
        for (auto& field : fields) keyed.emplace_back(IntercomSettingWords::label(field), std::move(field));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });

        for (const auto& [label, field] : keyed) {
            auto oldFound = oldByField.find(field);
            auto newFound = newByField.find(field);
            if (oldFound == oldByField.end() || newFound == newByField.end()) {
                // A field on one side has nothing to be compared with, so it gives no row and no
                // count and is only remembered for settingsOnlyInOne().
                onlyInOne_.insert(field);
                continue;
            }
            const IntercomSetting& older = *oldFound->second;
            const IntercomSetting& newer = *newFound->second;
            // A channel's rename is not a change of the setting. With Stage renamed to Deck, an
            // older "Stage, Band" is compared as "Deck, Band", and a newer "Deck, Band" makes no
            // row. Texts that are equal from the start are not translated, or the rename would
            // make them differ.
            std::string compared = older.value;
            if (!older.plain && older.value != newer.value) compared = renamedChannels(older.value);
            if (compared == newer.value) continue;
            // The row gives the older value as it was saved, not the translated one used for
            // comparing.
            add(shownAs(roleRow(n, IntercomChangeArea::setting, ChangeKind::changed, newer.label(), older.value,
                                newer.value),
                        older.shownValue, newer.shownValue));
            ++summary_.settingsChanged;
        }
    }

    // A list of channel names with each older name replaced by its newer one.
    std::string renamedChannels(std::string_view value) const {
        // Cuts at each comma and space, looks each name up and joins again the same way; names
        // without an entry stay. "Stage, Band" has its comma at 5, so the next part starts at 7.
        // The last part has no comma after it and ends the loop; an empty value is one empty part.
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t comma = value.find(", ", start);
            std::string part(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            auto mapped = channelNameMap_.find(part);
            parts.push_back(mapped == channelNameMap_.end() ? std::move(part) : mapped->second);
            if (comma == std::string_view::npos) break;
            start = comma + 2;
        }
        return joined(parts, ", ");
    }

    // Channels.

    // `shownBy`: the index whose page shows the ports, each name through the
    // label step; the order is that of the texts the lists keep.
    static std::string portsText(const IntercomChannel& channel, const IntercomIndex* shownBy = nullptr) {
        // Each port is a pair of plain text and shown text, sorted by the plain one, so both forms
        // list the ports in the same order. Sorting also keeps the mere order of ports in the save
        // from counting as a change.
        std::vector<std::pair<std::string, std::string>> texts;
        texts.reserve(channel.ports.size());
        for (const auto& use : channel.ports) {
            std::string shown;
            if (shownBy) {
                shown = shownBy->shownName(use.port);
                // Talk-Listen and an empty mode add nothing; a mode "Talk" would put " (Talk
                // only)" after the port.
                if (use.mode != "Talk-Listen" && !use.mode.empty()) shown += " (" + text::shownFileText(use.mode) + " only)";
            }
            texts.emplace_back(use.text(), std::move(shown));
        }
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
        std::vector<std::string> out;
        out.reserve(texts.size());
        for (auto& [plain, shown] : texts) out.push_back(shownBy ? std::move(shown) : std::move(plain));
        return joined(out, "; ");
    }

    static std::string channelLine(const IntercomChannel& channel, const IntercomIndex* shownBy = nullptr) {
        std::string out = "Channel " + txt::number(channel.id);
        if (!channel.ports.empty()) out += " \u00B7 " + portsText(channel, shownBy);
        return out;
    }

    IntercomChange channelRow(const IntercomChannel& channel, ChangeKind kind, std::string field, std::string before,
                              std::string after, bool withId) const {
        IntercomChange change;
        change.area = IntercomChangeArea::channel;
        change.kind = kind;
        change.subject = channel.name;
        // Set for channels of the newer save. Rows of removed channels go without, as the same id
        // may belong to another channel there.
        if (withId) change.channelId = channel.id;
        change.field = std::move(field);
        change.before = std::move(before);
        change.after = std::move(after);
        return change;
    }

    void compareChannels() {
        auto byId = [](const IntercomChannel* a, const IntercomChannel* b) { return a->id < b->id; };
        std::stable_sort(channels_.added.begin(), channels_.added.end(), byId);
        std::stable_sort(channels_.removed.begin(), channels_.removed.end(), byId);
        std::stable_sort(channels_.pairs.begin(), channels_.pairs.end(),
                         [](const auto& a, const auto& b) { return a.second->id < b.second->id; });
        // Starts from the added and removed channels. Below, a pair adds one for a new name and
        // one for other ports, so a channel with both counts twice, unlike a role, which counts
        // once.
        summary_.channelsChanged = static_cast<int64_t>(channels_.added.size() + channels_.removed.size());
        for (const IntercomChannel* c : channels_.added)
            add(shownAs(channelRow(*c, ChangeKind::added, "Channel", "", channelLine(*c), true), "",
                        channelLine(*c, &newer_)));
        for (const IntercomChannel* c : channels_.removed)
            add(shownAs(channelRow(*c, ChangeKind::removed, "Channel", channelLine(*c), "", false),
                        channelLine(*c, &older_), ""));
        for (const auto& [o, n] : channels_.pairs) {
            if (o->name != n->name) {
                add(channelRow(*n, ChangeKind::renamed, "Name", o->name, n->name, true));
                ++summary_.channelsChanged;
            }
            // The plain texts decide. The shown texts are made only when there is a row, each with
            // the index its ports come from.
            std::string oldPorts = portsText(*o), newPorts = portsText(*n);
            if (oldPorts != newPorts) {
                add(shownAs(channelRow(*n, ChangeKind::changed, "Arcadia ports", std::move(oldPorts), std::move(newPorts), true),
                            portsText(*o, &older_), portsText(*n, &newer_)));
                ++summary_.channelsChanged;
            }
        }
    }

    // Network ports and transceivers.

    void compareNetwork() {
        auto interfaceOf = [](const IntercomNetworkPort& p) { return p.interface; };
        // The interface serves as the key and as the name, and unlike a channel or role id it is
        // used between different systems too.
        auto pairing = pairItems(oldSystem_.networkPorts, newSystem_.networkPorts,
                                 [](const IntercomNetworkPort& p) { return std::optional<std::string>(p.interface); },
                                 interfaceOf, [](const IntercomNetworkPort& p, bool) {
                                     Likeness facts;
                                     addFields(facts, networkFields(p));
                                     return facts;
                                 });
        constexpr auto area = IntercomChangeArea::network;
        for (const auto* p : pairing.added) add(area, ChangeKind::added, p->title(), "Interface", "", p->addressing());
        for (const auto* p : pairing.removed)
            add(area, ChangeKind::removed, p->title(), "Interface", p->addressing(), "");
        for (const auto& [o, n] : pairing.pairs) {
            const auto olderFields = networkFields(*o), newerFields = networkFields(*n);
            for (size_t i = 0; i < olderFields.size(); ++i) {
                const char* field = olderFields[i].first;
                const std::string& before = olderFields[i].second;
                const std::string& after = newerFields[i].second;
                if (before == after) continue;
                // string_view compares the text, where two const char* would compare addresses.
                // DNS holds several entries, so each goes through the label step by itself.
                if (std::string_view(field) == "DNS")
                    add(area, ChangeKind::changed, n->title(), field, before, after, shownJoined(o->dns, ", "),
                        shownJoined(n->dns, ", "));
                else
                    add(area, ChangeKind::changed, n->title(), field, before, after);
            }
        }
    }

    // The key for pairing: a transceiver on the network goes by its serial, another by its
    // connection, so a replacement on the same connection has the same key as the one it replaces.
    static std::string mark(const IntercomTransceiver& t) { return t.isIP() ? t.serial : t.connection(); }

    static std::string transceiverLine(const IntercomTransceiver& t, bool shown = false) {
        const auto sh = [shown](const std::string& part) { return shown ? text::shownFileText(part) : part; };
        return line({t.isIP() ? std::string("On the network") : sh(t.connection()), sh(t.serial), sh(t.software)});
    }

    void compareTransceivers() {
        auto nameOf = [](const IntercomTransceiver& t) -> const std::string& { return t.name; };
        auto pairing = pairItems(oldSystem_.transceivers, newSystem_.transceivers,
                                 [](const IntercomTransceiver& t) { return std::optional<std::string>(mark(t)); },
                                 [](const IntercomTransceiver& t) { return t.name; },
                                 [](const IntercomTransceiver& t, bool) {
                                     Likeness facts;
                                     facts.add("Name", t.name);
                                     addFields(facts, transceiverFields(t));
                                     return facts;
                                 });
        sortByName(pairing.added, nameOf);
        sortByName(pairing.removed, nameOf);
        sortPairsByNewerName(pairing.pairs, nameOf);
        constexpr auto area = IntercomChangeArea::transceiver;
        for (const auto* t : pairing.added)
            add(area, ChangeKind::added, t->name, "Transceiver", "", transceiverLine(*t), "", transceiverLine(*t, true));
        for (const auto* t : pairing.removed)
            add(area, ChangeKind::removed, t->name, "Transceiver", transceiverLine(*t), "", transceiverLine(*t, true), "");
        for (const auto& [o, n] : pairing.pairs) {
            if (o->name != n->name) add(area, ChangeKind::renamed, n->name, "Name", o->name, n->name);
            const auto olderFields = transceiverFields(*o), newerFields = transceiverFields(*n);
            for (size_t i = 0; i < olderFields.size(); ++i)
                if (olderFields[i].second != newerFields[i].second)
                    add(area, ChangeKind::changed, n->name, olderFields[i].first, olderFields[i].second,
                        newerFields[i].second);
        }
    }

    // Units and hardware ports.

    static std::string unitLine(const IntercomUnit& u, bool shown = false) {
        if (shown)
            return line({text::shownFileText(u.device.title()), text::shownFileText(u.serial),
                         text::shownFileText(u.software)});
        return line({u.device.title(), u.serial, u.software});
    }

    void compareUnits() {
        auto nameOf = [](const IntercomUnit& u) -> const std::string& { return u.name; };
        // The serial is the key whatever the system ids say. For a pair, the rows below cover the
        // name and the software.
        auto pairing = pairItems(oldSystem_.units, newSystem_.units,
                                 [](const IntercomUnit& u) { return std::optional<std::string>(u.serial); },
                                 [](const IntercomUnit& u) { return u.type; }, [](const IntercomUnit& u) { return u.name; },
                                 [](const IntercomUnit& u, bool) {
                                     Likeness facts;
                                     facts.add("Name", u.name);
                                     facts.add("Software", u.software);
                                     return facts;
                                 });
        sortByName(pairing.added, nameOf);
        sortByName(pairing.removed, nameOf);
        sortPairsByNewerName(pairing.pairs, nameOf);
        constexpr auto area = IntercomChangeArea::unit;
        for (const auto* u : pairing.added) add(area, ChangeKind::added, u->name, "Unit", "", unitLine(*u), "", unitLine(*u, true));
        for (const auto* u : pairing.removed)
            add(area, ChangeKind::removed, u->name, "Unit", unitLine(*u), "", unitLine(*u, true), "");
        for (const auto& [o, n] : pairing.pairs) {
            if (o->name != n->name) add(area, ChangeKind::renamed, n->name, "Name", o->name, n->name);
            if (o->software != n->software) add(area, ChangeKind::changed, n->name, "Software", o->software, n->software);
        }
    }

    void compareHardwarePorts() {
        auto pairing = pairItems(
            oldSystem_.hardwarePorts, newSystem_.hardwarePorts,
            [](const IntercomHardwarePort& p) { return std::optional<std::string>(p.kind + " " + p.name); },
            [](const IntercomHardwarePort& p) { return p.name; },
            [this](const IntercomHardwarePort& p, bool old) {
                Likeness facts;
                // Channel is left out here and added below under the newer save's name; taken from
                // the list, it would make a port look different merely because its channel was
                // renamed.
                for (const auto& [field, text] : hardwarePortFields(p))
                    if (std::string_view(field) != "Channel") facts.add(field, text);
                // Where the port sits, an older port's channel by its newer name.
                facts.add("Channel", old ? newerChannelName(p.channel) : p.channel, p.mode);
                return facts;
            });
        constexpr auto area = IntercomChangeArea::port;
        for (const auto* p : pairing.added) add(area, ChangeKind::added, p->name, "Port", "", IntercomWords::channel(*p));
        for (const auto* p : pairing.removed)
            add(area, ChangeKind::removed, p->name, "Port", IntercomWords::channel(*p), "");
        for (const auto& [o, n] : pairing.pairs) {
            // A channel renamed between the saves is told once, by the
            // channel rows: the port's row shows only where it moved.
            const bool moved = newerChannelName(o->channel) != n->channel || o->mode != n->mode;
            const auto olderFields = hardwarePortFields(*o), newerFields = hardwarePortFields(*n);
            for (size_t i = 0; i < olderFields.size(); ++i) {
                const auto& [field, before] = olderFields[i];
                const std::string& after = newerFields[i].second;
                if (std::string_view(field) == "Channel" && !moved) continue;
                if (before != after) add(area, ChangeKind::changed, n->name, field, before, after);
            }
        }
    }

    // An older channel's name as the newer save names that channel.
    const std::string& newerChannelName(const std::string& olderName) const {
        // Returns a reference to the argument itself or into channelNameMap_, so the argument must
        // outlive the result. The map is filled before the first call and not changed after.
        auto mapped = channelNameMap_.find(olderName);
        return mapped == channelNameMap_.end() ? olderName : mapped->second;
    }

    // Base-station GPIO, logic events and the system.

    void compareGPIO() {
        // GPIO is paired by name, and its rows go under the port area beside the hardware ports.
        auto pairing = pairItems(oldSystem_.gpio, newSystem_.gpio,
                                 [](const IntercomGPIO& g) { return std::optional<std::string>(g.name()); },
                                 [](const IntercomGPIO& g) { return g.name(); },
                                 [](const IntercomGPIO& g, bool) {
                                     Likeness facts;
                                     addFields(facts, gpioFields(g));
                                     return facts;
                                 });
        constexpr auto area = IntercomChangeArea::port;
        for (const auto* g : pairing.added)
            add(area, ChangeKind::added, g->name(), "GPIO", "", joined(g->does, "; "), "", shownJoined(g->does, "; "));
        for (const auto* g : pairing.removed)
            add(area, ChangeKind::removed, g->name(), "GPIO", joined(g->does, "; "), "", shownJoined(g->does, "; "), "");
        for (const auto& [o, n] : pairing.pairs) {
            const auto olderFields = gpioFields(*o), newerFields = gpioFields(*n);
            for (size_t i = 0; i < olderFields.size(); ++i) {
                const auto& [field, before] = olderFields[i];
                const std::string& after = newerFields[i].second;
                if (before == after) continue;
                if (std::string_view(field) == "What is tied to it")
                    add(area, ChangeKind::changed, n->name(), field, before, after, shownJoined(o->does, "; "),
                        shownJoined(n->does, "; "));
                else
                    add(area, ChangeKind::changed, n->name(), field, before, after);
            }
        }
    }

    static std::string eventText(const IntercomEvent& event) {
        return txt::capitalized(event.action) + " on " + event.port;
    }

    static std::string shownEventText(const IntercomEvent& event, const IntercomIndex& index) {
        // The port is named through the index the event belongs to, so callers pass newer_ for
        // added events and older_ for removed ones.
        return text::shownFileText(txt::capitalized(event.action)) + " on " + index.shownName(event.port);
    }

    // The events of `side` that `other` lacks, each once, ignoring channels;
    // ordered by role and port, then by action so that ties are fixed.
    static std::vector<IntercomEvent> eventsMissingFrom(const std::vector<IntercomEvent>& side,
                                                        const std::vector<IntercomEvent>& other) {
        // Takes a copy, so the events in the index stay as they are. Without the channel, an event
        // that moved to another channel, or whose channel was renamed, is no change.
        auto withoutChannel = [](IntercomEvent e) {
            e.channel.clear();
            return e;
        };
        std::unordered_set<IntercomEvent> otherSet;
        otherSet.reserve(other.size());
        for (const auto& e : other) otherSet.insert(withoutChannel(e));
        std::unordered_set<IntercomEvent> seen;
        std::vector<IntercomEvent> out;
        for (const auto& e : side) {
            IntercomEvent bare = withoutChannel(e);
            // An event found on the other side is skipped before `seen` is touched. For the rest,
            // insert() fails on a repeat, so three equal events give one row.
            if (otherSet.count(bare) || !seen.insert(bare).second) continue;
            out.push_back(std::move(bare));
        }
        std::stable_sort(out.begin(), out.end(), [](const IntercomEvent& a, const IntercomEvent& b) {
            // Role and port are joined and compared as one text. If natural order calls two
            // different actions equal, the plain comparison at the end settles them.
            int order = naturalCompare(a.role + a.port, b.role + b.port);
            if (order != 0) return order < 0;
            int byAction = naturalCompare(a.action, b.action);
            if (byAction != 0) return byAction < 0;
            return a.action < b.action;
        });
        return out;
    }

    void compareEvents() {
        constexpr auto area = IntercomChangeArea::event;
        // Events are not paired: one whose action or port changed gives an added row and a removed
        // row.
        for (const auto& e : eventsMissingFrom(newSystem_.events, oldSystem_.events))
            add(area, ChangeKind::added, e.role, "Logic event", "", eventText(e), "", shownEventText(e, newer_));
        for (const auto& e : eventsMissingFrom(oldSystem_.events, newSystem_.events))
            add(area, ChangeKind::removed, e.role, "Logic event", eventText(e), "", shownEventText(e, older_), "");
    }

    void compareSystem() {
        constexpr auto area = IntercomChangeArea::system;
        if (oldSystem_.name != newSystem_.name)
            add(area, ChangeKind::renamed, newSystem_.name, "System name", oldSystem_.name, newSystem_.name);
        // The lists are compared as they stand, so the same lines in another order count as a
        // change.
        if (oldSystem_.danteLines != newSystem_.danteLines)
            add(area, ChangeKind::changed, newSystem_.name, "Dante network sockets", joined(oldSystem_.danteLines, ", "),
                joined(newSystem_.danteLines, ", "), shownJoined(oldSystem_.danteLines, ", "),
                shownJoined(newSystem_.danteLines, ", "));
    }

    const IntercomIndex& older_;
    const IntercomIndex& newer_;
    const IntercomSystem& oldSystem_;
    const IntercomSystem& newSystem_;
    bool sameSystem_ = false;
    IntercomPairing<IntercomChannel> channels_;
    // Leads from the older id to the newer one, for paired channels only; channelNameMap_ does the
    // same for names.
    std::unordered_map<int64_t, int64_t> channelIdMap_;
    std::unordered_map<std::string, std::string> channelNameMap_;
    std::unordered_map<std::string, int64_t> departmentOrder_;
    // Setting fields found on one side of a pair of roles of the same type. A set, since many
    // roles can have the same field.
    std::unordered_set<std::string> onlyInOne_;
    std::vector<IntercomChange> changes_;
    IntercomDiffSummary summary_;
};

}  // namespace

IntercomDiff IntercomDiff::compare(std::shared_ptr<const IntercomIndex> older,
                                   std::shared_ptr<const IntercomIndex> newer) {
    // Both pointers must be set, as they are dereferenced here. The comparison refers to the
    // indexes and not to the pointers, so it does not matter to it that the pointers are moved
    // into diff below.
    Comparison comparison(*older, *newer);
    comparison.run();
    IntercomDiff diff;
    diff.sameSystem = comparison.sameSystem();
    diff.changes = comparison.takeChanges();
    diff.summary = comparison.summary();
    diff.settingsOnlyInOne = comparison.settingsOnlyInOne();
    // The diff shares ownership of both indexes, because olderPlace and newerPlace in its rows are
    // positions in their role lists.
    diff.older = std::move(older);
    diff.newer = std::move(newer);
    return diff;
}

std::string IntercomDiff::shownWords(const std::optional<IntercomKey>& key) {
    if (!key) return {};
    // Handles the kinds whose words name targets and sends the rest to words(). The label step is
    // applied to the pieces before they are joined, so the separators and our own words are added
    // as written.
    switch (key->kind) {
        case IntercomKey::Kind::program:
            return key->targets.empty() ? std::string("No program") : key->shownNames() + " \u00B7 Program";
        case IntercomKey::Kind::channel:
        case IntercomKey::Kind::unknown:
            return line({key->shownNames(), key->latch(), key->tally ? std::string("In-Use Tally") : std::string(),
                         text::shownFileText(key->behaviour())});
        default:
            return words(key);
    }
}

// The plain words of a key for a row's before or after. No key and an empty key both give an empty
// text, in step with shape(), which treats them alike. A program key without targets says "No
// program". Parts a channel key lacks are dropped by line(), so one with just a name and a tally
// reads "Stage · In-Use Tally".
std::string IntercomDiff::words(const std::optional<IntercomKey>& key) {
    if (!key) return {};
    switch (key->kind) {
        case IntercomKey::Kind::reply: return "Reply key";
        case IntercomKey::Kind::empty: return {};
        case IntercomKey::Kind::program:
            return key->targets.empty() ? std::string("No program") : key->names() + " \u00B7 Program";
        case IntercomKey::Kind::call: return line({"Call key", key->latch()});
        case IntercomKey::Kind::channel:
        case IntercomKey::Kind::unknown:
            return line({key->names(), key->latch(), key->tally ? std::string("In-Use Tally") : std::string(),
                         key->behaviour()});
    }
    return {};
}

}  // namespace rigmere
