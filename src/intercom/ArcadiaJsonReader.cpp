// The JSON reader of the intercom files: one pass over the text, values
// written straight into the arena. It takes what a strict RFC 8259 reader
// takes and gives the same values: integers as signed or unsigned 64-bit
// numbers while they fit and as doubles beyond, a double that overflows
// refused, strings checked to be UTF-8, surrogate pairs joined, an object's
// members sorted by key with the last of equal keys kept, and a NUL byte
// after the value taken as the end of the text.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include <locale.h>

#include "intercom/ArcadiaJson.h"
#include "util/Utf8.h"

namespace rigmere::ArcadiaJson {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number token as a double, as the C library reads it whatever the
// process's locale; false when it overflows.
bool realOf(std::string_view token, double& out) {
    // Made once and kept, and passed to each conversion, so the process's own locale is never
    // switched.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t{});
    char small[64];
    std::string large;
    const char* text;
    // The token is a view into the text with no terminator of its own, which strtod_l needs. Up to
    // 63 characters are copied to the stack, longer ones to a string.
    if (token.size() < sizeof small) {
        std::memcpy(small, token.data(), token.size());
        small[token.size()] = '\0';
        text = small;
    } else {
        large.assign(token);
        text = large.c_str();
    }
    out = strtod_l(text, nullptr, plain);
    // Overflow comes back as infinity, so 1e400 is refused, while a number too small for a double,
    // such as 1e-400, is accepted.
    return std::isfinite(out);
}

// Compares keys as unsigned bytes, the same order Value::find searches by; the two must stay in
// step.
bool keyBefore(const Member& a, const Member& b) { return a.key() < b.key(); }

}  // namespace

// One run over one text, as a recursive descent. The parsing methods start with p at their first
// character and, on success, leave it just past their last. A false return ends the whole read, so
// nobody restores p, depth or the reader's working vectors on the way out.
struct Reader::Pass {
    Reader& reader;
    Arena& arena;
    const char* p;
    const char* end;
    int depth = 0;

    void skipSpace() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    bool literal(std::string_view word) {
        // The remaining length is tested first so that the comparison cannot run past the end of
        // the text.
        if (static_cast<size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) return false;
        p += word.size();
        return true;
    }

    bool value(Value& out) {
        skipSpace();
        if (p == end) return false;
        switch (*p) {
            case '{': return object(out);
            case '[': return array(out);
            case '"': {
                std::string_view text;
                if (!string(text)) return false;
                out = Value::ofString(text);
                return true;
            }
            // The value is set before the word is checked, which does no harm because callers drop
            // it on failure. Something like truex passes here and is refused by the caller, which
            // finds x where a separator or the end must be.
            case 't': out = Value::ofBoolean(true); return literal("true");
            case 'f': out = Value::ofBoolean(false); return literal("false");
            case 'n': out = Value::null(); return literal("null");
            default:
                if (*p == '-' || isDigit(*p)) return number(out);
                return false;
        }
    }

    // One UTF-8 sequence of two to four bytes at p, as RFC 3629 allows it
    // (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool multibyte() {
        auto byte = [&](size_t i) { return static_cast<unsigned char>(p[i]); };
        unsigned char lead = byte(0);
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else return false;
        // Only the second byte has a narrower range after these leads. It shuts out E0 9F BF
        // (U+07FF in three bytes), ED A0 80 (the surrogate U+D800) and F4 90 80 80 (U+110000).
        if (lead == 0xE0) low = 0xA0;
        else if (lead == 0xED) high = 0x9F;
        else if (lead == 0xF0) low = 0x90;
        else if (lead == 0xF4) high = 0x8F;
        // Must come before any byte after the lead is read, as the text may stop in the middle of
        // a sequence.
        if (static_cast<size_t>(end - p) < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        p += length;
        return true;
    }

