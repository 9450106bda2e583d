#include "network/NetworkError.h"
#include "network/NetworkModel.h"
#include "network/NetworkText.h"
#include "network/PortolanReaders.h"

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

bool nestedTooDeep(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (inString) {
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
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string extension(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : text::asciiLower(fileName.substr(dot + 1));
}

std::string fileNameOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Only a JSON string reads as text here.
std::string stringAt(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::optional<Instant> dateAt(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return NetworkText::internetDate(it->get_ref<const std::string&>());
}

std::optional<int64_t> wholeNumber(const json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            uint64_t u = value.get<uint64_t>();
            return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
        }
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::trunc(d) == d) return NetworkText::truncated(d);
    }
    return std::nullopt;
}

class SystemFileReader {
public:
    SystemFileReader(NetworkSource& source, const json& top) : source_(source), top_(top), devices_(top.at("devices")) {}

    void read() {
        source_.createdAt = dateAt(top_, "createdAt");
        readSwitches();
        readPorts();
        gatherDantePorts();
        readDevices();
    }

private:
    static bool isSwitch(const json& entry) {
        return !stringAt(entry, "switchName").empty() || !stringAt(entry, "switchModel").empty() ||
               stringAt(entry, "group") == "Switches";
    }

    void readSwitches() {
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            const json& entry = *it;
            if (!isSwitch(entry)) continue;
            std::string name = stringAt(entry, "switchName");
            if (name.empty()) name = stringAt(entry, "lastHostname");
            if (name.empty()) name = stringAt(entry, "lastIP");
            SwitchInfo info{it.key(), name, stringAt(entry, "lastIP"), stringAt(entry, "switchModel"),
                            stringAt(entry, "vendor")};
            if (!info.ip.empty()) switchNameByIP_[info.ip] = info.name;
            source_.switches.push_back(std::move(info));
        }
        sortInSwitchOrder(source_.switches);
    }

    void readPorts() {
        auto best = top_.find("switchPortBest");
        if (best == top_.end() || !best->is_object()) return;
        for (auto it = best->begin(); it != best->end(); ++it) {
            std::vector<std::string_view> pieces;
            for (std::string_view piece : text::split(it.key(), '/'))
                if (!piece.empty()) pieces.push_back(piece);
            if (pieces.size() != 3) continue;
            auto port = numbers::parseInt(pieces[1]);
            if (!port) continue;
            int64_t speed = 0;
            if (it->is_number()) {
                if (auto whole = wholeNumber(*it)) speed = *whole;
                else speed = NetworkText::truncated(it->get<double>());
            }
            std::string address(pieces[0]);
            auto known = switchNameByIP_.find(address);
            std::string switchName = known != switchNameByIP_.end() ? known->second : address;
            portsByMAC_[text::lower(pieces[2])].push_back(PortInfo{switchName, address, *port, speed, "", false, false, ""});
        }
        for (auto& [mac, ports] : portsByMAC_) sortInPortOrder(ports);
    }

    static std::string danteNameOf(const json& entry) {
        auto dante = entry.find("dante");
        if (dante == entry.end() || !dante->is_object()) return {};
        return stringAt(*dante, "name");
    }

    // Every network interface of one Dante device carries its name; their
    // ports are pooled under it.
    void gatherDantePorts() {
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            std::string name = danteNameOf(*it);
            if (name.empty()) continue;
            auto ports = portsByMAC_.find(text::lower(it.key()));
            if (ports == portsByMAC_.end()) continue;
            auto& gathered = gatheredByDante_[text::lower(name)];
            gathered.insert(gathered.end(), ports->second.begin(), ports->second.end());
        }
    }

    static std::vector<LiveChannel> liveChannels(const json& entry) {
        auto channels = entry.find("danteChannels");
        if (channels == entry.end() || !channels->is_array()) return {};
        for (const json& element : *channels)
            if (!element.is_object()) return {};
        std::vector<LiveChannel> live;
        live.reserve(channels->size());
        for (const json& element : *channels) {
            auto number = element.find("number");
            if (number == element.end()) continue;
            auto whole = wholeNumber(*number);
            if (!whole) continue;
            live.push_back(LiveChannel{*whole, stringAt(element, "label")});
        }
        std::stable_sort(live.begin(), live.end(),
                         [](const LiveChannel& a, const LiveChannel& b) { return a.number < b.number; });
        return live;
    }

    void readDevices() {
        source_.byMAC.reserve(devices_.size());
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            const json& entry = *it;
            NetworkInfo info;
            info.mac = text::lower(it.key());
            info.ip = stringAt(entry, "lastIP");
            info.hostname = stringAt(entry, "lastHostname");
            info.customName = stringAt(entry, "customName");
            info.group = stringAt(entry, "group");
            info.vendor = stringAt(entry, "vendor");
            info.firstSeen = dateAt(entry, "firstSeen");
            info.lastSeen = dateAt(entry, "lastSeen");
            auto dante = entry.find("dante");
            if (dante != entry.end() && dante->is_object()) {
                info.danteName = stringAt(*dante, "name");
                info.danteVersion = stringAt(*dante, "version");
            }
            info.liveTx = liveChannels(entry);
            auto own = portsByMAC_.find(info.mac);
            if (own != portsByMAC_.end()) info.ports = own->second;
            if (!info.danteName.empty()) {
                auto gathered = gatheredByDante_.find(text::lower(info.danteName));
                if (gathered != gatheredByDante_.end() && gathered->second.size() > info.ports.size())
                    info.ports = distinctInPortOrder(gathered->second);
            }
            file(std::move(info));
        }
    }

    void file(NetworkInfo info) {
        if (!info.hostname.empty()) source_.byHostname[text::lower(info.hostname)] = info;
        if (!info.danteName.empty()) source_.byDanteName[text::lower(info.danteName)] = info;
        if (!info.customName.empty()) source_.byDanteName[text::lower(info.customName)] = info;
        std::string key = info.mac;
        source_.byMAC[key] = std::move(info);
    }

    NetworkSource& source_;
    const json& top_;
    const json& devices_;
    TextMap<std::string> switchNameByIP_;
    TextMap<std::vector<PortInfo>> portsByMAC_;
    TextMap<std::vector<PortInfo>> gatheredByDante_;
};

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
    for (const SwitchInfo& s : source.switches)
        if (s.id.find(':') != std::string::npos) source.switchMACs[s.name] = text::lower(s.id);
}

