#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "util/Time.h"

namespace rigmere {
struct RxChannel;
struct TxChannel;
}

// The display texts shared by windows, reports, lists and comparisons, so
// that all of them write a stored value the same way. A missing value is
// the em dash "—".
namespace rigmere::Fmt {

inline constexpr std::string_view missing = "\u2014";

// Hertz as kilohertz: 48000 gives "48 kHz", 44100 gives "44.1 kHz".
std::string sampleRate(std::string_view hertz);
// Microseconds as "250 µs" below a millisecond, else "1 ms" / "1.50 ms".
std::string latency(std::string_view micros);
// "PCM 24"; the dash when empty.
std::string encoding(std::string_view bits);
// "Yes" for exactly "true", "No" for exactly "false", the dash when absent
// or empty, any other text unchanged.
std::string yesNo(const std::optional<std::string>& flag);
std::string dash(std::string_view text);
// Medium date and short time ("Mar 5, 2024 at 2:07 PM") in the local zone.
std::string date(std::optional<Instant> instant);
// Medium date alone ("Mar 5, 2024").
std::string dateOnly(Instant instant);
// The channel's name or label, its number when that is empty.
std::string rxName(const RxChannel& channel);
std::string txLabel(const TxChannel& channel);

}  // namespace rigmere::Fmt
