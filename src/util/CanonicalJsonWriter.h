#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writes canonical JSON (the form CanonicalJson::write gives) straight from a
// model, member by member, with no JSON tree in between: a large dump then
// costs its text and no more. The caller gives each object's members in
// ascending byte order of their keys, as the canonical form sorts them.
namespace rigmere::CanonicalJson {

// Appends a string in the canonical form, quotes included.
void appendString(std::string& out, std::string_view text);

class Writer {
public:
    // Keeps the text for take().
    Writer() = default;
    // Passes the text on to the stream in pieces as it grows; finish() sends the rest.
    explicit Writer(std::ostream& stream) : stream_(&stream) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(std::string_view text);
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void value(int64_t number);
    void value(const std::optional<std::string>& text);  // null when absent
    void null();

    std::string take() { return std::move(out_); }
    void finish();

private:
    struct Level {
        size_t members = 0;
    };

    void beforeValue();
    void newMemberLine(Level& level);
    void indent(size_t levels) { out_.append(levels * 2, ' '); }
    void close(char bracket);

    std::vector<Level> levels_;
    std::string out_;
    std::ostream* stream_ = nullptr;
    bool afterKey_ = false;
};

}  // namespace rigmere::CanonicalJson
