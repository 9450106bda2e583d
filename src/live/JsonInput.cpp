#include "live/JsonInput.h"

#include <cmath>

#include "util/QuotedText.h"

namespace rigmere::JsonInput {

namespace {

using Json = nlohmann::json;

JsonError notJson(std::string description) {
    // The parser names its error class in brackets first; the user needs
    // only what it found and where.
    if (description.starts_with("[json.exception.")) {
        auto close = description.find("] ");
        if (close != std::string::npos) description.erase(0, close + 2);
    }
    if (!description.empty() && description[0] >= 'a' && description[0] <= 'z') description[0] -= 'a' - 'A';
    if (!description.empty() && description.back() != '.') description += '.';
    // What it found is the file's own text ("last read: …"), bounded like any quote.
    return JsonError("This file is not readable JSON. " + text::quotedFileText(description));
}

// Checks syntax and depth without building anything; the parser behind it
// keeps its own explicit stack, so depth costs no recursion here.
class Checker : public nlohmann::json_sax<Json> {
public:
    bool tooDeep = false;
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    bool enter() {
        if (++depth_ > maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }
    size_t depth_ = 0;
};

void check(std::string_view text) {
    Checker checker;
    bool ok = Json::sax_parse(text.begin(), text.end(), &checker);
    if (checker.tooDeep)
        throw JsonError("This file is not readable JSON. It is nested deeper than " + std::to_string(maxDepth) +
                        " levels.");
    if (!ok) throw notJson(checker.error.empty() ? "syntax error" : checker.error);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the string that begins at `at` (its opening quote).
size_t endOfString(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return text.size();
}

// The end of the value that begins at `at` in text already known to be JSON.
size_t endOfValue(std::string_view text, size_t at) {
    char first = text[at];
    if (first == '"') return endOfString(text, at);
    if (first == '[' || first == '{') {
        size_t depth = 0;
        for (size_t i = at; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                i = endOfString(text, i) - 1;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth == 0) return i + 1;
            }
        }
        return text.size();
    }
    size_t i = at;
    while (i < text.size() && text[i] != ',' && text[i] != ']' && text[i] != '}' && !isBlank(text[i])) ++i;
    return i;
}

size_t skipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

}  // namespace

Json parse(std::string_view text) {
    check(text);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw notJson(e.what());
    }
}

TopLevel scan(std::string_view text) {
    check(text);
    TopLevel top;
    size_t i = skipBlanks(text, 0);
    // The checker accepted the text, so a leading UTF-8 byte-order mark is
    // the only thing that can stand before the value.
    if (text.substr(i, 3) == "\xEF\xBB\xBF") i = skipBlanks(text, i + 3);
    if (i >= text.size() || text[i] != '[') return top;
    top.isArray = true;
    i = skipBlanks(text, i + 1);
    if (i < text.size() && text[i] == ']') return top;
    while (i < text.size()) {
        size_t end = endOfValue(text, i);
        top.elements.push_back(text.substr(i, end - i));
        i = skipBlanks(text, end);
        if (i >= text.size() || text[i] != ',') break;
        i = skipBlanks(text, i + 1);
    }
    return top;
}

Json parseElement(std::string_view element) {
    try {
        return Json::parse(element.begin(), element.end());
    } catch (const Json::exception& e) {
        throw notJson(e.what());
    }
}

std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

}  // namespace rigmere::JsonInput
