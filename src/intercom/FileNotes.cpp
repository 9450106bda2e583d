/*
 * Holds the notes on one system in memory and turns them into JSON text and back. Reading goes
 * through parse, which limits size and nesting, then through the typed member readers to
 * notesFrom, which builds the FileNotes; a required member that is missing or of the wrong type
 * ends in a NotesFileError. Writing goes from encode through notesObject. Blank text counts as no
 * note when notes are set or merged.
 */
#include "intercom/FileNotes.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "util/CanonicalJson.h"
#include "util/Text.h"

namespace rigmere {

namespace {

using nlohmann::json;

// Both item and set build their key here, so a note stored under a kind and number is found again
// with the same pair.
std::string itemKey(std::string_view kind, int64_t number) {
    return std::string(kind) + ":" + std::to_string(number);
}

// A show name is blank by white space alone; a text or note by white space
// and line breaks.
bool blankName(std::string_view s) { return text::trimWhitespace(s).empty(); }
bool blankText(std::string_view s) { return text::trimWhitespaceAndNewlines(s).empty(); }

// Nesting deeper than any notes file has is refused before it can cost
// anything.
constexpr int maxDepth = 32;

json parse(std::string_view bytes) {
    // The size is checked before parsing starts, so an oversized file never costs the memory of a
    // tree; exactly maxBytes still passes.
    if (bytes.size() > NotesFile::maxBytes) throw NotesFileError("the file is too large to be a notes file");
    // The parser calls this while it reads, so deep nesting stops the parse midway instead of
    // after the whole tree is built. Returning true keeps the value; false would silently drop it.
    auto guard = [](int depth, json::parse_event_t, json&) {
        if (depth > maxDepth) throw NotesFileError("the file nests deeper than a notes file does");
        return true;
    };
    try {
        return json::parse(bytes.begin(), bytes.end(), guard);
    } catch (const json::exception&) {
        throw NotesFileError("the file is not JSON text");
    }
}

// The reference points into the given object and must not outlive it.
const json& member(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end()) throw NotesFileError(std::string("\u201C") + name + "\u201D is missing");
    return *found;
}

std::string requiredString(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_string()) throw NotesFileError(std::string("\u201C") + name + "\u201D is not text");
    return value.get<std::string>();
}

// Absent or null reads as empty text; any other type fails.
std::string optionalString(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_string()) throw NotesFileError(std::string("\u201C") + name + "\u201D is not text");
    return found->get<std::string>();
}

int64_t wholeNumber(const json& value, const char* name) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A number written with a point or exponent still counts when it is whole: 1.0 gives 1 and
        // 1e3 gives 1000, while 1.5 is refused. The bound lies just under 2^63, about 9.223e18, so
        // the cast stays in range.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
    }
    throw NotesFileError(std::string("\u201C") + name + "\u201D is not a whole number");
}

FileNotes notesFrom(const json& object) {
    if (!object.is_object()) throw NotesFileError("the notes are not an object");
    FileNotes notes;
    notes.showName = requiredString(object, "showName");
    notes.text = requiredString(object, "text");
    const json& items = member(object, "items");
    if (!items.is_object()) throw NotesFileError("\u201Citems\u201D is not an object");
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!it.value().is_string()) throw NotesFileError("a note in \u201Citems\u201D is not text");
        // Blank notes are stored as they come, unlike in set, which is why fill tests the notes on
        // both sides for blankness.
        notes.items.emplace(it.key(), it.value().get<std::string>());
    }
    return notes;
}

}  // namespace

std::string FileNotes::item(std::string_view kind, int64_t number) const {
    auto found = items.find(itemKey(kind, number));
    return found == items.end() ? std::string() : found->second;
}

void FileNotes::set(std::string_view kind, int64_t number, const std::string& note) {
    std::string key = itemKey(kind, number);
    if (blankText(note))
        items.erase(key);
    else
        items[key] = note;
}

bool FileNotes::isEmpty() const { return blankName(showName) && blankText(text) && items.empty(); }

// Show name, text and items count one by one. If the other side has a show name and two items, and
// this side already holds that name and one of the items, the result is 1.
int64_t FileNotes::fill(const FileNotes& other) {
    int64_t taken = 0;
    if (blankName(showName) && !blankName(other.showName)) {
        showName = other.showName;
        ++taken;
    }
    if (blankText(text) && !blankText(other.text)) {
        text = other.text;
        ++taken;
    }
    for (const auto& [key, note] : other.items) {
        auto mine = items.find(key);
        if (mine != items.end() && !blankText(mine->second)) continue;
        if (blankText(note)) continue;
        items[key] = note;
        ++taken;
    }
    return taken;
}

namespace NotesFile {

nlohmann::json notesObject(const FileNotes& notes) {
    // Starting from an explicit object writes an empty map as {}; a default json would be null,
    // which notesFrom refuses.
    json items = json::object();
    for (const auto& [key, note] : notes.items) items[key] = note;
    return json{{"showName", notes.showName}, {"text", notes.text}, {"items", items}};
}

std::string encode(const Envelope& envelope) {
    json object{{"rigmereNotes", envelope.format},
                {"kind", envelope.kind},
                {"system", envelope.system},
                {"systemName", envelope.systemName},
                {"notes", notesObject(envelope.notes)}};
    return CanonicalJson::write(object) + "\n";
}

Envelope decodeEnvelope(std::string_view bytes) {
    json top = parse(bytes);
    if (!top.is_object()) throw NotesFileError("the file does not hold one JSON object");
    Envelope envelope;
    // The number must be present and whole, but its value is returned as read, without being
    // compared with a known format.
    envelope.format = wholeNumber(member(top, "rigmereNotes"), "rigmereNotes");
    envelope.kind = optionalString(top, "kind");
    envelope.system = optionalString(top, "system");
    envelope.systemName = optionalString(top, "systemName");
    envelope.notes = notesFrom(member(top, "notes"));
    return envelope;
}

FileNotes decodeBareNotes(std::string_view bytes) { return notesFrom(parse(bytes)); }

}  // namespace NotesFile

}  // namespace rigmere
