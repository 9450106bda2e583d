// The roles of a save: role sets paired with default roles, their key slots,
// settings, station GPIO and program settings.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "intercom/ArcadiaParse.h"
#include "intercom/IntercomSecrets.h"
#include "util/Numbers.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere::arcadia {
namespace {

using Json = ArcadiaJson::Value;

// No key panel comes near this many slots; a larger index is not a slot and
// its key set is skipped, so a hostile index cannot size the slot list.
constexpr int64_t maxKeySlots = 256;

// Follows the same patterns as Parse::named but gives a typed target, so a key knows whether it
// leads to a channel, a port or a role. The third piece of the path differs between the patterns,
// so falling through after a failed lookup cannot match another one.
std::optional<IntercomTarget> resolve(const Parse& parse, std::string_view path) {
    auto pieces = pathPieces(path);
    if (auto n = collectionNumber(pieces, "connections")) {
        auto found = parse.channelNames.find(*n);
        if (found != parse.channelNames.end()) return IntercomTarget::channel(*n, found->second);
    }
    if (auto id = parse.portId(path)) {
        auto found = parse.portNames.find(*id);
        if (found != parse.portNames.end()) return IntercomTarget::port(found->second);
    }
    if (auto n = collectionNumber(pieces, "rolesets")) {
        auto found = parse.roleLabels.find(*n);
        if (found != parse.roleLabels.end()) return IntercomTarget::role(found->second);
    }
    return std::nullopt;
}

std::string stringOf(const Json* v) { return v ? std::string(v->string()) : std::string(); }

IntercomKey buildKey(const Parse& parse, const ArcadiaRecord& set) {
    IntercomKey key;
    bool calling = false;
    bool unknown = false;
    const Json* entities = set.raw("entities");
    if (entities) {
        for (const Json& entity : entities->items()) {
            if (!entity.isObject()) continue;
            std::string path = stringOf(ArcadiaRecord(&entity).raw("res"));
            // Known resources come first, then the special call path, which sets a flag and adds
            // no target. Anything else, an entity without "res" included, is kept as an unknown
            // target with its path.
            if (auto target = resolve(parse, path)) {
                key.targets.push_back(std::move(*target));
            } else if (path.ends_with("/special/call")) {
                calling = true;
            } else {
                key.targets.push_back(IntercomTarget::unknown(path));
                unknown = true;
            }
        }
    }
    // The order is the precedence. An unresolved target outweighs every flag, and a key with one
    // channel and the call entity is a call key that still lists the channel. Reply is considered
    // only when there are no targets.
    if (unknown) key.kind = IntercomKey::Kind::unknown;
    else if (set.truth("isPgm")) key.kind = IntercomKey::Kind::program;
    else if (calling || set.truth("isCallKey")) key.kind = IntercomKey::Kind::call;
    else if (!key.targets.empty()) key.kind = IntercomKey::Kind::channel;
    else if (set.truth("isReplyKey")) key.kind = IntercomKey::Kind::reply;
    else key.kind = IntercomKey::Kind::empty;
    key.talkMode = stringOf(set.raw("talkBtnMode"));
    key.tally = set.truth("inUseTally");
    key.activation = stringOf(set.raw("activationState"));
    return key;
}

std::vector<std::optional<IntercomKey>> keySlots(const Parse& parse, const ArcadiaRecord& settings) {
    auto sets = settings.records("keysets");
    // Stays at -1 when no index is usable, which gives zero slots. Indexes 0 and 3 give four
    // slots, with 1 and 2 left empty; negative indexes never raise it.
    int64_t largest = -1;
    for (const auto& set : sets)
        if (auto index = set.number("keysetIndex"); index && *index < maxKeySlots) largest = std::max(largest, *index);
    std::vector<std::optional<IntercomKey>> slots(static_cast<size_t>(largest + 1));
    for (const auto& set : sets) {
        auto index = set.number("keysetIndex");
        // Applies the same upper limit as the pass above, so the index is always inside the list.
        // When two sets share an index, the later one replaces the earlier.
        if (!index || *index < 0 || *index >= maxKeySlots) continue;
        slots[static_cast<size_t>(*index)] = buildKey(parse, set);
    }
    return slots;
}

// A value inside a GPIO event's list, as text.
std::string plainText(const Json& v) {
    if (v.isString()) return std::string(v.string());
    if (v.type() == Json::Type::unsignedInteger) return std::to_string(v.unsignedInteger());
    if (v.type() == Json::Type::integer) return std::to_string(v.signedInteger());
    if (v.type() == Json::Type::real) {
        double d = v.real();
        // The same rule as in ArcadiaParser::value: 4.0 becomes "4", while 4.5 keeps its fraction.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, end);
    }
    // Null gives an empty text here, not "null", so that stationGPIO can drop it from a list of
    // key presses.
    if (v.isNull()) return {};
    return ArcadiaJson::compact(v, false, true);
}

// Gives one entry per record, even when none of its events does anything. The lists does and
// shownDoes grow together: the first holds the file's own text, the second the same sentence with
// its parts passed through shownFileText.
std::vector<IntercomRoleGPIO> stationGPIO(const Parse& parse, const std::vector<ArcadiaRecord>& records) {
    std::vector<IntercomRoleGPIO> out;
    out.reserve(records.size());
    for (const auto& record : records) {
        IntercomRoleGPIO gpio;
        gpio.name = stringOf(record.raw("label"));
        gpio.kind = stringOf(record.raw("type"));
        const Json* events = record.raw("events");
        if (events) {
            for (const Json& e : events->items()) {
                if (!e.isObject()) continue;
                ArcadiaRecord event(&e);
                std::vector<std::string> parts;
                if (stringOf(event.raw("type")) == "localKeyPress") {
                    const Json* values = event.raw("values");
                    // A list under "values" takes precedence; the single "value" is read only when
                    // there is no such list.
                    if (values && values->isArray()) {
                        for (const Json& v : values->items()) parts.push_back(plainText(v));
                    } else if (const Json* single = event.raw("value")) {
                        parts.push_back(plainText(*single));
                    }
                    // Takes out the entries that press nothing: "1", "none", "2" becomes "presses
                    // 1, 2". With nothing left, the event adds no sentence.
                    std::erase_if(parts, [](const std::string& p) { return p.empty() || p == "none"; });
                    if (!parts.empty()) {
                        gpio.does.push_back("presses " + text::join(parts, ", "));
                        // Overwrites the parts in place, so the plain sentence above has to be
                        // joined first.
                        for (std::string& part : parts) part = text::shownFileText(part);
                        gpio.shownDoes.push_back("presses " + text::join(parts, ", "));
                    }
                } else {
                    const Json* connections = event.raw("connections");
                    std::vector<std::string> shownParts;
                    if (connections)
                        for (const Json& c : connections->items()) {
                            if (!c.isObject()) continue;
                            std::string path = stringOf(ArcadiaRecord(&c).raw("res"));
                            std::string name = parse.named(path).value_or(path);
                            // Skipped before either list grows, which keeps names and shown names
                            // in step.
                            if (name.empty()) continue;
                            shownParts.push_back(parse.shownNamed(path).value_or(text::shownFileText(path)));
                            parts.push_back(std::move(name));
                        }
                    if (!parts.empty()) {
                        const std::string value = stringOf(event.raw("value"));
                        gpio.does.push_back(value + " on " + text::join(parts, ", "));
                        gpio.shownDoes.push_back(text::shownFileText(value) + " on " + text::join(shownParts, ", "));
                    }
                }
            }
        }
        out.push_back(std::move(gpio));
    }
    return out;
}

// Also true for an empty list, so setting() has to test for emptiness first.
bool isResourceList(const Json& list) {
    return std::ranges::all_of(list.items(), [](const Json& item) {
        const Json* res = item.find("res");
        return res && res->isString();
    });
}

bool isRecordList(const Json& list) {
    return std::ranges::all_of(list.items(), [](const Json& item) { return item.isObject(); });
}

IntercomSetting setting(const Parse& parse, std::string_view key, const Json& v) {
    IntercomSetting s;
    s.field = std::string(key);
    // Tested before the type, so a secret held as a list or record is masked too. A null one stays
    // empty, which tells it apart from one that is set.
    if (IntercomSecrets::isSecretKey(key)) {
        // The value of a PIN or password setting never enters the model.
        s.value = v.isNull() ? std::string() : std::string(IntercomSecrets::mask);
        return s;
    }
    switch (v.type()) {
        case Json::Type::null: break;
        case Json::Type::string: s.value = std::string(v.string()); break;
        case Json::Type::boolean: s.value = v.boolean() ? "On" : "Off"; break;
        case Json::Type::integer:
        case Json::Type::unsignedInteger:
        case Json::Type::real: s.value = plainText(v); break;
        case Json::Type::array:
            // Everything built from a list is marked as not plain, even the fixed texts for an
            // empty one.
            s.plain = false;
            if (v.empty()) {
                s.value = "None";
            } else if (isResourceList(v)) {
                std::vector<std::string> names, shownNames;
                for (const Json& item : v.items()) {
                    // isResourceList has confirmed a string "res" in every item, so the lookup
                    // cannot be null here.
                    std::string path(item.find("res")->string());
                    names.push_back(parse.named(path).value_or(path));
                    shownNames.push_back(parse.shownNamed(path).value_or(text::shownFileText(path)));
                }
                // The shown text is built separately because each name has its own shown form. A
                // path that leads to no name stands for itself in both.
                s.value = text::join(names, ", ");
                s.shownValue = text::join(shownNames, ", ");
            } else if (key == "gpios" && isRecordList(v)) {
                std::vector<ArcadiaRecord> records;
                for (const Json& item : v.items()) records.emplace_back(&item);
                std::vector<std::string> parts, shownParts;
                // Reduces each GPIO to its name and actions, joined with "; ", and leaves out
                // those without actions.
                for (const auto& gpio : stationGPIO(parse, records))
                    if (!gpio.does.empty()) {
                        parts.push_back(gpio.name + " " + text::join(gpio.does, ", "));
                        shownParts.push_back(text::shownFileText(gpio.name) + " " + text::join(gpio.shownDoes, ", "));
                    }
                s.value = parts.empty() ? std::string("Nothing assigned") : text::join(parts, "; ");
                // The fixed text needs no conversion, so it serves for both.
                s.shownValue = parts.empty() ? s.value : text::join(shownParts, "; ");
            } else {
                s.value = ArcadiaJson::compact(v, true, true);
            }
            break;
        default:
            s.plain = false;
            s.value = ArcadiaJson::compact(v, true, true);
            break;
    }
    return s;
}

std::vector<IntercomSetting> roleSettings(const Parse& parse, const ArcadiaRecord& settings) {
    std::vector<IntercomSetting> out;
    if (!settings.json()) return out;
    out.reserve(settings.json()->size());
    // Object members come in ascending key order already.
    for (const auto& member : settings.json()->members()) {
        // Key sets are left out because keySlots turns them into the role's keys.
        if (member.key() == "keysets") continue;
        out.push_back(setting(parse, member.key(), member.value));
    }
    return out;
}

std::vector<std::pair<std::string, ArcadiaParser::ValueText>> comparedSettings(const ArcadiaRecord& settings) {
    std::vector<std::pair<std::string, ArcadiaParser::ValueText>> out;
    if (!settings.json()) return out;
    for (const auto& member : settings.json()->members()) {
        std::string_view key = member.key();
        // Keys, GPIO and groups take no part in the search for odd settings. The rest keep the
        // members' ascending order, on which the binary search in valueOf depends.
        if (key != "keysets" && key != "gpios" && key != "groups")
            out.emplace_back(std::string(key), ArcadiaParser::value(&member.value));
    }
    return out;
}

// Every role a save defines, in role-set id order: a role set with a number
// and a link to a default role that exists. `visit` gets the role set, its
// data and number, and the default role, decoded until the next call.
template <typename Visit>
void forEachRole(const Parse& parse, Visit visit) {
    // Two decoders, because data must stay valid while the default role is decoded; a shared one
    // would replace the role set under it.
    OneAtATime roleSet, defaultRole;
    for (const auto& doc : parse.store.kind(roleSetKind)) {
        ArcadiaRecord data = roleSet(doc).data();
        auto id = data.number("id");
        if (!id) continue;
        // The links are stored under their owner, the role set's document id. A role set with
        // several usable links is visited once for each, so it can give several roles with the
        // same number.
        auto links = parse.roleLinks.find(*doc.id);
        if (links == parse.roleLinks.end()) continue;
        for (const std::optional<int64_t>& defaultNumber : links->second) {
            if (!defaultNumber) continue;
            auto found = parse.defaultRoles.find(*defaultNumber);
            if (found == parse.defaultRoles.end()) continue;
            visit(doc, data, *id, defaultRole(found->second));
        }
    }
}

// A stable sort by id that moves each role once and sets aside only their
// order, not a copy of them: the roles are most of a save's model.
void sortById(std::vector<IntercomRole>& roles) {
    std::vector<size_t> order(roles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal ids keep the order in which the roles were visited.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return roles[a].id < roles[b].id; });
    // Position i takes the role at order[i]: follow each cycle once.
    std::vector<bool> placed(roles.size());
    for (size_t start = 0; start < roles.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        // With ids 30, 10, 20 the order is 1, 2, 0. Role 30 is held, 10 moves to position 0, 20 to
        // position 1, and the held one goes to position 2. Without the held copy the first move
        // would overwrite it.
        IntercomRole held = std::move(roles[start]);
        size_t at = start;
        while (order[at] != start) {
            roles[at] = std::move(roles[order[at]]);
            placed[at] = true;
            at = order[at];
        }
        roles[at] = std::move(held);
        placed[at] = true;
    }
}

