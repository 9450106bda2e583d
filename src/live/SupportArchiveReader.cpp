// A whole support-data export: the device list, then what the rest of the
// archive says about the host, its interfaces and the controller's logs.
#include <algorithm>
#include <cmath>

#include "live/JsonInput.h"
#include "live/SupportParser.h"
#include "util/Numbers.h"
#include "util/Regex.h"
#include "util/Text.h"
#include "util/Utf8.h"
#include "util/ZipReader.h"

namespace rigmere::SupportParser {

namespace {

// What one export may unpack. A real export holds a device list of about
// 11 KB per device (the shipped example: 12 devices in 133 KB), so even a
// network of a few thousand devices stays far below the cap; the host's
// text files hold a few kilobytes; the controller rolls its logs over at a
// few megabytes. Each cap is many times the real size, and the budget for
// the whole archive lets a real export through with room to spare while a
// small archive of highly compressible bytes is refused before it costs
// memory.
constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t deviceListCap = 64 * kMiB;
constexpr int64_t hostTextCap = 4 * kMiB;
constexpr int64_t logCap = 64 * kMiB;
constexpr int64_t archiveBudget = 256 * kMiB;

std::string decoded(const ZipReader::Bytes& bytes) {
    return utf8::repair(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> textEntry(const ZipReader& zip, std::string_view suffix, ZipBudget& budget) {
    auto bytes = zip.extractSuffix(suffix, {hostTextCap, budget});
    if (!bytes) return std::nullopt;
    return decoded(*bytes);
}

// Cuts at every line break: LF, VT, FF, CR, NEL, LS and PS.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t before = i;
        char32_t c = utf8::next(text, i);
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029) {
            out.push_back(text.substr(start, before - start));
            start = i;
        }
    }
    out.push_back(text.substr(start));
    return out;
}

void readConfig(const ZipReader& zip, ZipBudget& budget, LiveSnapshot& snapshot) {
    auto text = textEntry(zip, "config.json", budget);
    if (!text) return;
    nlohmann::json config;
    try {
        config = JsonInput::parse(*text);
    } catch (const JsonInput::JsonError&) {
        return;  // a damaged configuration only loses the interface's name
    }
    if (!config.is_object()) return;
    snapshot.interfaceName.clear();
    snapshot.interfaceMAC.clear();
    auto client = config.find("conmonClient");
    if (client == config.end() || !client->is_object()) return;
    auto name = client->find("primaryInterfaceName");
    if (name != client->end() && name->is_string()) snapshot.interfaceName = name->get<std::string>();
    auto mac = client->find("primaryInterfaceMacAddress");
    if (mac != client->end() && mac->is_string()) snapshot.interfaceMAC = mac->get<std::string>();
}

void readHostInterfaces(const ZipReader& zip, ZipBudget& budget, LiveSnapshot& snapshot) {
    auto ifconfig = textEntry(zip, "system/ifconfig.txt", budget);
    if (!ifconfig) return;
    std::map<std::string, std::string> ports;
    if (auto setup = textEntry(zip, "system/networksetup.txt", budget)) ports = portNames(*setup);
    auto portOf = [&](const std::string& name) {
        auto it = ports.find(name);
        return it == ports.end() ? std::string() : it->second;
    };

    for (auto& record : interfaces(*ifconfig)) {
        if (!snapshot.interfaceName.empty() && record.name == snapshot.interfaceName) {
            // macOS prints no status line for some links that are plainly up.
            if (!record.status.empty()) snapshot.interfaceStatus = record.status;
            else snapshot.interfaceStatus = record.addresses.empty() ? "" : "active";
            snapshot.interfaceAddresses = std::move(record.addresses);
        } else if (!record.addresses.empty() && record.status != "inactive") {
            std::string port = portOf(record.name);
            for (auto& address : record.addresses) snapshot.otherInterfaces.push_back({record.name, port, address});
        }
    }
    snapshot.interfacePort = portOf(snapshot.interfaceName);
}

// "…-gateway-…", "…-internal-…", "…-agent-…"; any other log is the event log.
std::string sourceOf(std::string_view component) {
    if (component.find("-gateway-") != std::string_view::npos) return "gateway";
    if (component.find("-internal-") != std::string_view::npos) return "internal";
    if (component.find("-agent-") != std::string_view::npos) return "agent";
    return "events";
}

// The first piece of the name that is a plausible epoch in milliseconds.
std::optional<Instant> startOf(std::string_view component) {
    size_t start = 0;
    for (size_t i = 0; i <= component.size(); ++i) {
        if (i < component.size() && component[i] != '-' && component[i] != '.') continue;
        auto millis = numbers::parseDouble(component.substr(start, i - start));
        start = i + 1;
        // A number too large for an instant is no start time.
        if (millis && *millis > 1e12 && *millis < 9.2e15) return Instant{static_cast<int64_t>(std::llround(*millis * 1000))};
    }
    return std::nullopt;
}

// "Dante Controller Version 4.11.2.6" in an internal log names the version.
std::optional<std::string> controllerVersionIn(std::string_view text) {
    constexpr std::string_view phrase = "Dante Controller Version ";
    auto at = text.find(phrase);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(at + phrase.size());
    size_t end = 0;
    while (end < rest.size()) {
        size_t next = end;
        char32_t c = utf8::next(rest, next);
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029) break;
        end = next;
    }
    return std::string(text::trimWhitespace(rest.substr(0, end)));
}

