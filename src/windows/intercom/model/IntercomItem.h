#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rigmere {

// One page of the intercom window: its selection, the tag of each sidebar
// row and what a page hands the window to go elsewhere. Four cases carry a
// payload; an item whose payload names nothing in the file is still an item,
// and only the page switch decides what it shows. A save may hold two roles
// of one id (a role set serving two kinds of beltpack); a role item's
// `ordinal` tells them apart: 0 for the first of that id in the index's role
// order, 1 for the next, and so on.
struct IntercomItem {
    enum class Case { overview, roles, channels, hardware, programs, logic, compare, eventLog, department, channel, role, log };

    Case which = Case::overview;
    std::string text;    // department code or log name, compared exactly
    int64_t number = 0;  // channel number or role id
    size_t ordinal = 0;  // for `role` only

    static IntercomItem of(Case which) { return {which, {}, 0}; }
    static IntercomItem department(std::string code) { return {Case::department, std::move(code), 0}; }
    static IntercomItem channel(int64_t id) { return {Case::channel, {}, id}; }
    static IntercomItem role(int64_t id, size_t ordinal = 0) { return {Case::role, {}, id, ordinal}; }
    static IntercomItem log(std::string name) { return {Case::log, std::move(name), 0}; }

    bool hasText() const { return which == Case::department || which == Case::log; }
    bool hasNumber() const { return which == Case::channel || which == Case::role; }

    bool operator==(const IntercomItem& other) const {
        if (which != other.which) return false;
        if (hasText()) return text == other.text;
        if (hasNumber()) return number == other.number && ordinal == other.ordinal;
        return true;
    }
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::IntercomItem> {
    size_t operator()(const rigmere::IntercomItem& item) const noexcept {
        size_t h = std::hash<int>()(static_cast<int>(item.which));
        if (item.hasText()) h ^= std::hash<std::string>()(item.text) * 31;
        if (item.hasNumber()) h ^= (std::hash<int64_t>()(item.number) + item.ordinal) * 31;
        return h;
    }
};
