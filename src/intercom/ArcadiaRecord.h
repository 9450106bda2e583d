#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intercom/ArcadiaJson.h"

namespace rigmere {

// A read-only view of one JSON object of a save (a document body or a record
// inside one). No accessor fails: a missing key or one of another JSON type
// gives the fallback, and a boolean is never taken as a number nor a number
// as a boolean.
class ArcadiaRecord {
public:
    ArcadiaRecord() = default;
    // Anything but an object reads as an empty record.
    explicit ArcadiaRecord(const ArcadiaJson::Value* value) : object_(value && value->isObject() ? value : nullptr) {}

    // The value under a key, null when missing.
    const ArcadiaJson::Value* raw(std::string_view key) const;
    bool has(std::string_view key) const { return raw(key) != nullptr; }

    // A string, else "".
    std::string words(std::string_view key) const;
    // A number as an integer (fraction cut toward zero), else none; a
    // number beyond the integer range is none too.
    std::optional<int64_t> number(std::string_view key) const;
    // A number as a double, else none.
    std::optional<double> amount(std::string_view key) const;
    // A boolean, else none.
    std::optional<bool> flag(std::string_view key) const;
    // True only for the boolean true.
    bool truth(std::string_view key) const;
    // An object, else an empty record.
    ArcadiaRecord record(std::string_view key) const;
    // An array of objects, else an empty list (also when any element is not an object).
    std::vector<ArcadiaRecord> records(std::string_view key) const;
    ArcadiaRecord data() const { return record("data"); }
    ArcadiaRecord settings() const { return data().record("settings"); }

    const ArcadiaJson::Value* json() const { return object_; }
    bool empty() const { return !object_ || object_->empty(); }

private:
    const ArcadiaJson::Value* object_ = nullptr;
};

}  // namespace rigmere
