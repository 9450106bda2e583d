/*
 * Makes display text from an instant, a JSON list of numbers or a hexadecimal address; an address
 * that does not fit comes back empty or unchanged, not as an error.
 */
#include "live/LiveFmt.h"

#include <nlohmann/json.hpp>

#include "live/JsonInput.h"

namespace rigmere::LiveFmt {

std::string stamp(Instant instant) { return time::format(instant, stampPattern); }

std::string ip(const nlohmann::json* value) {
    if (!value || !value->is_array() || value->size() != 4) return {};
    std::string text;
    for (const auto& element : *value) {
        if (!text.empty()) text += '.';
        text += std::to_string(JsonInput::wholeNumber(element).value_or(0));
    }
    // The zero test runs on the finished text, so four elements that are no whole numbers also end
    // up empty.
    return text == "0.0.0.0" ? std::string() : text;
}

// Characters that are not hexadecimal are dropped wherever they stand: 00-1d-c1-0a-0b-0c gives
// 00:1D:C1:0A:0B:0C.
std::string mac(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) digits.push_back(c);
        // Longer than an address can be: no need to keep counting.
        if (digits.size() > 12) return std::string(text);
    }
    if (digits.size() != 12) return std::string(text);
    std::string out;
    for (size_t i = 0; i < 12; i += 2) {
        if (i) out += ':';
        out.append(digits, i, 2);
    }
    return out;
}

}  // namespace rigmere::LiveFmt
