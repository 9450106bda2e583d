#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace rigmere {

// Text kept in one pointer: none when it is empty, a shared constant for the
// word a field nearly always holds, and its own copy otherwise. The channel
// lists are most of a large preset's memory, and nearly every channel there
// says "audio" and has no live status.
class CompactText {
public:
    CompactText() = default;
    CompactText(std::string_view text) { assign(text); }
    CompactText(const std::string& text) : CompactText(std::string_view(text)) {}
    CompactText(const char* text) : CompactText(std::string_view(text)) {}
    CompactText(const CompactText& other) { assign(other.str()); }
    CompactText(CompactText&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            CompactText copy(other);
            std::swap(bits_, copy.bits_);
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        std::swap(bits_, other.bits_);
        return *this;
    }
    ~CompactText() { release(); }

    const std::string& str() const;
    operator const std::string&() const { return str(); }
    bool empty() const { return bits_ == 0; }

    bool operator==(const CompactText& other) const { return str() == other.str(); }
    friend bool operator==(const CompactText& text, std::string_view other) { return text.str() == other; }
    friend bool operator==(const CompactText& text, const std::string& other) { return text.str() == other; }
    friend bool operator==(const CompactText& text, const char* other) { return text.str() == other; }

private:
    // The low bit marks a copy of our own; shared constants leave it clear.
    static constexpr uintptr_t owned = 1;

    void assign(std::string_view text);
    void release();

    uintptr_t bits_ = 0;
};

std::ostream& operator<<(std::ostream& out, const CompactText& text);

}  // namespace rigmere