// One log of the archive, unpacked.
struct LogFile {
    std::string_view component;  // the file name without its folders
    ZipReader::Bytes bytes;
    bool repaired = false;  // the bytes were not UTF-8: the text is a repaired copy
    std::string copy;
    std::string_view text;
};

// The events of every log, in time order (equal times by their line in
// their log, then by the log's place in the archive), numbered in that order.
void readLogs(const ZipReader& zip, ZipBudget& budget, LiveSnapshot& snapshot) {
    // Every log is unpacked before any is read, so the list of events is
    // made once at its full size rather than moved as it grows.
    std::vector<LogFile> logs;
    size_t lineFeeds = 0;
    for (const ZipEntry& entry : zip.entries()) {
        const std::string& name = entry.name;
        if (!name.ends_with(".log") || name.find("logs/") == std::string::npos) continue;
        LogFile& log = logs.emplace_back();
        log.bytes = zip.extractWhole(entry, {logCap, budget});
        log.text = std::string_view(reinterpret_cast<const char*>(log.bytes.data()), log.bytes.size());
        // Logs are nearly always UTF-8 already; only the others are copied to be repaired.
        if (!utf8::isValid(log.text)) {
            log.repaired = true;
            log.copy = utf8::repair(log.text);
            log.text = log.copy;
        }
        auto slash = name.rfind('/');
        log.component = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
        lineFeeds += static_cast<size_t>(std::count(log.text.begin(), log.text.end(), '\n')) + 1;
    }

    std::vector<LogEvent> events;
    events.reserve(lineFeeds);
    for (LogFile& log : logs) {
        std::string source = sourceOf(log.component);
        if (source == "internal") {
            if (auto version = controllerVersionIn(log.text)) snapshot.controllerVersion = std::move(*version);
        }
        // A log already UTF-8 is handed to its events, which point into it.
        if (!log.repaired) appendLog(std::move(log.bytes), source, startOf(log.component), events);
        else appendLog(log.text, source, startOf(log.component), events);
        log = LogFile{};
    }

    // Sorting small keys and then moving each event once into its place
    // costs far less than sorting the events themselves, and no second list.
    // A log numbers its own events in order, so a list already in order (a
    // single log, as often) is left as it is. The archive's byte budget
    // keeps the count of events far below 32 bits.
    struct Key {
        Instant time;
        uint32_t id;
        uint32_t position;
        bool operator<(const Key& other) const {
            if (time != other.time) return time < other.time;
            if (id != other.id) return id < other.id;
            return position < other.position;
        }
    };
    auto keyOf = [&](size_t i) {
        return Key{events[i].time(), static_cast<uint32_t>(events[i].id()), static_cast<uint32_t>(i)};
    };
    bool inOrder = true;
    for (size_t i = 1; i < events.size() && inOrder; ++i) inOrder = !(keyOf(i) < keyOf(i - 1));
    if (!inOrder) {
        std::vector<Key> keys;
        keys.reserve(events.size());
        for (size_t i = 0; i < events.size(); ++i) keys.push_back(keyOf(i));
        std::sort(keys.begin(), keys.end());
        // Follows each cycle of the permutation: the event for place k is at keys[k].position.
        for (size_t start = 0; start < keys.size(); ++start) {
            if (keys[start].position == start) continue;
            LogEvent held = std::move(events[start]);
            size_t k = start;
            while (keys[k].position != start) {
                size_t from = keys[k].position;
                events[k] = std::move(events[from]);
                keys[k].position = static_cast<uint32_t>(k);
                k = from;
            }
            events[k] = std::move(held);
            keys[k].position = static_cast<uint32_t>(k);
        }
    }
    for (size_t n = 0; n < events.size(); ++n) events[n] = std::move(events[n]).withId(static_cast<int64_t>(n));
    snapshot.events = std::move(events);
}

