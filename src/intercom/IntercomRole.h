#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intercom/IntercomDevice.h"
#include "util/Hash.h"

// The role side of a configuration: roles, their keys and what the keys
// point at, their settings, program input and station GPIO.
namespace rigmere {

// What a key is assigned to: a channel (number and name), or an Arcadia port,
// a role or something unnamed, each by its text.
struct IntercomTarget {
    enum class Kind { channel, port, role, unknown };

    Kind kind = Kind::unknown;
    int64_t id = 0;      // the channel's number; 0 for the other kinds
    std::string text;    // the channel's name, or the payload text

    static IntercomTarget channel(int64_t id, std::string name) { return {Kind::channel, id, std::move(name)}; }
    static IntercomTarget port(std::string name) { return {Kind::port, 0, std::move(name)}; }
    static IntercomTarget role(std::string name) { return {Kind::role, 0, std::move(name)}; }
    static IntercomTarget unknown(std::string text) { return {Kind::unknown, 0, std::move(text)}; }

    const std::string& name() const { return text; }
    std::optional<int64_t> channelId() const {
        return kind == Kind::channel ? std::optional<int64_t>(id) : std::nullopt;
    }

    bool operator==(const IntercomTarget&) const = default;
};

struct IntercomKey {
    enum class Kind { channel, program, call, reply, empty, unknown };

    Kind kind = Kind::empty;
    std::vector<IntercomTarget> targets;
    std::string talkMode;
    bool tally = false;
    std::string activation;

    // The kind's text as the save writes it, and back (exact words only).
    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(std::string_view raw);

    // Every target's name, joined with " + ".
    std::string names() const;
    // The same with each name as a label shows it (text::shownFileText).
    std::string shownNames() const;
    bool isLatching() const { return talkMode == "latching"; }
    // The talk mode and the activation state in words.
    std::string latch() const;
    std::string behaviour() const;
    static const std::map<std::string, std::string, std::less<>>& behaviourNames();

    bool operator==(const IntercomKey&) const = default;
};

enum class IntercomSettingGroup { microphone = 0, sidetone, listening, program, panel, alerts, other };

std::optional<IntercomSettingGroup> settingGroupFromRaw(int64_t raw);
const std::vector<IntercomSettingGroup>& allSettingGroups();
std::string_view title(IntercomSettingGroup group);

struct IntercomSetting {
    std::string field;
    std::string value;
    // False when the reader composed the value from a list or nested record.
    bool plain = true;
    // A value the reader composed of names, as a page shows it: each name
    // through the label step. Empty: the value shows through the step whole.
    std::string shownValue;
    // What most roles of the same device type have, when this role differs.
    std::optional<std::string> usual;

    std::string label() const;
    IntercomSettingGroup group() const;

    bool operator==(const IntercomSetting&) const = default;
};

struct IntercomRoleProgram {
    bool on = false;
    std::string label;
    std::vector<int64_t> channels;
    std::vector<std::string> other;

    bool operator==(const IntercomRoleProgram&) const = default;
};

struct IntercomRoleGPIO {
    std::string name;
    std::string kind;
    std::vector<std::string> does;
    // The same as a page shows it: each name in it through the label step.
    std::vector<std::string> shownDoes;

    std::string kindWords() const;

    bool operator==(const IntercomRoleGPIO&) const = default;
};

struct IntercomRole {
    int64_t id = 0;
    std::string name;
    std::string storedName;
    std::string type;
    IntercomDevice device;
    std::vector<std::string> units;
    // One entry per key slot; an empty entry is a slot the save leaves undefined.
    std::vector<std::optional<IntercomKey>> keys;
    std::string department;
    std::vector<IntercomSetting> settings;
    std::vector<IntercomRoleGPIO> gpio;
    std::optional<IntercomRoleProgram> program;

    bool namesItsKeys() const { return keys.size() > 5; }
    std::string keyTitle(int64_t slot) const;

    bool operator==(const IntercomRole&) const = default;
};

// A role setting that differs from what the other roles of its device type have.
struct IntercomOddSetting {
    std::string role;
    std::string setting;
    std::optional<std::string> value;
    std::optional<std::string> usual;

    std::string text() const;

    bool operator==(const IntercomOddSetting&) const = default;
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::IntercomTarget> {
    size_t operator()(const rigmere::IntercomTarget& target) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(static_cast<int64_t>(target.kind));
        hasher.feed(target.id);
        hasher.feed(target.text);
        return hasher.finish();
    }
};

template <>
struct std::hash<rigmere::IntercomSetting> {
    size_t operator()(const rigmere::IntercomSetting& setting) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(setting.field);
        hasher.feed(setting.value);
        hasher.feed(setting.plain);
        hasher.feed(setting.usual);
        return hasher.finish();
    }
};

template <>
struct std::hash<rigmere::IntercomOddSetting> {
    size_t operator()(const rigmere::IntercomOddSetting& odd) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(odd.role);
        hasher.feed(odd.setting);
        hasher.feed(odd.value);
        hasher.feed(odd.usual);
        return hasher.finish();
    }
};
