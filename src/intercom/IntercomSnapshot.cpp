/*
 * Reads a unit's snapshot archive. The constructor refuses an archive without a known marker and
 * lists the log files; contents are unpacked only when asked for. Each read has its own cap and
 * passes the one budget_, also for the archive nested inside. The live status readers share one
 * walk over the endpoints and return sorted lists, empty when the data is absent or unreadable.
 * Parsed logs are cached by name, while the other readers unpack again on each call.
 */
#include "intercom/IntercomSnapshot.h"

#include <algorithm>
#include <array>
#include <functional>

#include "intercom/ArcadiaJson.h"
#include "intercom/ArcadiaRecord.h"
#include "intercom/IntercomFileError.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {
namespace {

using Json = ArcadiaJson::Value;

// What a snapshot may unpack. A real one is a few megabytes of a unit's
// files: the shipped example's save is 6 KB, its live status under 1 KB
// (a few hundred bytes per endpoint, so even hundreds of endpoints give
// well under a megabyte), and a unit rotates its logs at a megabyte or so.
// Each cap is many times that; the budget covers everything read from one
// snapshot, its logs included, so a small archive of highly compressible
// bytes is refused before it costs memory.
constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t saveCap = 64 * kMiB;
constexpr int64_t liveStatusCap = 16 * kMiB;
constexpr int64_t nestedArchiveCap = 64 * kMiB;
constexpr int64_t presenceTableCap = 4 * kMiB;
constexpr int64_t logCap = 64 * kMiB;
constexpr int64_t snapshotBudget = 256 * kMiB;

// Names are compared exactly, and any one of them is enough.
constexpr std::array<std::string_view, 3> markers{"tmp/backup.cca", "var/log/neptune.log", "etc/versionSW"};

std::string_view lastComponent(std::string_view name) {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Borrows the bytes, which must outlive the view.
std::string_view view(const ZipReader::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Accepts non-empty files lying directly in var/log or DATA/log, apart from the names and
// extensions skipped below.
bool isLogFile(const ZipEntry& entry) {
    // On Linux wtmp, btmp and lastlog are binary login records, not lines of text.
    static const std::array<std::string_view, 4> skippedNames{"wtmp", "btmp", "lastlog", "teststatus.live"};
    static const std::array<std::string_view, 4> skippedExtensions{"gz", "tgz", "zip", "pcap"};
    if (entry.uncompressedSize < 1 || entry.name.ends_with('/')) return false;
    std::string_view title = lastComponent(entry.name);
    if (std::find(skippedNames.begin(), skippedNames.end(), title) != skippedNames.end()) return false;
    // Only the part after the last dot counts: "messages.1.GZ" is skipped as gz, while
    // "messages.1" stays.
    if (size_t dot = title.rfind('.'); dot != std::string_view::npos) {
        std::string extension = text::asciiLower(title.substr(dot + 1));
        if (std::find(skippedExtensions.begin(), skippedExtensions.end(), extension) != skippedExtensions.end())
            return false;
    }
    if (!entry.name.starts_with("var/log/") && !entry.name.starts_with("DATA/log/")) return false;
    size_t pieces = 0;
    for (std::string_view piece : text::split(entry.name, '/'))
        if (!piece.empty()) ++pieces;
    // "var/log/neptune.log" has three pieces; "var/log/old/a.log" has four and is left out. Empty
    // pieces from doubled slashes don't count.
    return pieces == 3;
}

// The endpoints object of "tmp/live.json", walked as (number, endpoint).
void forEachEndpoint(const IntercomSnapshot& snapshot,
                     const std::function<void(int64_t, const ArcadiaRecord&)>& visit) {
    std::optional<ZipReader::Bytes> bytes;
    try {
        bytes = snapshot.extract("tmp/live.json", liveStatusCap);
    } catch (const ZipError&) {
        // Zip errors that reach this point read as no live status. A file over its limit is
        // reported by extract as an IntercomLogError instead.
        return;
    }
    if (!bytes) return;
    auto live = ArcadiaJson::parseObject(view(*bytes));
    if (!live) return;
    ArcadiaRecord status = ArcadiaRecord(&live->root()).record("status");
    const Json* endpoints = status.raw("endpoints");
    if (!endpoints) return;
    for (const auto& member : endpoints->members()) {
        if (!member.value.isObject()) continue;
        // The endpoint's number is its member name, so a name that doesn't parse as an integer is
        // skipped.
        auto number = numbers::parseInt(member.key());
        if (!number) continue;
        // The record points into live, which ends with this function, so visit must copy what it
        // keeps.
        visit(*number, ArcadiaRecord(&member.value));
    }
}

template <typename T>
void sortByNumber(std::vector<T>& list) {
    // Endpoints arrive in file order, which need not be numeric. Equal numbers keep that order.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// An object under the key counts as an address whatever its fields hold. liveTransceivers relies
// on this to recognise a transceiver.
std::optional<IntercomLiveAddress> address(const ArcadiaRecord& network, std::string_view key) {
    const Json* value = network.raw(key);
    if (!value || !value->isObject()) return std::nullopt;
    ArcadiaRecord r(value);
    return IntercomLiveAddress{r.words("dhcpMode"), r.words("ipAddress"), r.words("subnetMask"), r.words("gateway")};
}

}  // namespace

std::string LogFile::title() const { return std::string(lastComponent(name)); }

// "var/log/neptune.log" gives "var/log"; a name without a slash gives empty text.
std::string LogFile::folder() const {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool IntercomSnapshot::looksLikeSnapshot(const ZipReader& zip) {
    for (const ZipEntry& entry : zip.entries())
        if (std::find(markers.begin(), markers.end(), entry.name) != markers.end()) return true;
    return false;
}

IntercomSnapshot::IntercomSnapshot(ZipReader zip) : zip_(std::move(zip)), budget_(snapshotBudget) {
    // Checks zip_, because the parameter has already been moved from.
    if (!looksLikeSnapshot(zip_)) throw IntercomLogError::notASnapshot();
    struct Keyed {
        LogFile file;
        bool unitFolder;
        std::string title;
    };
    std::vector<Keyed> keyed;
    const ZipEntry* firmware = nullptr;
    for (const ZipEntry& entry : zip_.entries()) {
        // The firmware report lies outside the log folders, so isLogFile would reject it. It is
        // held apart here and put ahead of the sorted logs.
        if (!firmware && entry.name == "tmp/firmwareReport.txt") firmware = &entry;
        if (!isLogFile(entry)) continue;
        LogFile file{entry.name, entry.uncompressedSize};
        // The lower-case title is made once here, not at each comparison.
        keyed.push_back({file, file.folder() == "var/log", text::lower(file.title())});
    }
    // Files in var/log come before the rest, then by title regardless of case. Equal titles keep
    // their archive order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.unitFolder != b.unitFolder) return a.unitFolder;
        return a.title < b.title;
    });
    if (firmware) files_.push_back({firmware->name, firmware->uncompressedSize});
    for (auto& k : keyed) files_.push_back(std::move(k.file));
}

// Turns only the too-large error into an IntercomLogError. Other zip errors pass on unchanged,
// which lets the live readers treat them as missing data.
std::optional<ZipReader::Bytes> IntercomSnapshot::extract(std::string_view name, int64_t cap) const {
    try {
        return zip_.extract(name, {cap, budget_});
    } catch (const ZipError& error) {
        if (error.kind() == ZipError::Kind::tooLarge) throw IntercomLogError::tooLarge(error);
        throw;
    }
}

// Catches nothing, so a save that can't be unpacked is an error for the caller, unlike the live
// status.
std::optional<ZipReader::Bytes> IntercomSnapshot::save() const { return extract("tmp/backup.cca", saveCap); }

std::vector<IntercomLiveUnit> IntercomSnapshot::liveUnits() const {
    std::vector<IntercomLiveUnit> out;
    forEachEndpoint(*this, [&](int64_t number, const ArcadiaRecord& endpoint) {
        const Json* type = endpoint.raw("type");
        // A text type marks a unit here; the transceiver and pack readers take only endpoints
        // without a type.
        if (!type || !type->isString()) return;
        IntercomLiveUnit unit;
        unit.number = number;
        unit.type = std::string(type->string());
        unit.online = endpoint.words("status") == "online";
        ArcadiaRecord association = endpoint.record("association");
        // An association of another type leaves roleSet at its default.
        if (!association.empty() && association.words("dpType") == "roleset") unit.roleSet = association.number("dpId");
        unit.address = endpoint.record("network").words("ipAddress");
        unit.powerline = endpoint.truth("isPowerlineAdapter");
        out.push_back(std::move(unit));
    });
    sortByNumber(out);
    return out;
}

std::vector<IntercomLiveTransceiver> IntercomSnapshot::liveTransceivers() const {
    std::vector<IntercomLiveTransceiver> out;
    forEachEndpoint(*this, [&](int64_t number, const ArcadiaRecord& endpoint) {
        if (endpoint.has("type")) return;
        IntercomLiveTransceiver t;
        ArcadiaRecord network = endpoint.record("network");
        t.ivc = address(network, "ivc");
        t.aes67 = address(network, "aes67");
        // Either address is enough, and so is a number in the transceiver range. An endpoint with
        // none of these is not a transceiver.
        if (!t.ivc && !t.aes67 && !IntercomLiveTransceiver::isTransceiverNumber(number)) return;
        t.number = number;
        t.online = endpoint.words("status") == "online";
        t.band = endpoint.words("frequencyType");
        out.push_back(std::move(t));
    });
    sortByNumber(out);
    return out;
}

std::vector<IntercomLivePack> IntercomSnapshot::livePacks() const {
    std::vector<IntercomLivePack> out;
    forEachEndpoint(*this, [&](int64_t number, const ArcadiaRecord& endpoint) {
        if (endpoint.has("type") || !endpoint.words("gid").starts_with("1.04.BP")) return;
        IntercomLivePack pack;
        pack.number = number;
        pack.online = endpoint.words("status") == "online";
        // An index of 3 becomes firstNumber + 3. One outside 0 to 255 is ignored, and the pack
        // stays listed without a transceiver from it.
        if (auto antenna = endpoint.number("antennaIndex"); antenna && *antenna >= 0 && *antenna <= 255)
            pack.transceiver = IntercomLiveTransceiver::firstNumber + *antenna;
        out.push_back(pack);
    });
    sortByNumber(out);
    return out;
}

std::vector<IntercomLiveProgram> IntercomSnapshot::livePrograms() const {
    try {
        auto nested = extract("tmp/sitara1.zip", nestedArchiveCap);
        if (!nested) return {};
        ZipReader inner(*nested);
        std::optional<ZipReader::Bytes> table;
        try {
            // The inner archive draws on the same budget_, so nesting gives no extra allowance.
            table = inner.extract("tmp/snapshot_status/ivr_presence.fifo.txt", {presenceTableCap, budget_});
        } catch (const ZipError& error) {
            // This read bypasses extract, so the too-large error is converted here, with the outer
            // archive's name added to its detail. Other zip errors go to the outer catch and give
            // no programs.
            if (error.kind() != ZipError::Kind::tooLarge) throw;
            throw IntercomLogError::tooLarge(
                ZipError::tooLarge(error.detail() + " in tmp/sitara1.zip", error.limit(), error.wholeArchive()));
        }
        if (!table) return {};
        // The repaired text is a temporary that lasts until parse returns, which is enough because
        // the programs hold their own strings.
        return IntercomLiveProgram::parse(utf8::repair(view(*table)));
    } catch (const ZipError&) {
        return {};
    }
}

// The reference is to the cache entry, so it must not outlive the snapshot. Reading goes through
// zip_ directly, because the member extract would turn a too-large log into an IntercomLogError
// instead of the ZipError caught below.
const std::vector<LogLine>& IntercomSnapshot::lines(const LogFile& file) const {
    if (auto cached = cache_.find(file.name); cached != cache_.end()) return cached->second;
    std::vector<LogLine> parsed;
    try {
        // A log too large for the snapshot's caps reads as one that cannot
        // be extracted: empty.
        if (auto bytes = zip_.extract(file.name, {logCap, budget_})) parsed = LogParser::lines(utf8::repair(view(*bytes)));
    } catch (const ZipError&) {
    }
    // A failed read is cached as an empty list too, so later calls don't try that log again.
    return cache_.emplace(file.name, std::move(parsed)).first->second;
}

}  // namespace rigmere