    // p at the opening quote. Most strings have no escapes and stay a view
    // into the text.
    bool string(std::string_view& out) {
        const char* start = ++p;
        while (p < end) {
            auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                out = std::string_view(start, static_cast<size_t>(p - start));
                ++p;
                return true;
            }
            // p stays on the backslash; everything from start up to it has been checked already
            // and is copied as it stands.
            if (c == '\\') return unescaped(start, out);
            if (c < 0x20) return false;
            if (c < 0x80) ++p;
            else if (!multibyte()) return false;
        }
        return false;
    }

    bool hex4(uint32_t& out) {
        if (end - p < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(p[i]);
            if (d < 0) return false;
            out = out * 16 + static_cast<uint32_t>(d);
        }
        p += 4;
        return true;
    }

    bool escape(std::string& text) {
        if (++p == end) return false;
        switch (*p++) {
            case '"': text.push_back('"'); return true;
            case '\\': text.push_back('\\'); return true;
            case '/': text.push_back('/'); return true;
            case 'b': text.push_back('\b'); return true;
            case 'f': text.push_back('\f'); return true;
            case 'n': text.push_back('\n'); return true;
            case 'r': text.push_back('\r'); return true;
            case 't': text.push_back('\t'); return true;
            case 'u': {
                uint32_t cp;
                if (!hex4(cp)) return false;
                // A low surrogate is valid only as the second half of a pair, which is consumed
                // below, so one met here stands alone.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low;
                    if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
                    p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    // Each half carries ten bits: D83D followed by DE00 gives 0x10000 + 0xF400 +
                    // 0x200, which is U+1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                utf8::append(text, static_cast<char32_t>(cp));
                return true;
            }
            default: return false;
        }
    }

    // The rest of a string from its first escape on, decoded into the arena.
    bool unescaped(const char* start, std::string_view& out) {
        // One buffer serves the whole text because strings never nest; it is overwritten by the
        // next string with an escape, hence the copy into the arena at the closing quote.
        std::string& text = reader.unescaped_;
        text.assign(start, p);
        while (p < end) {
            auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                char* stored = arena.allocate<char>(text.size());
                std::memcpy(stored, text.data(), text.size());
                out = std::string_view(stored, text.size());
                return true;
            }
            if (c == '\\') {
                if (!escape(text)) return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                text.push_back(static_cast<char>(c));
                ++p;
            } else {
                const char* from = p;
                if (!multibyte()) return false;
                text.append(from, p);
            }
        }
        return false;
    }

    bool digits() {
        if (p == end || !isDigit(*p)) return false;
        while (p < end && isDigit(*p)) ++p;
        return true;
    }

    bool number(Value& out) {
        const char* start = p;
        bool negative = *p == '-';
        if (negative) ++p;
        if (p == end) return false;
        // A leading zero must stand alone. For 012 the number ends after the 0, and the caller
        // then refuses the 1.
        if (*p == '0') ++p;
        else if (!digits()) return false;
        const char* integralEnd = p;
        bool integral = true;
        if (p < end && *p == '.') {
            integral = false;
            ++p;
            if (!digits()) return false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (!digits()) return false;
        }
        if (integral) {
            constexpr uint64_t max = std::numeric_limits<uint64_t>::max();
            uint64_t magnitude = 0;
            bool fits = true;
            for (const char* d = negative ? start + 1 : start; d < integralEnd && fits; ++d) {
                auto digit = static_cast<uint64_t>(*d - '0');
                // Tests for overflow before multiplying. With 1844674407370955161 read so far, a
                // further 5 gives exactly the largest uint64_t and fits, while a 6 does not.
                if (magnitude > (max - digit) / 10) fits = false;
                else magnitude = magnitude * 10 + digit;
            }
            // Every whole number without a minus sign becomes unsigned, however small, so 5 is
            // never of type integer. Callers wanting a signed number go through integer().
            if (fits && !negative) {
                out = Value::ofUnsigned(magnitude);
                return true;
            }
            constexpr uint64_t mostNegative = uint64_t{1} << 63;
            if (fits && magnitude <= mostNegative) {
                // 2^63 has no positive int64_t to negate, so the smallest value is given directly.
                out = Value::ofInteger(magnitude == mostNegative ? std::numeric_limits<int64_t>::min()
                                                                 : -static_cast<int64_t>(magnitude));
                return true;
            }
        }
        // Reached by tokens with a fraction or exponent, and by whole numbers too large for 64
        // bits. Thus 1e2 is a real, though writeDouble prints it as 100.
        double real;
        if (!realOf(std::string_view(start, static_cast<size_t>(p - start)), real)) return false;
        out = Value::ofReal(real);
        return true;
    }

    bool array(Value& out) {
        // Arrays and objects share this count, which bounds the recursion through value(): 256
        // open containers are read, the 257th fails.
        if (++depth > maxDepth) return false;
        ++p;
        std::vector<Value>& items = reader.items_;
        // The reader's vector is a stack shared by all open arrays, each owning the part from its
        // first on. For [1,[2,3]] the inner array starts at 1, stores 2 and 3, and cuts the stack
        // back to one element before the outer one pushes it.
        const size_t first = items.size();
        skipSpace();
        if (p < end && *p == ']') {
            ++p;
        } else {
            for (;;) {
                // Read into a local, not a slot of the vector, since a nested array may grow the
                // vector and move its elements.
                Value item;
                if (!value(item)) return false;
                items.push_back(item);
                skipSpace();
                if (p == end) return false;
                if (*p == ']') {
                    ++p;
                    break;
                }
                if (*p != ',') return false;
                // The loop goes straight on to another value, so a comma before the closing
                // bracket fails there.
                ++p;
            }
        }
        const size_t count = items.size() - first;
        Value* stored = count ? arena.allocate<Value>(count) : nullptr;
        if (count) std::memcpy(static_cast<void*>(stored), items.data() + first, count * sizeof(Value));
        items.resize(first);
        out = Value::ofArray(stored, count);
        --depth;
        return true;
    }

    // Members in ascending key order; of equal keys only the last read.
    static size_t ordered(Member* m, size_t count) {
        bool sorted = true;
        // Strictly ascending, so that equal neighbours also count as unsorted and reach the
        // removal of duplicates below.
        for (size_t i = 1; i < count && sorted; ++i) sorted = m[i - 1].key() < m[i].key();
        if (sorted) return count;
        if (count <= 16) {
            for (size_t i = 1; i < count; ++i) {
                Member moving = m[i];
                size_t j = i;
                // Moves a member only past strictly greater keys, so equal keys keep their reading
                // order, as they do with stable_sort below. Keeping the last one written depends
                // on that.
                for (; j > 0 && moving.key() < m[j - 1].key(); --j) m[j] = m[j - 1];
                m[j] = moving;
            }
        } else {
            std::stable_sort(m, m + count, keyBefore);
        }
        // Keeps a member only when the next key differs. {"b":1,"a":2,"b":3} is sorted to a:2,
        // b:1, b:3, and b:1 is dropped. kept never passes i, so compacting in place overwrites
        // nothing still to be read.
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i)
            if (i + 1 == count || m[i + 1].key() != m[i].key()) m[kept++] = m[i];
        return kept;
    }

    bool object(Value& out) {
        if (++depth > maxDepth) return false;
        ++p;
        std::vector<Member>& members = reader.members_;
        const size_t first = members.size();
        skipSpace();
        if (p < end && *p == '}') {
            ++p;
        } else {
            for (;;) {
                skipSpace();
                if (p == end || *p != '"') return false;
                std::string_view key;
                if (!string(key)) return false;
                skipSpace();
                if (p == end || *p != ':') return false;
                ++p;
                Value item;
                if (!value(item)) return false;
                // Pushed only once its value is complete. Objects nested in that value have by
                // then removed their own members, so those of this object lie side by side from
                // first on. The key views the text or the arena, not the shared buffer, and so
                // survives reading the value.
                members.push_back(Member::of(key, item, arena));
                skipSpace();
                if (p == end) return false;
                if (*p == '}') {
                    ++p;
                    break;
                }
                if (*p != ',') return false;
                ++p;
            }
        }
        // The address is taken only now, because the vector may have moved while members were
        // being added.
        const size_t count = ordered(members.data() + first, members.size() - first);
        Member* stored = count ? arena.allocate<Member>(count) : nullptr;
        if (count) std::memcpy(static_cast<void*>(stored), members.data() + first, count * sizeof(Member));
        members.resize(first);
        out = Value::ofObject(stored, count);
        --depth;
        return true;
    }
};

const Value* Reader::read(std::string_view text, Arena& arena) {
    // Value keeps its sizes in 32 bits, and this bound makes the narrowing casts exact.
    if (text.size() > std::numeric_limits<uint32_t>::max()) return nullptr;
    const Arena::Mark mark = arena.mark();
    // A failed read leaves the elements of its open containers behind; clearing drops them but
    // keeps the capacity.
    items_.clear();
    members_.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Pass pass{*this, arena, text.data(), text.data() + text.size()};
    Value root;
    bool whole = pass.value(root);
    pass.skipSpace();
    // A NUL byte after the value ends the text, as it always has for these
    // readers: whatever follows it is not read.
    if (!whole || (pass.p != pass.end && *pass.p != '\0')) {
        // Also drops strings, keys and containers stored before the failure, and leaves what the
        // arena held earlier untouched.
        arena.rewind(mark);
        return nullptr;
    }
    // The root goes into the arena as well, so the returned pointer is good until the arena is
    // cleared, rewound past it or destroyed.
    return new (arena.allocate<Value>(1)) Value(root);
}

}  // namespace rigmere::ArcadiaJson
