/*
 * Builds the description of one engine from up to three files of a report: a JSON report, an INI
 * file of settings and a text listing of the network. Each reader fills its own fields of the same
 * `ConsoleEngine`, so they don't depend on one another, and an absent file leaves its fields at
 * their defaults. Reading is lenient: a value of the wrong type counts as missing, not as an
 * error. Separate helpers find the files by name and tell whether a set of names is a report at
 * all.
 */
#include "console/ConsoleReport.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere {

namespace {

using nlohmann::json;

std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return s;
}

// Makes stored names comparable whatever their case or slashes: "SD7Q\Log.txt" becomes
// "sd7q/log.txt".
std::string normalised(const std::string& name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '\\', '/');
    return text::lower(s);
}

// Returns a pointer into the parsed tree, good only while the root lives. Null stands for both a
// missing key and a value that is no object, and the readers below accept null, so lookups can be
// chained without checks.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<int64_t> integer(const json* v) {
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        // An unsigned number above the signed maximum would turn negative in the conversion, so it
        // is refused.
        if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
        return v->get<int64_t>();
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        // Accepts a float only if it is whole: 48000.0 gives 48000, 41.5 gives none. The upper
        // bound is exclusive because 2^63 itself does not fit, and converting it would be
        // undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9.223372036854775808e18 && d < 9.223372036854775808e18)
            return int64_t(d);
    }
    return std::nullopt;
}

std::string textOf(const json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }
bool flagOf(const json* v) { return v && v->is_boolean() && v->get<bool>(); }

// A list of objects, or nothing when the value is anything else.
const json* objectList(const json* v) {
    // A single element that is no object rejects the entire list, so loops over the result can
    // read members without testing each element.
    if (!v || !v->is_array()) return nullptr;
    for (const auto& element : *v)
        if (!element.is_object()) return nullptr;
    return v;
}

std::vector<ConsoleEngine::Part> parts(const json* list) {
    std::vector<ConsoleEngine::Part> out;
    if (!(list = objectList(list))) return out;
    // A part without an ID gets 0, while a missing temperature stays none and so differs from a
    // reading of 0.
    for (const auto& e : *list)
        out.push_back({integer(member(e, "ID")).value_or(0), flagOf(member(e, "Present")), textOf(member(e, "Date")),
                       integer(member(e, "Temperature"))});
    return out;
}

void readReport(ConsoleEngine& engine, const Bytes& bytes) {
    // The last argument turns exceptions off; malformed JSON comes back as a discarded value, and
    // the engine is left as it was.
    json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return;
    const json* e = member(root, "Engine");
    if (!e || !e->is_object()) return;
    engine.serial = textOf(member(*e, "Serial"));
    if (const json* audio = member(*e, "EngineAudio"); audio && audio->is_object()) {
        if (const json* host = member(*audio, "IMXHost"); host && host->is_object()) {
            engine.hostVersion = integer(member(*host, "Version"));
            engine.hostTemperature = integer(member(*host, "Temperature"));
        }
        engine.fpgas = parts(member(*audio, "FPGAs"));
        engine.sharcs = parts(member(*audio, "SHARCs"));
        if (const json* cards = objectList(member(*audio, "DMICards")))
            for (const auto& c : *cards)
                engine.dmiSlots.emplace_back(integer(member(c, "Slot")).value_or(0), flagOf(member(c, "Present")));
        if (const json* loops = objectList(member(*audio, "Optocore")))
            for (const auto& l : *loops)
                engine.loops.push_back({textOf(member(l, "Loop")), flagOf(member(l, "Present")),
                                        textOf(member(l, "LinkSpeed")), integer(member(l, "SampleRate"))});
    }
    if (const json* pc = member(*e, "EnginePC"); pc && pc->is_object())
        engine.manufacturer = textOf(member(*pc, "Manufacturer"));
}