std::optional<IntercomRoleProgram> program(const Parse& parse, const ArcadiaRecord& settings) {
    // The presence of either key is enough, whatever its value, so a role with its program
    // switched off still gets a record with on set to false.
    if (!settings.has("rsPgmEnabled") && !settings.has("pgmAssignments")) return std::nullopt;
    IntercomRoleProgram p;
    p.on = settings.truth("rsPgmEnabled");
    p.label = settings.words("pgmLabel");
    for (const auto& assignment : settings.records("pgmAssignments")) {
        std::string path = assignment.words("res");
        if (path.empty()) continue;
        // Channels go in by number, but only those the save defines. Any other path, including one
        // to an unknown channel, is kept as text.
        auto n = collectionNumber(pathPieces(path), "connections");
        if (n && parse.channelNames.count(*n)) p.channels.push_back(*n);
        else p.other.push_back(std::move(path));
    }
    return p;
}

// Notes the usual value on each setting that differs from it, within one role type. Values 4, 4, 7
// mark the third role with "4"; 4 and 7 alone are a tie and mark nothing, whereas findOddSettings
// would pick the first text.
void markUsualValues(std::vector<IntercomRole>& roles) {
    std::map<std::string, std::vector<IntercomRole*>> byType;
    // The pointers hold because the vector is not resized while they are in use.
    for (auto& role : roles) byType[role.type].push_back(&role);
    for (auto& [type, group] : byType) {
        std::map<std::string, std::map<std::string, int64_t>> counts;  // field -> value -> count
        for (auto* role : group)
            for (const auto& s : role->settings) ++counts[s.field][s.value];
        std::map<std::string, std::string> usual;
        for (const auto& [field, values] : counts) {
            // With fewer than two values nothing differs, and the comparison of the first two
            // ranks below needs both to exist.
            if (values.size() < 2) continue;
            std::vector<std::pair<std::string, int64_t>> ranked(values.begin(), values.end());
            std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            if (ranked[0].second > ranked[1].second) usual[field] = ranked[0].first;
        }
        for (auto* role : group)
            for (auto& s : role->settings) {
                auto u = usual.find(s.field);
                // The values compared are those already in the model, so secrets take part as
                // masks and never differ by content.
                if (u != usual.end() && s.value != u->second) s.usual = u->second;
            }
    }
}

}  // namespace

