/*
 * Derives labels, counts and problem verdicts from the stored fields of live devices and log
 * events, and hashes these types. A device's clock label and clock verdict rest on the same two
 * tests, leadership and sync, so they agree. An event kind finds its raw text, title and problem
 * flag in one table by its enum position. A log event keeps ranges into shared texts, yet is
 * compared and hashed by the characters those ranges give.
 */
#include "live/LiveModel.h"

#include "util/Hash.h"
#include "util/Text.h"

namespace rigmere {

std::string LiveInterface::roleName() const {
    if (index == 0) return "Primary";
    if (index == 1) return "Secondary";
    return "Interface " + std::to_string(index + 1);
}

// A link that is down hides its speed, and a speed below 1 counts as not known: 100 gives "100M",
// 1000 gives "1G".
std::string LiveInterface::linkText() const {
    if (!up) return "down";
    if (linkSpeed < 1) return "up";
    if (linkSpeed < 1000) return std::to_string(linkSpeed) + "M";
    return std::to_string(linkSpeed / 1000) + "G";
}

// One enabled version 1 port in the MASTER state is enough; ports of other versions are passed
// over, and a clock without ports is no leader.
bool LiveClock::isLeader() const {
    for (const auto& port : ports) {
        if (port.version == 1 && port.state == "MASTER" && !port.disabled) return true;
    }
    return false;
}

bool LiveClock::inSync() const { return state == "DISCIPLINED" && servo == "SYNC"; }

int64_t LiveDevice::subscribed() const {
    int64_t count = 0;
    for (const auto& [channel, status] : rxStatus) {
        if (status != "NONE") ++count;
    }
    return count;
}

// Counts the subscribed channels that are not healthy. A status this code does not know, even an
// empty one, counts too: DYNAMIC, NONE and "X" give 2 subscribed and 1 unresolved.
int64_t LiveDevice::unresolved() const {
    int64_t count = 0;
    for (const auto& [channel, status] : rxStatus) {
        if (status != "DYNAMIC" && status != "STATIC" && status != "NONE") ++count;
    }
    return count;
}

// Leadership is tested first because a leader need not be in sync. A DISCIPLINED clock whose servo
// is not SYNC falls through to the longer label, which names the servo too.
std::string LiveDevice::clockLabel() const {
    if (clock.isLeader()) return "Leader";
    if (clock.inSync()) return "In sync";
    if (clock.state.empty()) return "\u2014";
    std::string label = text::capitalizedWords(text::lower(clock.state));
    if (!clock.servo.empty() && clock.servo != "NONE") label += " \u00B7 servo " + text::lower(clock.servo);
    return label;
}

bool LiveDevice::clockIsProblem() const { return !clock.isLeader() && !clock.inSync(); }

bool LiveDevice::healthy(std::string_view status) { return status == "DYNAMIC" || status == "STATIC"; }

namespace {

struct KindRow {
    std::string_view raw;
    std::string_view title;
    bool problem;
};

constexpr std::array<KindRow, 9> kindRows = {{
    {"muted", "Muted", true},
    {"unmuted", "Unmuted", false},
    {"syncLost", "Lost sync", true},
    {"syncRegained", "Regained sync", false},
    {"leaderChange", "Clock leader", false},
    {"addressMismatch", "Address", true},
    {"error", "Error", true},
    {"info", "Information", false},
    {"gateway", "Gateway", false},
}};

// Only the first seven kinds have a severity of their own; the rest are 0.
constexpr std::array<int, 7> severities = {3, 0, 3, 0, 1, 2, 3};

// The enum value is the row index and is not range-checked, so kindRows must keep the order of the
// enumerators and have a row for each.
const KindRow& row(LogEvent::Kind kind) { return kindRows[static_cast<size_t>(kind)]; }

}  // namespace

// The inverse of rawValue: the match is exact and case-sensitive, and unknown text gives none.
std::optional<LogEvent::Kind> LogEvent::kindFromRawValue(std::string_view raw) {
    for (auto kind : allKinds) {
        if (row(kind).raw == raw) return kind;
    }
    return std::nullopt;
}

// Joins the three texts into one string and records where each begins: level "WARN" and device
// "Amp" give the ranges 0+4 and 4+3, and the message starts at 7.
LogEvent::LogEvent(int64_t id, Instant time, std::string_view level, std::string_view device, std::string_view message,
                   Kind kind, std::string_view source)
    : LogEvent(id, time,
               std::make_shared<const Texts>(
                   Texts{std::string(source), {}, std::string(level).append(device).append(message)}),
               true, Part{0, static_cast<uint32_t>(level.size())},
               Part{static_cast<uint32_t>(level.size()), static_cast<uint32_t>(device.size())},
               Part{static_cast<uint32_t>(level.size() + device.size()), static_cast<uint32_t>(message.size())}, kind) {}

// The ranges are taken as given; `written` must say which buffer of `texts` they index, the
// written text or the raw log.
LogEvent::LogEvent(int64_t id, Instant time, std::shared_ptr<const Texts> texts, bool written, Part level, Part device,
                   Part message, Kind kind)
    : id_(id),
      time_(time),
      texts_(std::move(texts)),
      level_(level),
      device_(device),
      message_(message),
      kind_(kind),
      written_(written) {}

// Compares texts, not ranges, so an event pointing into the log equals one whose same texts were
// written out.
bool LogEvent::operator==(const LogEvent& other) const {
    return id_ == other.id_ && time_ == other.time_ && kind_ == other.kind_ && level() == other.level() &&
           device() == other.device() && message() == other.message() && source() == other.source();
}

bool LogEvent::isProblem() const { return rigmere::isProblem(kind_); }

std::string_view rawValue(LogEvent::Kind kind) { return row(kind).raw; }
std::string_view title(LogEvent::Kind kind) { return row(kind).title; }
bool isProblem(LogEvent::Kind kind) { return row(kind).problem; }

// Positions 7 and 8 (info, gateway) lie past the table, hence the size check.
int severity(LogEvent::Kind kind) {
    auto position = static_cast<size_t>(kind);
    return position < severities.size() ? severities[position] : 0;
}

}  // namespace rigmere

