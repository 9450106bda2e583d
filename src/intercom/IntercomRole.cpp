/*
 * Turns stored values of roles, keys, settings and program sources into the words and ids shown
 * for them. Reading a kind or group back from its raw form gives an empty optional when nothing
 * matches, whereas the wording functions fall back on the stored text or a general phrase. Key
 * slots count from 0 in the data and from 1 in numbered titles.
 */
#include "intercom/IntercomRole.h"

#include <algorithm>
#include <array>

#include "intercom/IntercomSystem.h"
#include "intercom/IntercomText.h"
#include "intercom/IntercomWords.h"
#include "util/QuotedText.h"

namespace rigmere {

namespace txt = intercomText;

namespace {

// Both conversions below search this table. A kind added to the enum needs a row here, or its raw
// text is empty and it can't be read back.
constexpr std::array<std::pair<IntercomKey::Kind, std::string_view>, 6> keyKinds{{
    {IntercomKey::Kind::channel, "channel"},
    {IntercomKey::Kind::program, "program"},
    {IntercomKey::Kind::call, "call"},
    {IntercomKey::Kind::reply, "reply"},
    {IntercomKey::Kind::empty, "empty"},
    {IntercomKey::Kind::unknown, "unknown"},
}};

}  // namespace

std::string_view IntercomKey::rawValue(Kind kind) {
    for (auto [k, raw] : keyKinds)
        if (k == kind) return raw;
    return {};
}

std::optional<IntercomKey::Kind> IntercomKey::kindFromRaw(std::string_view raw) {
    for (auto [k, text] : keyKinds)
        if (text == raw) return k;
    return std::nullopt;
}

// Targets "Stage" and "Light" give "Stage + Light"; a key without targets gives empty text.
std::string IntercomKey::names() const {
    std::string out;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i) out += " + ";
        out += targets[i].name();
    }
    return out;
}

std::string IntercomKey::shownNames() const {
    std::string out;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i) out += " + ";
        out += text::shownFileText(targets[i].name());
    }
    return out;
}

std::string IntercomKey::latch() const {
    if (talkMode == "latching") return "Latching";
    if (talkMode == "non-latching") return "Non-latching";
    if (talkMode == "disabled") return "Talk key disabled";
    // A mode not listed above is still shown, from its stored text.
    return txt::capitalized(talkMode);
}

// The transparent std::less<> allows lookups by string_view without building a string.
const std::map<std::string, std::string, std::less<>>& IntercomKey::behaviourNames() {
    static const std::map<std::string, std::string, std::less<>> table{
        {"talk", "Talk-Only"},
        {"listen", "Listen-Only"},
        {"talklisten", "Talk and Listen"},
        {"dualtalklisten", "Dual Talk and Listen"},
        {"forcelisten", "Force Listen"},
        {"talkforcelisten", "Talk and Forced Listen"},
        {"forcetalkforcelisten", "Force Talk and Force Listen"},
    };
    return table;
}

std::string IntercomKey::behaviour() const {
    auto found = behaviourNames().find(activation);
    return found == behaviourNames().end() ? activation : found->second;
}

std::optional<IntercomSettingGroup> settingGroupFromRaw(int64_t raw) {
    // The limits are the numbers of the first and last enumerators, microphone 0 and other 6. A
    // new group moves the upper one and also needs an entry in allSettingGroups and title.
    if (raw < 0 || raw > 6) return std::nullopt;
    return static_cast<IntercomSettingGroup>(raw);
}

const std::vector<IntercomSettingGroup>& allSettingGroups() {
    // Enum order, which is also how IntercomListing::settings orders the groups.
    static const std::vector<IntercomSettingGroup> groups{
        IntercomSettingGroup::microphone, IntercomSettingGroup::sidetone, IntercomSettingGroup::listening,
        IntercomSettingGroup::program,    IntercomSettingGroup::panel,    IntercomSettingGroup::alerts,
        IntercomSettingGroup::other,
    };
    return groups;
}

std::string_view title(IntercomSettingGroup group) {
    switch (group) {
        case IntercomSettingGroup::microphone: return "Microphone";
        case IntercomSettingGroup::sidetone: return "Sidetone";
        case IntercomSettingGroup::listening: return "Listening";
        case IntercomSettingGroup::program: return "Program and stage announce";
        case IntercomSettingGroup::panel: return "Display, keys and menus";
        case IntercomSettingGroup::alerts: return "Alerts";
        case IntercomSettingGroup::other: return "Other settings";
    }
    // Reached only by a value that is none of the named groups.
    return "Other settings";
}

