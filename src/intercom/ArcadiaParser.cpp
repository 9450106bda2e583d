/*
 * Turns the bytes of a configuration save into an IntercomSystem. The data is unpacked with gzip,
 * listed as a tar archive, and its pouchdb logs are replayed into a document store. The read
 * functions then fill a shared Parse and the system behind it in a fixed order, because later ones
 * look up names and numbers that earlier ones stored. A damaged container or an archive without
 * the expected logs is reported as an IntercomFileError before the replay. The remaining helpers
 * compare settings between roles of one type and turn single values into the text they are
 * compared by.
 */
#include "intercom/ArcadiaParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>

#include "intercom/ArcadiaParse.h"
#include "intercom/IntercomFileError.h"
#include "intercom/IntercomSecrets.h"
#include "intercom/LevelLog.h"
#include "util/GzipReader.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Regex.h"
#include "util/TarReader.h"

namespace rigmere::ArcadiaParser {
namespace {

using arcadia::Parse;
using Json = ArcadiaJson::Value;

bool isLog(std::string_view name) { return name.starts_with("pouchdb/") && name.ends_with(".log"); }

// Follows the archive as it is unpacked and checks each database log's
// records from what they declare, so a save stating a record of hundreds of
// megabytes is refused after its first block, not once all of it is in
// memory. The first member of a name is the one read later.
class LogSizeWatch {
public:
    // Takes the whole unpacked prefix each time, not just the newest block, so member offsets
    // index straight into it.
    void operator()(std::string_view soFar) {
        headers_.advance(soFar, [&](const TarReader::File& member) {
            // The insert reports false for a name already met, so a later member of the same name
            // gets no check.
            if (isLog(member.name) && seen_.insert(member.name).second) logs_.push_back({member, {}});
        });
        for (auto& [member, check] : logs_) {
            // The header may have arrived before any of the data. Skipping here also keeps the
            // subtraction below from wrapping around.
            if (member.offset >= soFar.size()) continue;
            // A member of 10000 bytes at offset 1536 has min(10000, 4096) = 4096 bytes to check
            // once 5632 bytes are unpacked; the size caps it so the next member's header is never
            // passed in.
            const uint64_t arrived = std::min<uint64_t>(member.size, soFar.size() - member.offset);
            check.advance(soFar.substr(static_cast<size_t>(member.offset), static_cast<size_t>(arrived)));
        }
    }

private:
    TarHeaderWalk headers_;
    std::set<std::string, std::less<>> seen_;
    std::vector<std::pair<TarReader::File, LevelLog::DeclaredSizeCheck>> logs_;
};

std::string unpack(std::string_view data) {
    try {
        LogSizeWatch watch;
        // Passing a reference keeps the walk's position and the checks in this one object, even if
        // the callable is copied on the way.
        return GzipReader::inflate(data, std::ref(watch));
    } catch (const GzipError& e) {
        // Only gzip failures are translated. Whatever the watch throws during unpacking passes
        // through unchanged.
        switch (e.kind()) {
            case GzipError::Kind::notGzip: throw IntercomFileError::notGzip();
            case GzipError::Kind::headerRunsToEnd:
                throw IntercomFileError::damaged("the gzip header runs to the end of the file");
            case GzipError::Kind::badStatedSize:
                throw IntercomFileError::damaged("it is cut short, or its end is not a save's");
            case GzipError::Kind::wrongUnpackedSize:
                throw IntercomFileError::damaged("it did not unpack to its stated size");
        }
        // Every case above throws, so this is reached only for a kind the switch does not name.
        throw;
    }
}

TarReader listArchive(std::string bytes) {
    try {
        return TarReader(std::move(bytes));
    } catch (const TarError& e) {
        if (e.kind() == TarError::Kind::noSize) throw IntercomFileError::damaged("an entry of its archive has no size");
        throw IntercomFileError::damaged(text::quotedFileText(e.name()) + " runs past the end of its archive");
    }
}

// Gives "" when the file is missing, is not a JSON object or has no "system" string. The words are
// copied out, so they outlive the object parsed here.
std::string systemIdOf(const TarReader& tar) {
    auto bytes = tar.view("SystemEnvironment.json");
    if (!bytes) return {};
    auto object = ArcadiaJson::parseObject(*bytes);
    if (!object) return {};
    return ArcadiaRecord(&object->root()).words("system");
}

const std::map<std::string, std::string, std::less<>>& oddSettingLabels() {
    static const std::map<std::string, std::string, std::less<>> labels{
        {"headphoneGain", "headphone gain"}, {"sidetoneGain", "sidetone"}, {"masterVolume", "master volume"},
        {"headsetMicType", "headset mic type"}, {"micType", "mic type"}};
    return labels;
}

// A setting of a role as text; "not set" when the role has none.
const ValueText& valueOf(const arcadia::RoleSettings& entry, const std::string& key) {
    // Static because it is returned by reference. findOddSettings compares against the literal
    // "not set", so that text and the one from value(nullptr) must stay the same.
    static const ValueText notSet = value(nullptr);
    // The binary search needs the values in ascending key order, which comparedSettings keeps from
    // the JSON object's members.
    auto it = std::lower_bound(entry.values.begin(), entry.values.end(), key,
                               [](const auto& pair, const std::string& k) { return pair.first < k; });
    if (it == entry.values.end() || it->first != key) return notSet;
    return it->second;
}

// Compares each setting among the roles of one type and reports the roles that differ from the
// most frequent text. For a setting of 5, 5 and 8, the counts are 2 and 1, the usual text is "5",
// and only the third role is reported.
void findOddSettings(const Parse& parse, std::vector<IntercomOddSetting>& out) {
    std::map<std::string, std::vector<const arcadia::RoleSettings*>> byType;
    for (const auto& entry : parse.roleSettings) byType[entry.type].push_back(&entry);
    for (const auto& [type, group] : byType) {
        std::set<std::string> keys;
        for (const auto* entry : group)
            for (const auto& [key, text] : entry->values) keys.insert(key);
        if (keys.empty()) continue;
        // Positions in the group, by role name.
        std::vector<size_t> byName(group.size());
        for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
        std::stable_sort(byName.begin(), byName.end(), [&entries = group](size_t a, size_t b) {
            return naturalCompare(entries[a]->role, entries[b]->role) < 0;
        });
        const std::string masked(IntercomSecrets::mask);
        for (const std::string& key : keys) {
            bool secret = IntercomSecrets::isSecretKey(key);
            // Each role's text, by its position in the group.
            std::vector<const std::string*> texts(group.size());
            std::map<std::string, int64_t> counts;
            bool allPlain = true;
            for (size_t i = 0; i < group.size(); ++i) {
                const ValueText& v = valueOf(*group[i], key);
                // Secrets are masked before counting, so two roles with different PINs count as
                // equal. The one difference that can show is between a secret that is set and one
                // that is not.
                const bool hidden = secret && v.text != "not set";
                allPlain = allPlain && (hidden || v.plain);
                auto counted = counts.try_emplace(hidden ? masked : v.text, 0).first;
                ++counted->second;
                // Points at the map's own key; std::map never moves its nodes, so the pointer
                // holds while further texts are added.
                texts[i] = &counted->first;
            }
            if (counts.size() < 2) continue;
            // Most frequent; among equals the first in text order (the map's order).
            const std::string* usual = nullptr;
            // Starts below any count so the first text is always taken. With "3" and "5" twice
            // each, the strict comparison keeps "3", and both "5" roles are reported.
            int64_t best = -1;
            for (const auto& [text, count] : counts)
                if (count > best) best = count, usual = &text;
            auto label = oddSettingLabels().find(key);
            std::string setting = label != oddSettingLabels().end() ? label->second : key;
            for (size_t i : byName) {
                const std::string& text = *texts[i];
                if (text == *usual) continue;
                IntercomOddSetting odd;
                odd.role = group[i]->role;
                odd.setting = setting;
                // One list, record or null in any role of the group leaves the texts out for the
                // whole setting; only the role and the setting's name are given.
                if (allPlain) {
                    odd.value = text;
                    odd.usual = *usual;
                }
                out.push_back(std::move(odd));
            }
        }
    }
}

}  // namespace

ValueText value(const Json* v) {
    if (!v) return {"not set", true};
    switch (v->type()) {
        case Json::Type::string: return {std::string(v->string()), true};
        case Json::Type::boolean: return {v->boolean() ? "true" : "false", true};
        case Json::Type::unsignedInteger: return {std::to_string(v->unsignedInteger()), true};
        case Json::Type::integer: return {std::to_string(v->signedInteger()), true};
        case Json::Type::real: {
            double d = v->real();
            // Whole reals print like integers, so 5.0 and 5 compare equal. The bound keeps the
            // cast in range and stays below 2^53, where doubles stop holding every integer.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return {std::to_string(static_cast<int64_t>(d)), true};
            // to_chars without a precision writes the shortest text that reads back as the same
            // double, such as "2.5"; that is far shorter than the buffer.
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            return {std::string(buf, end), true};
        }
        case Json::Type::object:
        case Json::Type::array: return {ArcadiaJson::compact(*v, true, true), false};
        // An explicit null stays distinct from an absent key: it gives "null" and not plain, where
        // a missing one gives "not set" and plain.
        case Json::Type::null: break;
    }
    return {"null", false};
}

std::optional<Instant> savedMoment(std::string_view name) {
    static const Regex stamp("_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}");
    auto m = stamp.find(name);
    if (!m) return std::nullopt;
    // The match keeps its leading underscore, which the format string also has, so the text can be
    // compared whole below.
    std::string_view text = name.substr(m->begin(), m->end() - m->begin());
    auto moment = time::parse(text, "_yyyy-MM-dd_HH-mm");
    // The parser accepts any two digits; a date that does not exist does not
    // come back as the same text.
    if (!moment || time::format(*moment, "_yyyy-MM-dd_HH-mm") != text) return std::nullopt;
    return moment;
}

IntercomSystem parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    TarReader tar = listArchive(unpack(data));
    std::string unitType = tar.text("type.txt");
    std::vector<std::string> names = tar.names();
    std::vector<std::string> logs;
    std::vector<std::string> tables;
    for (const std::string& name : names) {
        if (!name.starts_with("pouchdb/")) continue;
        if (isLog(name)) logs.push_back(name);
        if (name.ends_with(".ldb") || name.ends_with(".sst")) tables.push_back(name);
    }
    // Gives the store the logs in name order, whatever order the archive lists them in.
    std::sort(logs.begin(), logs.end());
    // Tested before the logs, so that another unit's save is reported as such even when it holds
    // none. An empty unit type is let through.
    if (!unitType.empty() && unitType != "NEP-ARCADIA") throw IntercomFileError::otherUnit(unitType);
    if (logs.empty()) throw IntercomFileError::notASave(names);
    // Only logs are replayed, so records already moved into table files would silently be missing
    // from the model.
    if (!tables.empty()) throw IntercomFileError::tableFiles(tables);