void readJson(NetworkSource& source, std::string_view bytes, const std::string& fileName) {
    source.systemName = baseName(fileName);
    if (nestedTooDeep(bytes)) throw NetworkError::badJson(fileName, "nested too deeply");
    json top;
    try {
        top = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& error) {
        std::string reason = error.what();
        // nlohmann prefixes its own bracketed id; keep the readable part.
        size_t close = reason.find("] ");
        if (close != std::string::npos) reason = reason.substr(close + 2);
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
        throw NetworkError::badJson(fileName, reason);
    }
    if (!top.is_object()) throw NetworkError::notPortolan(fileName);
    std::string schema = stringAt(top, "schema");
    if (schema.starts_with("portolan.system-report")) {
        Portolan::parseJSONReport(source, top, schema);
        return;
    }
    auto devices = top.find("devices");
    if (devices == top.end() || !devices->is_object()) throw NetworkError::notPortolan(fileName);
    for (const json& entry : *devices)
        if (!entry.is_object()) throw NetworkError::notPortolan(fileName);
    SystemFileReader(source, top).read();
}

}  // namespace

std::shared_ptr<const NetworkSource> NetworkSource::open(const std::string& path) {
    FileContents file = readWholeFile(path);
    return read(file.bytes, file.fileName, path);
}

std::shared_ptr<const NetworkSource> NetworkSource::read(std::string_view bytes, const std::string& fileName,
                                                         const std::string& url) {
    auto source = std::make_shared<NetworkSource>();
    source->url = url.empty() ? fileName : url;
    std::string kind = extension(fileName);
    bool html = kind == "html" || kind == "htm" || (kind != "json" && looksLikeHtml(bytes));
    if (html) readHtml(*source, bytes, fileName);
    else readJson(*source, bytes, fileName);
    return source;
}

std::string NetworkSource::portolanSystems() {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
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
    if (error) return {};
    for (; it != fs::directory_iterator(); it.increment(error)) {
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