// Lines split at every line break (a CR LF pair leaves an empty line between).
std::vector<std::string> lines(const Bytes& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        // Compares raw bytes before decoding, where NEL is the single byte 0x85; after decoding it
        // would be two bytes.
        if (i < bytes.size() && !((bytes[i] >= 0x0A && bytes[i] <= 0x0D) || bytes[i] == 0x85)) continue;
        out.push_back(latin1(ByteView(bytes).subspan(start, i - start)));
        start = i + 1;
    }
    return out;
}

std::string_view trimmed(std::string_view s, std::string_view set) {
    size_t begin = s.find_first_not_of(set);
    // Text made up only of characters from the set gives an empty view; without this test the
    // length below would be computed from npos.
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(set) - begin + 1);
}

// A settings key that names a secret: password, passwd or secret anywhere,
// or PIN as one word of the key (so "PingTime" is no secret).
bool namesSecret(const std::string& key) {
    std::string lower = lowerAscii(key);
    for (const char* word : {"password", "passwd", "secret"})
        if (lower.find(word) != std::string::npos) return true;
    std::vector<std::string> words;
    std::string current;
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        bool alnum = std::isalnum(static_cast<unsigned char>(c));
        bool upper = c >= 'A' && c <= 'Z';
        // A capital starts a word after anything that is not a capital, or when a small letter
        // follows it. "UserPINCode" thus splits into user, pin and code, with the run of capitals
        // kept together up to the C of "Code".
        bool startsWord = upper && !current.empty() &&
                          (!(current.back() >= 'A' && current.back() <= 'Z') ||
                           (i + 1 < key.size() && key[i + 1] >= 'a' && key[i + 1] <= 'z'));
        // Any character other than a letter or digit also closes the word and is itself dropped.
        if (!alnum || startsWord) {
            if (!current.empty()) words.push_back(lowerAscii(current));
            current.clear();
        }
        if (alnum) current.push_back(c);
    }
    if (!current.empty()) words.push_back(lowerAscii(current));
    return std::find(words.begin(), words.end(), "pin") != words.end();
}

void readSettings(ConsoleEngine& engine, const Bytes& bytes) {
    std::string section;
    // Lines before the first section header belong to no section and are skipped.
    bool inSection = false;
    for (const std::string& raw : lines(bytes)) {
        std::string_view line = trimmed(raw, " \t");
        if (!line.empty() && line.front() == '[') {
            section = std::string(line);
            inSection = true;
            continue;
        }
        if (!inSection || section != "[SD7Q]") continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(line.substr(0, eq));
        std::string value(line.substr(eq + 1));
        // Masked before it is stored, so the plain value never reaches `settings`. A blank value
        // is left blank, which keeps an unset secret distinguishable from a set one.
        if (namesSecret(key) && !trimmed(value, " \t").empty()) value = "\u2022\u2022\u2022\u2022";
        // A repeated key keeps its last value.
        engine.settings[key] = value;
    }
}

