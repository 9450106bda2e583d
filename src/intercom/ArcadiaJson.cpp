/*
 * Writes decoded JSON values back as compact text, builds the tagged values and members a reader
 * stores, and hands out the arena memory they live in. Parsing runs a Reader into an arena owned
 * by the returned Document, and writing walks the resulting tree recursively. Values hold bare
 * pointers into the source text or the arena, so both must stay alive while a value is used.
 * Lookup by key is a binary search and depends on members already being in ascending byte order,
 * which nothing here checks.
 */
#include "intercom/ArcadiaJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "intercom/IntercomSecrets.h"

namespace rigmere::ArcadiaJson {
namespace {

void writeString(std::string& out, std::string_view s, bool escapeSlash) {
    out.push_back('"');
    for (char ch : s) {
        // Unsigned, because where char is signed the bytes of a UTF-8 sequence would be negative,
        // pass the test for control characters and be escaped. As it is, bytes from 0x80 up are
        // copied unchanged.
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
    // This is 2^63, the first double too large for int64_t, so the cast below stays in range.
    // Whole values inside the limits lose their fraction mark: 3.0 is written as 3, and -0.0 as 0.
    constexpr double limit = 9223372036854775808.0;
    if (std::isfinite(v) && v == std::trunc(v) && v > -limit && v < limit) {
        out += std::to_string(static_cast<int64_t>(v));
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

// The recursive calls do not pass leaveOut on, which is what confines it to the outermost object.
void write(std::string& out, const Value& v, bool escapeSlash, bool maskSecrets,
           std::optional<std::string_view> leaveOut = std::nullopt) {
    switch (v.type()) {
        case Value::Type::object: {
            out.push_back('{');
            bool first = true;
            for (const Member& member : v.members()) {
                // Skipping comes before the comma logic, so leaving out "a" from {"a":1,"b":2}
                // gives {"b":2} with no stray comma.
                if (leaveOut && member.key() == *leaveOut) continue;
                if (!first) out.push_back(',');
                first = false;
                writeString(out, member.key(), escapeSlash);
                out.push_back(':');
                // The mask replaces the whole value, even an object or array, and nothing beneath
                // it is visited.
                if (maskSecrets && IntercomSecrets::isSecretKey(member.key()))
                    writeString(out, IntercomSecrets::mask, escapeSlash);
                else
                    write(out, member.value, escapeSlash, maskSecrets);
            }
            out.push_back('}');
            break;
        }
        case Value::Type::array: {
            out.push_back('[');
            bool first = true;
            for (const Value& item : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                write(out, item, escapeSlash, maskSecrets);
            }
            out.push_back(']');
            break;
        }
        case Value::Type::string: writeString(out, v.string(), escapeSlash); break;
        case Value::Type::boolean: out += v.boolean() ? "true" : "false"; break;
        case Value::Type::integer: out += std::to_string(v.signedInteger()); break;
        case Value::Type::unsignedInteger: out += std::to_string(v.unsignedInteger()); break;
        case Value::Type::real: writeDouble(out, v.real()); break;
        case Value::Type::null: out += "null"; break;
    }
}

}  // namespace

double Value::asDouble() const {
    switch (type_) {
        case Type::integer: return static_cast<double>(payload_.integer);
        case Type::unsignedInteger: return static_cast<double>(payload_.whole);
        case Type::real: return payload_.real;
        default: return 0;
    }
}

const Value* Value::find(std::string_view key) const {
    auto list = members();
    // The search stops at the first key not less than the one sought, which may be a different key
    // or the end, so both are tested before the value is returned.
    auto it = std::lower_bound(list.begin(), list.end(), key,
                               [](const Member& m, std::string_view k) { return m.key() < k; });
    return it != list.end() && it->key() == key ? &it->value : nullptr;
}

Value Value::ofBoolean(bool b) {
    Value v;
    v.type_ = Type::boolean;
    v.payload_.boolean = b;
    return v;
}

Value Value::ofInteger(int64_t n) {
    Value v;
    v.type_ = Type::integer;
    v.payload_.integer = n;
    return v;
}

Value Value::ofUnsigned(uint64_t n) {
    Value v;
    v.type_ = Type::unsignedInteger;
    v.payload_.whole = n;
    return v;
}

Value Value::ofReal(double d) {
    Value v;
    v.type_ = Type::real;
    v.payload_.real = d;
    return v;
}

// Sizes fit 32 bits: no text the readers take comes near 4 GiB.
Value Value::ofString(std::string_view text) {
    Value v;
    v.type_ = Type::string;
    v.payload_.chars = text.data();
    v.size_ = static_cast<uint32_t>(text.size());
    return v;
}

Value Value::ofArray(const Value* items, size_t count) {
    Value v;
    v.type_ = Type::array;
    v.payload_.items = items;
    v.size_ = static_cast<uint32_t>(count);
    return v;
}

Value Value::ofObject(const Member* members, size_t count) {
    Value v;
    v.type_ = Type::object;
    v.payload_.members = members;
    v.size_ = static_cast<uint32_t>(count);
    return v;
}

Member Member::of(std::string_view key, Value value, Arena& arena) {
    Member member;
    // The value is copied before the key length is set, since the length sits inside it. Assigning
    // a whole new Value to a finished member would likewise overwrite its key length.
    member.value = value;
    uint32_t length = key.size() < longKey ? static_cast<uint32_t>(key.size()) : longKey;
    if (length == longKey) {
        auto* view = new (arena.allocate<std::string_view>(1)) std::string_view(key);
        member.keyChars_ = reinterpret_cast<const char*>(view);
    } else {
        member.keyChars_ = key.data();
    }
    // The length is split into 8 high and 16 low bits: 70000 is stored as 1 and 4464, and key()
    // rebuilds 65536 + 4464.
    member.value.keyLengthHigh_ = static_cast<uint8_t>(length >> 16);
    member.value.keyLengthLow_ = static_cast<uint16_t>(length & 0xFFFF);
    return member;
}

void* Arena::allocateBytes(size_t bytes, size_t alignment) {
    if (!blocks_.empty()) {
        // Rounds up to the next multiple of the alignment, which must be a power of two: 13 with
        // alignment 8 becomes 16.
        size_t at = (used_ + alignment - 1) & ~(alignment - 1);
        // Rounding can carry the offset past the block's end, so that is tested first; otherwise
        // the unsigned subtraction would wrap to a huge number.
        if (at <= blocks_.back().size && bytes <= blocks_.back().size - at) {
            used_ = at + bytes;
            return blocks_.back().bytes.get() + at;
        }
    }
    // Blocks grow with what the arena holds, so a large store takes few of
    // them and a small value little memory.
    constexpr size_t smallest = size_t{16} << 10;
    constexpr size_t largest = size_t{2} << 20;
    size_t size = blocks_.empty() ? smallest : std::min(largest, blocks_.back().size * 2);
    // A request larger than the planned block gets a block of exactly its size.
    size = std::max(size, bytes);
    // Growing the vector moves only the owning pointers, not the bytes they own, so addresses
    // already handed out stay valid.
    blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
    used_ = bytes;
    return blocks_.back().bytes.get();
}

// Marks must be rewound newest first. Pointers to anything allocated after the mark are dead
// afterwards, because its space is freed or handed out again.
void Arena::rewind(Mark mark) {
    if (mark.blocks < blocks_.size()) blocks_.resize(mark.blocks);
    used_ = mark.used;
}

size_t Arena::reserved() const {
    size_t total = 0;
    for (const Block& block : blocks_) total += block.size;
    return total;
}

std::optional<Document> parse(std::string_view text) {
    Document document;
    document.arena_ = std::make_unique<Arena>();
    Reader reader;
    document.root_ = reader.read(text, *document.arena_);
    if (!document.root_) return std::nullopt;
    return document;
}

std::optional<Document> parseObject(std::string_view text) {
    auto document = parse(text);
    if (!document || !document->root().isObject()) return std::nullopt;
    return document;
}

std::string compact(const Value& value, bool escapeSlash, bool maskSecrets, std::optional<std::string_view> leaveOut) {
    std::string out;
    write(out, value, escapeSlash, maskSecrets, leaveOut);
    return out;
}

std::optional<int64_t> integer(const Value& value) {
    switch (value.type()) {
        case Value::Type::integer: return value.signedInteger();
        case Value::Type::unsignedInteger: {
            uint64_t u = value.unsignedInteger();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        case Value::Type::real: {
            // Out-of-range and non-finite values have no integer: converting
            // them is undefined, so they count as absent.
            double d = std::trunc(value.real());
            // The lower bound is itself a valid int64_t and is accepted; the upper one is 2^63,
            // one past the largest, and is refused. Within them 2.9 gives 2 and -2.9 gives -2.
            if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
            return static_cast<int64_t>(d);
        }
        default: return std::nullopt;
    }
}

}  // namespace rigmere::ArcadiaJson
