#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/NetworkModel.h"
#include "util/Regex.h"

// Text operations shared by the Portolan readers and the network checks.
namespace rigmere::NetworkText {

// Every non-overlapping match, each as group 0 then every capture group; a
// group that took no part gives the empty text.
std::vector<std::vector<std::string>> matches(const Regex& pattern, std::string_view text);

// A speed text ("10G", "2.5 G", "100M", "100M/1G") in megabits per second;
// a gigabit figure anywhere wins. 0 when there is no figure.
int64_t speedMb(std::string_view text);

struct PortCell {
    std::optional<PortInfo> port;
    std::string remark;
};
using IpOf = std::function<std::string(std::string_view switchName)>;
// Reads a SWITCH PORT cell: "SW · port 3", "SW · behind port 1/0/7 · note",
// "beyond SW · port 2"; "not located" texts and any other form become the remark.
PortCell parsePortCell(std::string_view cell, std::string_view link, std::string_view vlan, const IpOf& ipOf);

// Runs of "-", "_" and spaces become one space, then lower case, so Core-1,
// core 1 and CORE_1 name one switch.
std::string nameKey(std::string_view text);

// The whole text as digits with at most one decimal point; an empty text
// or a lone point does not read.
std::optional<double> decimalNumber(std::string_view text);
// Keeps only digits and "." before reading.
std::optional<double> digitsAndPoints(std::string_view text);
// Truncates toward zero; values beyond 64 bits saturate.
int64_t truncated(double value);
// Multiplies, saturating at the 64-bit limits.
int64_t saturatingTimes(double value, double factor);

// An ISO 8601 internet date-time: "2026-05-01T18:30:00Z" or with an offset
// "+02:00"; no fraction. Anything else gives none.
std::optional<Instant> internetDate(std::string_view text);
bool dayExists(int year, int month, int day);

}  // namespace rigmere::NetworkText