using namespace rigmere;

size_t std::hash<LiveInterface>::operator()(const LiveInterface& v) const {
    Hasher h;
    h.feed(v.index);
    h.feed(v.mac);
    h.feed(v.address);
    h.feed(v.netmask);
    h.feed(v.gateway);
    h.feed(v.isStatic);
    h.feed(v.linkSpeed);
    h.feed(v.up);
    h.feed(v.txUtilisation);
    h.feed(v.rxUtilisation);
    h.feed(v.txErrors);
    h.feed(v.rxErrors);
    return h.finish();
}

size_t std::hash<LivePTPPort>::operator()(const LivePTPPort& v) const {
    Hasher h;
    h.feed(v.id);
    h.feed(v.version);
    h.feed(v.state);
    h.feed(v.networkIndex);
    h.feed(v.disabled);
    h.feed(v.linkDown);
    return h.finish();
}

size_t std::hash<LiveClock>::operator()(const LiveClock& v) const {
    Hasher h;
    h.feed(v.state);
    h.feed(v.servo);
    h.feed(v.source);
    h.feed(v.preferred);
    h.feed(v.followerOnly);
    h.feed(v.leaderUuid);
    h.feed(v.grandmasterUuid);
    h.feed(v.subdomain);
    h.feed(v.drift);
    h.feed(v.maxDrift);
    h.feed(v.muted);
    h.feed(v.wordClock);
    h.feed(v.ports);
    return h.finish();
}

// Devices that differ only in other fields, such as rxStatus, share a hash.
size_t std::hash<LiveDevice>::operator()(const LiveDevice& v) const {
    Hasher h;
    h.feed(v.name);
    h.feed(v.mac);
    return h.finish();
}

size_t std::hash<LogEvent::Kind>::operator()(LogEvent::Kind kind) const {
    return std::hash<std::string_view>{}(rawValue(kind));
}

// Feeds what operator== compares, so equal events hash alike wherever their texts are stored.
size_t std::hash<LogEvent>::operator()(const LogEvent& v) const {
    Hasher h;
    h.feed(v.id());
    h.feed(v.time().micros);
    h.feed(v.level());
    h.feed(v.device());
    h.feed(v.message());
    h.feed(rawValue(v.kind()));
    h.feed(v.source());
    return h.finish();
}