// Builds the indexes that the role readers join: default roles by number, role-set labels by
// number, and links by owner. It must run before readRoleSettings and readRoles, and the labels
// are also what Parse::named gives for role sets.
void readRoleDocuments(Parse& parse) {
    OneAtATime decode;
    // Stores the document itself and not the decoded record, which lasts only until the next
    // decode; forEachRole decodes it again. When two default roles share a number, the later one
    // stays.
    for (const auto& doc : parse.store.kind(defaultRoleKind))
        if (auto n = decode(doc).data().number("id")) parse.defaultRoles.insert_or_assign(*n, doc);
    for (const auto& doc : parse.store.kind(roleSetKind)) {
        ArcadiaRecord data = decode(doc).data();
        if (auto n = data.number("id")) parse.roleLabels[*n] = data.words("label");
    }
    for (const auto& doc : parse.store.kind(ownedKind)) {
        ArcadiaRecord body = decode(doc);
        // A document without a default role number adds an empty link, which forEachRole passes
        // over.
        parse.roleLinks[body.words("owner")].push_back(body.settings().number("defaultRole"));
    }
}

void readRoleSettings(Parse& parse) {
    forEachRole(parse, [&](const SavedRecords::Doc&, const ArcadiaRecord& data, int64_t, const ArcadiaRecord& defaultRole) {
        parse.roleSettings.push_back(
            {data.words("label"), defaultRole.words("type"), comparedSettings(defaultRole.settings())});
    });
}

