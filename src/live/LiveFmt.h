#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "util/Time.h"

// The live snapshot's shared formats: the event date stamp and the address
// texts of the device-list reader.
namespace rigmere::LiveFmt {

// The event pages' date pattern, in the machine's time zone.
inline constexpr std::string_view stampPattern = "yyyy-MM-dd HH:mm:ss";
std::string stamp(Instant instant);

// Dotted IPv4 text of a JSON list of exactly four numbers (an element that
// is no whole number counts as 0, no range check); empty for anything else,
// for an absent value (nullptr) and for 0.0.0.0.
std::string ip(const nlohmann::json* value);

// Twelve hexadecimal digits as six upper-case pairs joined by ":"; any
// other text unchanged.
std::string mac(std::string_view text);

}  // namespace rigmere::LiveFmt
