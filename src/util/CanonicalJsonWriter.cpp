/*
 * Builds canonical JSON from a sequence of calls, using a stack of open containers whose member
 * counts decide where commas and line feeds go. Values and opening brackets pass through
 * beforeValue; key starts the member's line itself and sets afterKey_, so that the value after it
 * stays on that line. With a stream, closing brackets hand on the gathered text and finish must be
 * called last to send the remainder. The caller pairs each begin with its end and gives a key
 * before each value in an object.
 */
#include "util/CanonicalJsonWriter.h"

#include <charconv>
#include <ostream>

#include "util/WorkProgress.h"

namespace rigmere::CanonicalJson {

namespace {

// Text is handed to the stream once this much has gathered.
constexpr size_t piece = size_t{64} << 10;

// The cast matters where char is signed: bytes of UTF-8 from 0x80 up would be negative there and
// be escaped as control characters.
bool plain(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != '/'; }

}  // namespace

void appendString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the run of characters copied as they are
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (plain(c)) continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                auto u = static_cast<unsigned char>(c);
                out += "\\u00";
                out.push_back(hex[u >> 4]);
                out.push_back(hex[u & 0xF]);
            }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

// `level` must be the innermost open one, as the indentation comes from the depth of the stack:
// with two levels open, the member starts after four spaces.
void Writer::newMemberLine(Level& level) {
    out_ += level.members == 0 ? "\n" : ",\n";
    ++level.members;
    indent(levels_.size());
}

void Writer::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A value at the top level belongs to no container and starts without a line feed.
    if (!levels_.empty()) newMemberLine(levels_.back());
}

void Writer::beginObject() {
    // A dump made as work that can be stopped stops at its next record.
    WorkProgress::checkCurrent();
    beforeValue();
    out_.push_back('{');
    levels_.push_back(Level{});
}

void Writer::beginArray() {
    beforeValue();
    out_.push_back('[');
    levels_.push_back(Level{});
}

// Needs an open level. The count is read before the pop, and the pop comes before the indentation,
// so the bracket lines up with its container's own line. With no members no line feed was written,
// which gives "{}" or "[]".
void Writer::close(char bracket) {
    size_t members = levels_.back().members;
    levels_.pop_back();
    if (members > 0) {
        out_.push_back('\n');
        indent(levels_.size());
    }
    out_.push_back(bracket);
    // Size is tested only when a container closes, so out_ can grow past the threshold while a
    // long run of plain values is written.
    if (stream_ && out_.size() >= piece) {
        stream_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
        out_.clear();
    }
}

void Writer::endObject() { close('}'); }
void Writer::endArray() { close(']'); }

void Writer::key(std::string_view name) {
    newMemberLine(levels_.back());
    appendString(out_, name);
    out_ += " : ";
    afterKey_ = true;
}

void Writer::value(std::string_view text) {
    beforeValue();
    appendString(out_, text);
}

void Writer::value(int64_t number) {
    beforeValue();
    // The longest int64_t, -9223372036854775808, takes 20 characters.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, end);
}

void Writer::value(const std::optional<std::string>& text) {
    if (text) value(std::string_view(*text));
    else null();
}

void Writer::null() {
    beforeValue();
    out_ += "null";
}

void Writer::finish() {
    if (!stream_) return;
    stream_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
}

}  // namespace rigmere::CanonicalJson
