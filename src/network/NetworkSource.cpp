/*
 * Turns a Portolan file into a NetworkSource and finds the stored system files. open() checks the
 * size, loads the bytes and hands them to read(), which picks the HTML or the JSON path from the
 * file name and, for other extensions, from the first bytes. JSON is checked for depth, then goes
 * either through SystemFileReader or, for a system report, through a second parse into a tree. The
 * source is filled while still mutable and returned as const.
 */
#include "network/NetworkError.h"
#include "network/NetworkModel.h"
#include "network/NetworkText.h"
#include "network/PortolanReaders.h"
#include "network/PortolanSystemFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "util/FileRead.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

using nlohmann::json;

// Deeper JSON is refused before parsing so no reader recurses without bound.
constexpr int kMaxJsonDepth = 512;

// Counts open brackets in one pass without recursion, so the check itself cannot exhaust the
// stack. Depth 512 passes and the 513th open bracket is refused. Whether the brackets pair up is
// left to the parser.
bool nestedTooDeep(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets later in that string are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string baseName(const std::string& fileName) {
    // A leading dot is part of the name: ".json" keeps its whole name here and has no extension
    // below. "rig.v2.json" loses only its last part and gives "rig.v2".
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string extension(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : text::asciiLower(fileName.substr(dot + 1));
}

std::string fileNameOf(const std::string& path) {
    // Trailing slashes go first, so "/rigs/a.json/" gives "a.json" and not an empty name.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::optional<Instant> dateOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return NetworkText::internetDate(text);
}

// Fills a source from a parsed system file, which it empties on the way. Both are held by
// reference and must outlive the reader. The steps of read() build on each other: ports need the
// switch names, the pools need the sorted ports, and the devices come last because reading them
// removes the entries the earlier steps walk.
class SystemFileReader {
public:
    SystemFileReader(NetworkSource& source, Portolan::SystemFile& file) : source_(source), file_(file) {}

    void read() {
        source_.createdAt = dateOf(file_.createdAt);
        readSwitches();
        readPorts();
        gatherDantePorts();
        readDevices();
    }

private:
    // One sign is enough: a switch name, a switch model, or the group spelled exactly "Switches".
    static bool isSwitch(const Portolan::SystemEntry& entry) {
        return !entry.switchName.empty() || !entry.switchModel.empty() || entry.group == "Switches";
    }

    void readSwitches() {
        for (const auto& [key, entry] : file_.devices) {
            if (!isSwitch(entry)) continue;
            // The name falls back to the hostname and then to the IP address. An entry with none
            // of them is still listed, with an empty name.
            std::string name = entry.switchName;
            if (name.empty()) name = entry.lastHostname;
            if (name.empty()) name = entry.lastIP;
            SwitchInfo info{key, name, entry.lastIP, entry.switchModel, entry.vendor};
            // The port keys give a switch by its address, so this map lets readPorts() put the
            // name in its place.
            if (!info.ip.empty()) switchNameByIP_[info.ip] = info.name;
            source_.switches.push_back(std::move(info));
        }
        sortInSwitchOrder(source_.switches);
    }

    void readPorts() {
        if (!file_.portsIsObject) return;
        // A key has three parts, switch address, port number and device MAC, and its value is the
        // speed: "address/12/mac" with 1000 becomes port 12 at 1000 Mb. Keys with another number
        // of parts or an unreadable port number are passed over.
        for (const auto& [key, speed] : file_.switchPortBest) {
            std::vector<std::string_view> pieces;
            for (std::string_view piece : text::split(key, '/'))
                if (!piece.empty()) pieces.push_back(piece);
            if (pieces.size() != 3) continue;
            auto port = numbers::parseInt(pieces[1]);
            if (!port) continue;
            std::string address(pieces[0]);
            auto known = switchNameByIP_.find(address);
            // A switch that is not among the entries goes by its address.
            std::string switchName = known != switchNameByIP_.end() ? known->second : address;
            portsByMAC_[text::lower(pieces[2])].push_back(PortInfo{switchName, address, *port, speed, "", false, false, ""});
        }
        // Sorted here because the first port of a record is taken as its placement.
        for (auto& [mac, ports] : portsByMAC_) sortInPortOrder(ports);
    }

    // Every network interface of one Dante device carries its name; their
    // ports are pooled under it. Two devices can carry one name too, so only
    // the records filed by name take the pool: a record filed by its MAC
    // address keeps its own ports, and the match pools those again for each
    // device of a save without the interfaces another device was found by.
    void gatherDantePorts() {
        for (const auto& [key, entry] : file_.devices) {
            if (entry.danteName.empty()) continue;
            auto ports = portsByMAC_.find(text::lower(key));
            if (ports == portsByMAC_.end()) continue;
            auto& gathered = gatheredByDante_[text::lower(entry.danteName)];
            gathered.insert(gathered.end(), ports->second.begin(), ports->second.end());
        }
    }

    // Each entry is let go once it is filed, so the entries read and the
    // model made of them are not both held whole.
    void readDevices() {
        source_.byMAC.reserve(file_.devices.size());
        while (!file_.devices.empty()) {
            // Extracting the node keeps the key and entry alive until the end of this pass,
            // although the map no longer holds them. The fields can therefore be moved out instead
            // of copied.
            auto node = file_.devices.extract(file_.devices.begin());
            const std::string& key = node.key();
            Portolan::SystemEntry& entry = node.mapped();
            NetworkInfo info;
            info.mac = text::lower(key);
            info.ip = std::move(entry.lastIP);
            info.hostname = std::move(entry.lastHostname);
            info.customName = std::move(entry.customName);
            info.group = std::move(entry.group);
            info.vendor = std::move(entry.vendor);
            info.firstSeen = dateOf(entry.firstSeen);
            info.lastSeen = dateOf(entry.lastSeen);
            info.danteName = std::move(entry.danteName);
            info.danteVersion = std::move(entry.danteVersion);
            info.liveTx = std::move(entry.liveTx);
            auto own = portsByMAC_.find(info.mac);
            if (own != portsByMAC_.end()) info.ports = own->second;
            std::optional<std::vector<PortInfo>> pooled;
            if (!info.danteName.empty()) {
                // The pool already holds this record's own ports, so it is larger only when
                // another entry of the same name added some. With one port of its own and two in
                // the pool, the record filed by name gets both; with equal sizes its own list
                // serves and no pool is made.
                auto gathered = gatheredByDante_.find(text::lower(info.danteName));
                if (gathered != gatheredByDante_.end() && gathered->second.size() > info.ports.size())
                    pooled = distinctInPortOrder(gathered->second);
            }
            file(std::move(info), std::move(pooled));
        }
    }

    void file(NetworkInfo info, std::optional<std::vector<PortInfo>> pooled) {
        // This copy must be stored before the pool replaces the ports, so that the record filed by
        // MAC address keeps only its own. Names and addresses are keyed in lower case. Assignment
        // overwrites, so of two devices sharing a key the one filed later is found.
        source_.byMAC[info.mac] = info;
        if (pooled) info.ports = std::move(*pooled);
        if (!info.hostname.empty()) source_.byHostname[text::lower(info.hostname)] = info;
        if (!info.danteName.empty()) source_.byDanteName[text::lower(info.danteName)] = info;
        // Custom names share the map of Dante names, so a device can be found there by either. The
        // record is moved only in this last use; std::move is just a cast, so the key is still
        // read from it before the assignment.
        if (!info.customName.empty()) source_.byDanteName[text::lower(info.customName)] = std::move(info);
    }

    NetworkSource& source_;
    Portolan::SystemFile& file_;
    TextMap<std::string> switchNameByIP_;
    TextMap<std::vector<PortInfo>> portsByMAC_;
    TextMap<std::vector<PortInfo>> gatheredByDante_;
};

// Only the first 64 bytes are searched, and substr shortens that for smaller input, so an empty
// file gives false.
bool looksLikeHtml(std::string_view bytes) { return bytes.substr(0, 64).find('<') != std::string_view::npos; }

void readHtml(NetworkSource& source, std::string_view bytes, const std::string& fileName) {
    Portolan::Parsed parsed = Portolan::parseReport(utf8::repair(bytes), baseName(fileName));
    source.systemName = std::move(parsed.name);
    source.createdAt = parsed.date;
    source.switches = std::move(parsed.switches);
    source.byMAC = std::move(parsed.byMAC);
    source.byHostname = std::move(parsed.byHost);
    source.byDanteName = std::move(parsed.byDante);
    source.portByMAC = std::move(parsed.portByMAC);
    // An id with a colon is taken as a MAC address and filed under the switch name; other ids
    // leave no entry.
    for (const SwitchInfo& s : source.switches)
        if (s.id.find(':') != std::string::npos) source.switchMACs[s.name] = text::lower(s.id);
}

void readJson(NetworkSource& source, std::string_view bytes, const std::string& fileName) {
    source.systemName = baseName(fileName);
    // This has to come before readSystemFile() and the tree parse below, since both work on the
    // same bytes.
    if (nestedTooDeep(bytes)) throw NetworkError::badJson(fileName, "nested too deeply");
    std::string schema;
    {
        // The parsed file lives only in this block, so it is released before a report's tree is
        // built. Only the schema is moved out, for the report reader.
        Portolan::SystemFile file = Portolan::readSystemFile(bytes, fileName);
        if (!file.topIsObject) throw NetworkError::notPortolan(fileName);
        if (!file.schema.starts_with("portolan.system-report")) {
            if (!file.devicesIsObject) throw NetworkError::notPortolan(fileName);
            // A single device that is not an object refuses the whole file, before anything is
            // read into the source from its entries.
            for (const auto& [key, entry] : file.devices)
                if (!entry.isObject) throw NetworkError::notPortolan(fileName);
            SystemFileReader(source, file).read();
            return;
        }
        schema = std::move(file.schema);
    }
    // A system report is read from its tree; the text already parsed once,
    // so this cannot fail.
    json top = json::parse(bytes.begin(), bytes.end());
    Portolan::parseJSONReport(source, top, schema);
}

}  // namespace

std::shared_ptr<const NetworkSource> NetworkSource::open(const std::string& path) {
    // Refused by its size before a byte is read; what cannot be sized is
    // left to the file reader to report.
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    // The error is tested first because a failed file_size returns the largest possible value,
    // which would make a missing file look too large.
    if (!error && size > static_cast<uintmax_t>(maxFileBytes)) throw NetworkError::tooLarge(fileNameOf(path), maxFileBytes);
    FileContents file = readWholeFile(path);
    return read(file.bytes, file.fileName, path);
}

std::shared_ptr<const NetworkSource> NetworkSource::read(std::string_view bytes, const std::string& fileName,
                                                         const std::string& url) {
    // Checked again because callers can pass bytes directly, and a file can grow between being
    // sized and being read.
    if (bytes.size() > static_cast<uint64_t>(maxFileBytes)) throw NetworkError::tooLarge(fileName, maxFileBytes);
    auto source = std::make_shared<NetworkSource>();
    source->url = url.empty() ? fileName : url;
    std::string kind = extension(fileName);
    // The extension decides when it is known: "report.HTM" is HTML, and a ".json" file is read as
    // JSON even if it starts with "<". Only other names, such as "report.txt", are judged by their
    // content.
    bool html = kind == "html" || kind == "htm" || (kind != "json" && looksLikeHtml(bytes));
    if (html) readHtml(*source, bytes, fileName);
    else readJson(*source, bytes, fileName);
    return source;
}

std::string NetworkSource::portolanSystems() {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // An empty variable counts as unset.
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : "") / ".local" / "share";
    }
    return (base / "Portolan" / "Systems").string();
}

std::vector<std::string> NetworkSource::discover() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> found;  // file name, path
    std::error_code error;
    fs::directory_iterator it(portolanSystems(), error);
    // A folder that is missing or cannot be opened gives an empty list, not an exception.
    if (error) return {};
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // A failure part way ends the walk, and the files found so far are still returned.
        if (error) break;
        std::string name = it->path().filename().string();
        if (extension(name) == "json") found.emplace_back(name, it->path().string());
    }
    // Byte order first, so names equal in natural order keep a fixed order.
    std::sort(found.begin(), found.end());
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& [name, path] : found) paths.push_back(std::move(path));
    return paths;
}

}  // namespace rigmere
