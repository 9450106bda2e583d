/*
 * Turns a parsed JSON tree into canonical text in one recursive walk. writeValue appends to a
 * single string that write owns, and each container hands its children a level one higher, then
 * indents its closing bracket by its own level. Strings and keys are escaped by the same
 * appendString that the streaming Writer uses, so both ways of writing escape alike.
 */
#include "util/CanonicalJson.h"
#include "util/CanonicalJsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace rigmere::CanonicalJson {

namespace {

void writeString(std::string& out, const std::string& s) { appendString(out, s); }

void writeDouble(std::string& out, double d) {
    // JSON has no NaN or infinity, so both become null. This has to come first: casting them to
    // long long below would be undefined.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Whole numbers below 1e15 in size are printed as integers, so 3.0 gives "3" and -0.0 gives
    // "0". The bound keeps the cast within the range of long long; 1e15 itself goes on to
    // to_chars.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        out += std::to_string(static_cast<long long>(d));
        return;
    }
    // Given no precision, to_chars writes the fewest digits that read back as the same double,
    // whatever the locale. The longest such form fits well within 64 bytes, so ec is not looked
    // at.
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(buffer, ptr);
}

void indent(std::string& out, int level) { out.append(static_cast<size_t>(level) * 2, ' '); }

void writeValue(std::string& out, const nlohmann::json& v, int level) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: out += "null"; break;
        case nlohmann::json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case nlohmann::json::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
        case nlohmann::json::value_t::number_float: writeDouble(out, v.get<double>()); break;
        case nlohmann::json::value_t::string: writeString(out, v.get_ref<const std::string&>()); break;
        case nlohmann::json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                break;
            }
            out += "[\n";
            bool first = true;
            for (const auto& element : v) {
                if (!first) out += ",\n";
                first = false;
                indent(out, level + 1);
                writeValue(out, element, level + 1);
            }
            out += "\n";
            indent(out, level);
            out += "]";
            break;
        }
        case nlohmann::json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                break;
            }
            std::vector<const std::string*> keys;
            keys.reserve(v.size());
            for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(&it.key());
            // Only pointers are sorted, so no key is copied. std::string compares its bytes as
            // unsigned, which puts "Z" before "a" and non-ASCII keys after both.
            std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return *a < *b; });
            out += "{\n";
            bool first = true;
            for (const std::string* key : keys) {
                if (!first) out += ",\n";
                first = false;
                indent(out, level + 1);
                writeString(out, *key);
                out += " : ";
                writeValue(out, v.at(*key), level + 1);
            }
            out += "\n";
            indent(out, level);
            out += "}";
            break;
        }
        // Binary and discarded values end up here, as JSON text has no form for them.
        default: out += "null"; break;
    }
}

}  // namespace

std::string write(const nlohmann::json& value) {
    std::string out;
    writeValue(out, value, 0);
    return out;
}

}  // namespace rigmere::CanonicalJson