std::string IntercomSetting::label() const { return IntercomSettingWords::label(field); }

IntercomSettingGroup IntercomSetting::group() const { return IntercomSettingWords::group(field); }

std::string IntercomRoleGPIO::kindWords() const {
    if (kind == "opto") return "Input";
    if (kind == "relay") return "Relay";
    return kind;
}

// An assigned program or reply key is titled by its kind, wherever it sits. Otherwise position
// decides: a channel key in slot 2 is "Key C" on a role with five slots and "Key 3" on one with
// eight.
std::string IntercomRole::keyTitle(int64_t slot) const {
    auto count = static_cast<int64_t>(keys.size());
    // The slot may lie outside keys or be undefined in the save; both go on to the titles by
    // position.
    if (slot >= 0 && slot < count && keys[static_cast<size_t>(slot)]) {
        auto kind = keys[static_cast<size_t>(slot)]->kind;
        if (kind == IntercomKey::Kind::program) return "Program";
        if (kind == IntercomKey::Kind::reply) return "Reply";
    }
    if (namesItsKeys()) return "Key " + txt::number(slot + 1);
    if (slot >= 4) return device.isWireless() ? "Reply" : "Program";
    static constexpr std::array<std::string_view, 4> letters{"A", "B", "C", "D"};
    // Must come before the letter lookup, which a negative slot would index out of range.
    if (slot < 0) return "Key " + txt::number(slot + 1);
    return "Key " + std::string(letters[static_cast<size_t>(slot)]);
}

// Role "FOH", setting "Sidetone", value "3" and usual "5" give "FOH (Sidetone 3, the others 5)".
// With either value absent the text only says that they differ.
std::string IntercomOddSetting::text() const {
    if (value && usual) return role + " (" + setting + " " + *value + ", the others " + *usual + ")";
    return role + " (" + setting + " is set differently from the others)";
}

// Program sources and channel uses.

std::string_view IntercomProgramSource::rawValue(Kind kind) {
    return kind == Kind::stationInput ? "Station program input" : "Base station port";
}

// The inverse of rawValue; the two phrases are spelled out in both, so they must change together.
std::optional<IntercomProgramSource::Kind> IntercomProgramSource::kindFromRaw(std::string_view raw) {
    if (raw == "Station program input") return Kind::stationInput;
    if (raw == "Base station port") return Kind::basePort;
    return std::nullopt;
}

bool IntercomProgramSource::operator==(const IntercomProgramSource& other) const {
    // Compares the listening roles in order and by content, so lists pointing at separate but
    // equal roles match. A null entry may only meet another null, since unequal pointers are
    // dereferenced.
    const auto sameRoles = [](const std::vector<const IntercomRole*>& a, const std::vector<const IntercomRole*>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const IntercomRole* x, const IntercomRole* y) { return x == y || *x == *y; });
    };
    return kind == other.kind && name == other.name && named == other.named && role == other.role &&
           port == other.port && on == other.on && channels == other.channels && sameRoles(heardBy, other.heardBy);
}

// Role 3 at a station input gives "Station program input-3"; without a role the port's text takes
// the number's place.
std::string IntercomProgramSource::id() const {
    return std::string(rawValue(kind)) + "-" + (role ? txt::number(role->id) : port);
}

std::string IntercomProgramSource::comesIn() const {
    if (role) return role->name + "'s rear program input";
    return "The base station's " + port + " port";
}

// Role 7 gives "7-2" for slot 2 and "7-program" when there is no slot.
std::string IntercomChannelUse::id() const {
    return txt::number(role.id) + "-" + (slot ? txt::number(*slot) : std::string("program"));
}

// Empty in three cases the caller can't tell apart: a use without a slot, a slot outside the
// role's keys, and a slot the save leaves undefined.
std::optional<IntercomKey> IntercomChannelUse::key() const {
    if (!slot || *slot < 0 || *slot >= static_cast<int64_t>(role.keys.size())) return std::nullopt;
    return role.keys[static_cast<size_t>(*slot)];
}

}  // namespace rigmere
