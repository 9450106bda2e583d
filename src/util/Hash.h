#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// Accumulates a hash from values fed one after another, so a model type's
// std::hash can list its fields in declaration order. A list feeds its length
// and then each element; an optional feeds a presence flag and then its value.
class Hasher {
public:
    void feed(std::string_view text) { mix(std::hash<std::string_view>{}(text)); }
    void feed(const std::string& text) { feed(std::string_view(text)); }
    void feed(const char* text) { feed(std::string_view(text)); }
    void feed(int64_t value) { mix(std::hash<int64_t>{}(value)); }
    void feed(int value) { feed(static_cast<int64_t>(value)); }
    void feed(uint64_t value) { mix(std::hash<uint64_t>{}(value)); }
    void feed(bool value) { feed(static_cast<int64_t>(value ? 1 : 0)); }

    template <typename T>
    void feed(const std::optional<T>& value) {
        feed(value.has_value());
        if (value) feed(*value);
    }

    template <typename T>
    void feed(const std::vector<T>& values) {
        feed(static_cast<uint64_t>(values.size()));
        for (const auto& value : values) feed(value);
    }

    // Any other type with a std::hash of its own.
    template <typename T>
    void feed(const T& value) {
        mix(std::hash<T>{}(value));
    }

    size_t finish() const { return static_cast<size_t>(state_); }

private:
    void mix(size_t h) {
        state_ ^= static_cast<uint64_t>(h) + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2);
    }
    uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace rigmere