Preset readArchive(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    ZipReader zip(data);
    ZipBudget budget(archiveBudget);
    auto deviceList = zip.extractSuffix("devices.json", {deviceListCap, budget});
    if (!deviceList) throw SupportError::noDevices();
    Preset preset = parseDevices(*deviceList, fileName, modified);
    LiveSnapshot snapshot = preset.live ? std::move(*preset.live) : LiveSnapshot{};

    for (const ZipEntry& entry : zip.entries())
        if (!entry.name.ends_with('/') && entry.name.find("system/") == std::string::npos)
            snapshot.files.push_back(entry.name);

    readConfig(zip, budget, snapshot);
    if (auto host = textEntry(zip, "hostname.txt", budget))
        snapshot.host = std::string(text::trimWhitespaceAndNewlines(*host));
    readHostInterfaces(zip, budget, snapshot);
    readLogs(zip, budget, snapshot);

    snapshot.capturedAt = captureTime(fileName);
    if (!snapshot.capturedAt && !snapshot.events.empty()) snapshot.capturedAt = snapshot.events.back().time();
    if (!snapshot.capturedAt) snapshot.capturedAt = modified;

    preset.fileModified = snapshot.capturedAt ? snapshot.capturedAt : modified;
    preset.name = "Dante Controller snapshot";
    if (!snapshot.host.empty()) preset.name += " \u00B7 " + snapshot.host;
    preset.live = std::move(snapshot);
    return preset;
}

}  // namespace

Preset parseZip(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    try {
        return readArchive(data, fileName, modified);
    } catch (const ZipError& error) {
        if (error.kind() == ZipError::Kind::tooLarge) throw SupportError::tooLarge(error);
        throw;
    }
}

std::optional<Instant> captureTime(std::string_view fileName) {
    std::string_view name = fileName;
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
    if (dot != std::string_view::npos && dot > componentStart) name = name.substr(0, dot);

    static const Regex stamp(R"re((\d{8})-(\d{6}))re");
    auto match = stamp.find(name);
    if (!match) return std::nullopt;
    return time::parse(match->groups[0].in(name), "yyyyMMdd-HHmmss");
}

std::map<std::string, std::string> portNames(std::string_view text) {
    std::map<std::string, std::string> names;
    std::string current;
    for (std::string_view line : lines(text)) {
        if (line.starts_with("Hardware Port: ")) current = std::string(line.substr(15));
        else if (line.starts_with("Device: ")) names.insert_or_assign(std::string(line.substr(8)), current);
    }
    return names;
}

std::vector<HostInterface> interfaces(std::string_view text) {
    std::vector<HostInterface> records;
    for (std::string_view line : lines(text)) {
        if (!line.empty()) {
            size_t pos = 0;
            bool indented = text::isWhitespace(utf8::next(line, pos));
            auto colon = line.find(':');
            if (!indented && colon != std::string_view::npos) {
                records.push_back({std::string(line.substr(0, colon)), {}, {}});
                continue;
            }
        }
        if (records.empty()) continue;
        std::string_view trimmed = text::trimWhitespace(line);
        if (trimmed.starts_with("inet ")) {
            std::vector<std::string_view> words;
            for (auto word : text::split(trimmed, ' '))
                if (!word.empty()) words.push_back(word);
            if (words.size() >= 2 && !words[1].starts_with("127.")) records.back().addresses.emplace_back(words[1]);
        } else if (trimmed.starts_with("status:")) {
            records.back().status = std::string(text::trimWhitespace(trimmed.substr(7)));
        }
    }
    std::erase_if(records, [](const HostInterface& r) { return r.name.starts_with("lo"); });
    return records;
}

}  // namespace rigmere::SupportParser
