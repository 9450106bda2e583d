/*
 * Turns stored preset values into the texts people read. Sample rate and latency go through
 * readNumber, then isWhole picks between a whole and a decimal form, and fitsInt64 guards the
 * conversion to an integer. Text that readNumber refuses comes back unchanged instead of raising
 * an error, so odd values in a file stay visible.
 */
#include "preset/Fmt.h"

#include <fmt/format.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>

#include "preset/PresetModel.h"

namespace rigmere::Fmt {

namespace {

// The whole text read the way strtod reads it in the POSIX locale: hex
// forms, inf and nan included, nothing before or after the number.
std::optional<double> readNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned char first = static_cast<unsigned char>(text.front());
    // strtod_l would skip leading white space, so it is refused here and " 48000" is shown as
    // stored.
    if (first == ' ' || (first >= '\t' && first <= '\r')) return std::nullopt;
    // Made once and kept for the life of the process. The fixed locale keeps the point as decimal
    // sign whatever locale the program runs in.
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod_l needs a closing NUL, which a string_view doesn't promise.
    std::string copy(text);
    char* end = nullptr;
    double value = strtod_l(copy.c_str(), &end, posix);
    if (end != copy.c_str() + copy.size()) return std::nullopt;  // also catches an embedded NUL
    return value;
}

// The largest magnitudes whose whole-number form is written; beyond them
// (or not finite) the stored text is shown as it is.
bool fitsInt64(double v) { return std::isfinite(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0; }

// Infinity equals its own rounding and so counts as whole, which is why callers still ask
// fitsInt64 before they cast.
bool isWhole(double v) { return v == std::round(v); }

}  // namespace

std::string sampleRate(std::string_view hertz) {
    if (hertz.empty()) return std::string(missing);
    auto value = readNumber(hertz);
    if (!value) return std::string(hertz);
    double k = *value / 1000;
    if (!isWhole(k)) return fmt::format("{:.1f} kHz", k);
    // Casting a double beyond the range of int64_t is undefined, so this test has to come before
    // the cast.
    if (!fitsInt64(k)) return std::string(hertz);
    return fmt::format("{} kHz", static_cast<int64_t>(k));
}

std::string latency(std::string_view micros) {
    if (micros.empty()) return std::string(missing);
    auto value = readNumber(micros);
    if (!value) return std::string(micros);
    // 1000 itself is already "1 ms"; 999.9 stays below and becomes "999 µs".
    if (*value >= 1000) {
        double m = *value / 1000;
        if (!isWhole(m)) return fmt::format("{:.2f} ms", m);
        if (!fitsInt64(m)) return std::string(micros);
        return fmt::format("{} ms", static_cast<int64_t>(m));
    }
    // The fraction is cut, not rounded, so 250.9 gives "250 µs". Negative values also end up here.
    if (!fitsInt64(std::trunc(*value))) return std::string(micros);
    return fmt::format("{} \u00B5s", static_cast<int64_t>(std::trunc(*value)));
}

std::string encoding(std::string_view bits) { return bits.empty() ? std::string(missing) : "PCM " + std::string(bits); }

std::string yesNo(const std::optional<std::string>& flag) {
    if (!flag || flag->empty()) return std::string(missing);
    if (*flag == "true") return "Yes";
    if (*flag == "false") return "No";
    return *flag;
}

std::string dash(std::string_view text) { return text.empty() ? std::string(missing) : std::string(text); }

std::string date(std::optional<Instant> instant) {
    if (!instant) return std::string(missing);
    return time::format(*instant, "MMM d, yyyy 'at' h:mm a");
}

std::string dateOnly(Instant instant) { return time::format(instant, "MMM d, yyyy"); }

std::string rxName(const RxChannel& channel) { return channel.name.empty() ? std::to_string(channel.id) : channel.name; }

std::string txLabel(const TxChannel& channel) { return channel.label.empty() ? std::to_string(channel.id) : channel.label; }

}  // namespace rigmere::Fmt
