#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rigmere::numbers {

// Whole text as a decimal integer: optional sign, ASCII digits, nothing else
// (no blanks, no "0x", no overflow).
std::optional<int64_t> parseInt(std::string_view s);

// Whole text as a finite decimal number ("1", "-2.5", "1e3"); no blanks,
// no "nan" or "inf", no hexadecimal.
std::optional<double> parseDouble(std::string_view s);

// The shortest decimal text that reads back as the same double, never in
// exponent form for ordinary magnitudes (0.0001 gives "0.0001", 2 gives "2.0").
std::string shortest(double value);

}  // namespace rigmere::numbers