// Collects the "key : value" lines under an adapter heading and turns them into one adapter when
// the next heading, an "Interface: " line or the end of the text arrives. Rows of the address
// table are picked up on the way as neighbours.
void readNetwork(ConsoleEngine& engine, const Bytes& bytes) {
    std::string adapter;
    std::map<std::string, std::string> fields;
    auto field = [&](const char* key) {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    };
    auto flush = [&] {
        auto mac = fields.find("Physical Address");
        // An adapter needs a name and a physical address that does not begin with four zero bytes;
        // otherwise its fields are dropped. This also discards fields that came before the first
        // heading.
        if (!adapter.empty() && mac != fields.end() && mac->second.rfind("00-00-00-00", 0) != 0) {
            std::string address = field("IPv4 Address");
            // Removes the 11-character mark wherever it occurs, leaving the bare address.
            for (size_t at; (at = address.find("(Preferred)")) != std::string::npos;) address.erase(at, 11);
            engine.adapters.push_back({adapter, field("Description"), mac->second,
                                       std::string(trimmed(address, " \t")), field("Subnet Mask"),
                                       field("Default Gateway"), field("DHCP Enabled")});
        }
        fields.clear();
    };
    for (std::string line : lines(bytes)) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        // A heading starts at the margin and ends in a colon: "Ethernet adapter Local Area
        // Connection:" gives "Local Area Connection".
        if (!line.empty() && line.front() != ' ' && line.back() == ':' && line.find("adapter ") != std::string::npos) {
            // Must run before `adapter` changes, or the collected fields would be filed under the
            // next adapter's name.
            flush();
            std::string head = line.substr(0, line.size() - 1);
            adapter = head.substr(head.rfind("adapter ") + 8);
            continue;
        }
        if (line.rfind("Interface: ", 0) == 0) {
            flush();
            // Clearing the name keeps later fields from being stored as a second copy of the last
            // adapter.
            adapter.clear();
        }
        if (size_t sep = line.find(" : "); sep != std::string::npos) {
            // Strips the dot leaders as well as blanks, so "   Physical Address. . . . :" yields
            // "Physical Address", the spelling `flush` looks up.
            std::string key(trimmed(std::string_view(line).substr(0, sep), " ."));
            std::string value(trimmed(std::string_view(line).substr(sep + 3), " \t"));
            // The host name belongs to the engine, not to an adapter. For the other keys the first
            // value under a heading wins, as `try_emplace` leaves an existing entry alone.
            if (key == "Host Name")
                engine.hostName = value;
            else
                fields.try_emplace(key, value);
            continue;
        }
        std::vector<std::string> words;
        for (size_t i = 0; i < line.size();) {
            size_t end = line.find(' ', i);
            if (end == std::string::npos) end = line.size();
            if (end > i) words.push_back(line.substr(i, end - i));
            i = end + 1;
        }
        // A table row counts as a neighbour only with exactly three words, the last being
        // "dynamic"; rows of another type are left out.
        if (words.size() == 3 && words[2] == "dynamic") engine.neighbours.push_back({words[0], words[1]});
    }
    // No heading follows the last adapter, so it has to be stored here.
    flush();
}

}  // namespace

std::optional<int64_t> ConsoleEngine::networkID() const {
    auto it = settings.find("NetworkID");
    if (it == settings.end()) return std::nullopt;
    std::string_view v = it->second;
    // Allows one sign followed by nothing but digits, so "+1" gives 1 while "", "-" and "1a" give
    // none. The plus is taken off before the number is parsed.
    std::string_view digits = !v.empty() && (v[0] == '+' || v[0] == '-') ? v.substr(1) : v;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (v[0] == '+') v.remove_prefix(1);
    return numbers::parseInt(v);
}

std::optional<std::string> ConsoleEngine::engineLetter() const {
    auto id = networkID();
    // Comparing the optional directly is enough: an absent id equals neither 0 nor 1 and falls
    // through to none.
    if (id == 0) return "A";
    if (id == 1) return "B";
    return std::nullopt;
}

namespace ConsoleReportParser {

// Returns the name as stored, not as asked for, so it still fits the set it came from. `name` may
// use any case but must have forward slashes, since only the stored side has its backslashes
// replaced.
std::optional<std::string> entry(const EntryNames& names, const std::string& name) {
    std::string target = text::lower(name);
    for (const std::string& stored : names)
        if (normalised(stored) == target) return stored;
    return std::nullopt;
}

bool isReport(const EntryNames& names) {
    // The log alone is enough; without it both the JSON report and the settings file must be
    // there.
    if (entry(names, "sd7q/Log.txt")) return true;
    return entry(names, "report.json") && entry(names, "sd7q/SD7Q.INI");
}

ConsoleEngine engine(const std::optional<Bytes>& report, const std::optional<Bytes>& ini,
                     const std::optional<Bytes>& network) {
    ConsoleEngine engine;
    if (report) readReport(engine, *report);
    if (ini) readSettings(engine, *ini);
    if (network) readNetwork(engine, *network);
    return engine;
}

}  // namespace ConsoleReportParser
}  // namespace rigmere