    // These are views into the archive's bytes, so tar has to outlive them.
    std::vector<std::string_view> logBytes;
    logBytes.reserve(logs.size());
    for (const std::string& name : logs)
        if (auto bytes = tar.view(name)) logBytes.push_back(*bytes);
    SavedRecords store(logBytes, arcadia::kindsKeptAsText);

    IntercomSystem system;
    system.unitType = unitType;
    system.fileName = fileName;
    system.fileModified = modified;
    system.saved = savedMoment(fileName);
    system.unitClock = tar.text("datetime.txt");
    system.records = static_cast<int64_t>(store.docs().size());
    system.deletedRecords = store.deleted();
    system.systemId = systemIdOf(tar);

    // Parse refers to this system: what the readers write through parse.system is in the value
    // returned at the end.
    Parse parse(store, system);
    ArcadiaJson::Reader reader;
    for (const auto& entry : store.docs()) {
        const ArcadiaJson::Value* body = entry.body;
        // Marks the arena before decoding, so that a document which turns out not to be the
        // system's is let go at once. System documents are not rewound, since systemDocs keeps
        // views into them.
        const ArcadiaJson::Arena::Mark mark = parse.decoded.mark();
        if (!body) {
            // A document kept as text can only be the system's if it spells
            // the type out, or writes something with escapes.
            if (entry.text.find("NEP-ARCADIA") == std::string_view::npos &&
                entry.text.find('\\') == std::string_view::npos)
                continue;
            // The search above is only a filter; the decoded type decides. Text that gives no
            // object makes an empty record, whose type is "", and is dropped.
            body = reader.read(entry.text, parse.decoded);
        }
        ArcadiaRecord doc(body);
        if (doc.words("type") == "NEP-ARCADIA") parse.systemDocs.push_back(doc);
        else parse.decoded.rewind(mark);
    }
    // Several system documents: the first in id order names the system.
    if (!parse.systemDocs.empty()) system.name = parse.systemDocs.front().data().words("label");

    // Channels, ports and role labels come first because resource paths in role settings are named
    // from them. readUnits must precede readRoles, which takes each role's units from unitsByRole,
    // and readPartyline needs the maps of the first two readers.
    arcadia::readChannels(parse);
    arcadia::readDevicePorts(parse);
    arcadia::readRoleDocuments(parse);
    arcadia::readUnits(parse);
    // The odd settings are found before the roles are built, so that what
    // they compare is let go before the largest part of the model is made.
    arcadia::readRoleSettings(parse);
    findOddSettings(parse, system.oddSettings);
    // Swapping with an empty vector gives back the storage, which clear() would keep.
    std::vector<arcadia::RoleSettings>().swap(parse.roleSettings);
    arcadia::readRoles(parse);
    arcadia::readPartyline(parse);
    arcadia::readTransceivers(parse);
    arcadia::readBaseStation(parse);
    return system;
}

}  // namespace rigmere::ArcadiaParser
