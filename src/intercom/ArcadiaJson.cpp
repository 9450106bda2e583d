#include "intercom/ArcadiaJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "intercom/IntercomSecrets.h"

namespace rigmere::ArcadiaJson {
namespace {

// Nesting depth outside strings, without decoding.
bool nestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

void writeString(std::string& out, const std::string& s, bool escapeSlash) {
    out.push_back('"');
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += escapeSlash ? "\\/" : "/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

void writeDouble(std::string& out, double v) {
    constexpr double limit = 9223372036854775808.0;
    if (std::isfinite(v) && v == std::trunc(v) && v > -limit && v < limit) {
        out += std::to_string(static_cast<int64_t>(v));
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void write(std::string& out, const Json& v, bool escapeSlash, bool maskSecrets) {
    switch (v.type()) {
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, item] : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                writeString(out, key, escapeSlash);
                out.push_back(':');
                if (maskSecrets && IntercomSecrets::isSecretKey(key))
                    writeString(out, std::string(IntercomSecrets::mask), escapeSlash);
                else
                    write(out, item, escapeSlash, maskSecrets);
            }
            out.push_back('}');
            break;
        }
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : v) {
                if (!first) out.push_back(',');
                first = false;
                write(out, item, escapeSlash, maskSecrets);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::string: writeString(out, v.get_ref<const std::string&>(), escapeSlash); break;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
        case Json::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
        case Json::value_t::number_float: writeDouble(out, v.get<double>()); break;
        default: out += "null"; break;
    }
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
    if (!nestsWithin(text, maxDepth)) return std::nullopt;
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<Json> parseObject(std::string_view text) {
    auto value = parse(text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

std::string compact(const Json& value, bool escapeSlash, bool maskSecrets) {
    std::string out;
    write(out, value, escapeSlash, maskSecrets);
    return out;
}

std::optional<int64_t> integer(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer: return value.get<int64_t>();
        case Json::value_t::number_unsigned: {
            uint64_t u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        case Json::value_t::number_float: {
            // Out-of-range and non-finite values have no integer: converting
            // them is undefined, so they count as absent.
            double d = std::trunc(value.get<double>());
            if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
            return static_cast<int64_t>(d);
        }
        default: return std::nullopt;
    }
}

}  // namespace rigmere::ArcadiaJson
