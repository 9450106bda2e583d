/*
 * Converts between text and numbers independently of the user's locale. The parsers check the
 * whole text by hand before the library converts it, because strtod alone would also take blanks,
 * "inf" and hexadecimal; text that does not fit gives nullopt.
 */
#include "util/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace rigmere::numbers {

std::optional<int64_t> parseInt(std::string_view s) {
    if (s.empty()) return std::nullopt;
    size_t start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (start == s.size()) return std::nullopt;
    for (size_t i = start; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    int64_t value = 0;
    // from_chars takes a minus but no plus, so a plus is dropped. The scan above has already
    // refused "+-5".
    std::string_view digits = s[0] == '+' ? s.substr(1) : s;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Overflow is caught here: "9223372036854775808", one past the largest int64_t, has only
    // digits but fails to convert.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDouble(std::string_view s) {
    if (s.empty()) return std::nullopt;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; expDigits = true; }
        if (!expDigits) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // strtod_l needs a terminating NUL, which a string_view does not promise.
    std::string copy(s[0] == '+' ? s.substr(1) : s);
    // The windowed program runs in the user's locale, whose decimal mark may
    // be a comma; the files we read always write a point.
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    double value = strtod_l(copy.c_str(), nullptr, posix);
    // "1e999" fits the grammar but reads as infinity.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // If the fixed form does not fit, to_chars returns the buffer's end, so `fixed` has 64
    // characters and the length test below picks the general form.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string fixed(buffer, ptr);
    auto [ptr2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string general(buffer, ptr2);
    // Fixed notation unless it would be absurdly long (very large or tiny magnitudes).
    std::string out = fixed.size() <= 24 ? fixed : general;
    // "2" becomes "2.0", while "1e+30" already reads as a floating-point number.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace rigmere::numbers