void readRoles(Parse& parse) {
    std::vector<IntercomRole> roles;
    // One role per role set is an estimate; several links on one set can give more, and the vector
    // then grows.
    roles.reserve(parse.store.kind(roleSetKind).size());
    forEachRole(parse, [&](const SavedRecords::Doc& doc, const ArcadiaRecord& data, int64_t id,
                           const ArcadiaRecord& defaultRole) {
        // Views into the decoded default role, valid during this visit only, so every field below
        // is copied out of it.
        ArcadiaRecord settings = defaultRole.settings();
        IntercomRole role;
        role.id = id;
        role.name = data.words("label");
        role.storedName = data.words("name");
        role.type = defaultRole.words("type");
        role.device = IntercomDevice(role.type);
        if (auto units = parse.unitsByRole.find(*doc.id); units != parse.unitsByRole.end()) {
            // Copied and not moved, because a role set with several links comes here again and
            // needs the same units.
            role.units = units->second;
            std::sort(role.units.begin(), role.units.end());
        }
        role.keys = keySlots(parse, settings);
        role.settings = roleSettings(parse, settings);
        role.gpio = stationGPIO(parse, settings.records("gpios"));
        role.program = program(parse, settings);
        roles.push_back(std::move(role));
    });
    sortById(roles);
    markUsualValues(roles);
    parse.system.roles = std::move(roles);
}

}  // namespace rigmere::arcadia
