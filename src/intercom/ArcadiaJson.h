#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// JSON as the intercom readers meet it: document bodies, the system
// environment, the live status of a snapshot.
//
// A decoded value is a view: strings point into the text it was read from
// (only a string with escapes is decoded into the arena), arrays and objects
// are runs of values in the arena. A save's database is most of its bytes,
// and a tree of maps and strings costs several times the text it holds.
// Whatever a value was read from must outlive it, as must its arena.
namespace rigmere::ArcadiaJson {

// Deeper nesting than this is not read: no configuration nests so deep, and
// writing such a value back as text would recurse once per level.
inline constexpr int maxDepth = 256;

class Arena;
struct Member;

class Value {
public:
    enum class Type : uint8_t { null, boolean, integer, unsignedInteger, real, string, array, object };

    Value() = default;

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::null; }
    bool isBoolean() const { return type_ == Type::boolean; }
    bool isNumber() const { return type_ == Type::integer || type_ == Type::unsignedInteger || type_ == Type::real; }
    bool isString() const { return type_ == Type::string; }
    bool isArray() const { return type_ == Type::array; }
    bool isObject() const { return type_ == Type::object; }

    // Each of these is meaningful only for its own type.
    bool boolean() const { return type_ == Type::boolean && payload_.boolean; }
    int64_t signedInteger() const { return payload_.integer; }
    uint64_t unsignedInteger() const { return payload_.whole; }
    double real() const { return payload_.real; }
    // Any number as a double; 0 for anything else.
    double asDouble() const;
    // The decoded text of a string, "" for anything else.
    std::string_view string() const {
        return type_ == Type::string ? std::string_view(payload_.chars, size_) : std::string_view();
    }
    // The elements of an array, none for anything else.
    std::span<const Value> items() const {
        return type_ == Type::array ? std::span<const Value>(payload_.items, size_) : std::span<const Value>();
    }
    // The members of an object in ascending key order (by byte), each key
    // once (the last written wins); none for anything else.
    std::span<const Member> members() const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t size() const { return type_ == Type::array || type_ == Type::object ? size_ : 0; }
    bool empty() const { return size() == 0; }
    // The value under a key of an object; null when missing or not an object.
    const Value* find(std::string_view key) const;

    static Value null() { return Value(); }
    static Value ofBoolean(bool b);
    static Value ofInteger(int64_t n);
    static Value ofUnsigned(uint64_t n);
    static Value ofReal(double d);
    static Value ofString(std::string_view text);
    static Value ofArray(const Value* items, size_t count);
    static Value ofObject(const Member* members, size_t count);

private:
    friend struct Member;
    union Payload {
        bool boolean;
        int64_t integer;
        uint64_t whole;
        double real;
        const char* chars;
        const Value* items;
        const Member* members;
    };
    Payload payload_{.integer = 0};
    uint32_t size_ = 0;
    Type type_ = Type::null;
    // The length of the key when the value is a member's (see Member), in
    // bytes that would otherwise be padding.
    uint8_t keyLengthHigh_ = 0;
    uint16_t keyLengthLow_ = 0;
};

// An object's member: 24 bytes, most of a decoded save's memory. The key's
// length rides in its value's spare bytes; a key too long for them is
// reached through a view kept in the arena.
struct Member {
    Value value;

    std::string_view key() const {
        uint32_t length = uint32_t{value.keyLengthHigh_} << 16 | value.keyLengthLow_;
        if (length == longKey) return *reinterpret_cast<const std::string_view*>(keyChars_);
        return {keyChars_, length};
    }
    static Member of(std::string_view key, Value value, Arena& arena);

private:
    static constexpr uint32_t longKey = 0xFFFFFF;
    const char* keyChars_ = nullptr;
};

inline std::span<const Member> Value::members() const {
    return type_ == Type::object ? std::span<const Member>(payload_.members, size_) : std::span<const Member>();
}

// Where decoded values live: blocks that never move once written, so a value
// may point at its elements. Freed all at once.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    Arena(Arena&&) = default;
    Arena& operator=(Arena&&) = default;

    // Room for `count` objects of T (trivially copyable), aligned for it.
    template <typename T>
    T* allocate(size_t count) {
        return static_cast<T*>(allocateBytes(count * sizeof(T), alignof(T)));
    }

    struct Mark {
        size_t blocks = 0;
        size_t used = 0;
    };
    // Everything allocated after `mark` is dropped by `rewind`.
    Mark mark() const { return {blocks_.size(), used_}; }
    void rewind(Mark mark);
    // Drops everything, keeping the first block for reuse.
    void clear() { rewind({blocks_.empty() ? size_t{0} : size_t{1}, 0}); }
    // Bytes taken from the system, for the benchmarks.
    size_t reserved() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };
    void* allocateBytes(size_t bytes, size_t alignment);

    std::vector<Block> blocks_;
    size_t used_ = 0;  // of the last block
};

// Reads JSON texts into an arena. One reader may read any number of texts;
// it keeps its working space between them.
class Reader {
public:
    // The bytes decoded as one JSON value; null when they do not parse
    // (strictly, as RFC 8259 has it, a leading byte-order mark allowed) or
    // nest beyond maxDepth. A failed read leaves nothing in the arena.
    const Value* read(std::string_view text, Arena& arena);

private:
    struct Pass;
    // Elements and members of the containers still open, and a string
    // being unescaped, kept between texts so that reading allocates only
    // in the arena.
    std::vector<Value> items_;
    std::vector<Member> members_;
    std::string unescaped_;
};

// A value read on its own, with its arena; it still views its text.
class Document {
public:
    const Value& root() const { return *root_; }

private:
    friend std::optional<Document> parse(std::string_view text);
    std::unique_ptr<Arena> arena_;
    const Value* root_ = nullptr;
};

// The bytes decoded as one JSON value; none when they do not parse or nest
// beyond maxDepth.
std::optional<Document> parse(std::string_view text);
// The same, only when the value is an object.
std::optional<Document> parseObject(std::string_view text);

// Compact JSON text: no spaces or line breaks, object keys sorted, numbers
// whole where they are whole. With `escapeSlash` a solidus is written "\/";
// with `maskSecrets` every member whose key names a secret is written as
// the mask, at any depth; a member named `leaveOut` at the top is not
// written at all.
std::string compact(const Value& value, bool escapeSlash, bool maskSecrets = false,
                    std::optional<std::string_view> leaveOut = std::nullopt);

// A JSON number as a 64-bit integer, a fraction cut toward zero; none for a
// boolean, anything else, or a number beyond the integer range.
std::optional<int64_t> integer(const Value& value);

}  // namespace rigmere::ArcadiaJson
