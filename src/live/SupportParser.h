#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "live/LiveModel.h"
#include "live/SupportError.h"
#include "preset/PresetModel.h"
#include "util/Time.h"

// The readers of Dante Controller's support-data export: the archive, its
// device list (also opened bare) and its controller logs.
namespace rigmere::SupportParser {

// A whole support-data archive. Throws ZipError for an archive that cannot
// be read, SupportError::noDevices without a devices.json, and whatever
// parseDevices throws for its device list.
Preset parseZip(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified);

// Largest entry of a device list that is read: a real device's entry,
// every channel and flow included, takes a few hundred kilobytes.
constexpr int64_t maxEntryBytes = int64_t{8} << 20;

// The device list "devices.json". Throws JsonInput::JsonError for text that
// is not JSON, SupportError::notDevices for JSON that is no device list and
// SupportError::tooLarge for an entry over maxEntryBytes.
Preset parseDevices(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified);

// One controller log. `source` ("events", "gateway", "internal", "agent")
// picks the line layout; `opened`, when known, is when the log was started
// and corrects the clock of the internal and agent logs. Never fails: lines
// that fit no layout are skipped.
std::vector<LogEvent> parseLog(std::string_view text, std::string_view source, std::optional<Instant> opened);
// The same events, appended to a list.
void appendLog(std::string_view text, std::string_view source, std::optional<Instant> opened, std::vector<LogEvent>& into);
// The same for a log of valid UTF-8 handed over whole: its events point into
// it instead of copying their texts.
void appendLog(std::vector<std::byte> log, std::string_view source, std::optional<Instant> opened,
               std::vector<LogEvent>& into);

// The capture time written into an export's file name ("…-20240305-140709.zip"),
// read in the machine's time zone.
std::optional<Instant> captureTime(std::string_view fileName);

// "system/networksetup.txt": interface name → hardware port name.
std::map<std::string, std::string> portNames(std::string_view text);

// "system/ifconfig.txt": the blocks in order, loopback left out.
struct HostInterface {
    std::string name;
    std::string status;
    std::vector<std::string> addresses;  // IPv4 only, never 127.*
    bool operator==(const HostInterface&) const = default;
};
std::vector<HostInterface> interfaces(std::string_view text);

}  // namespace rigmere::SupportParser
