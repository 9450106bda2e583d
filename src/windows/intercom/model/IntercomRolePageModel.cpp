/*
 * Turns one role into a page of a heading, a table of keys and two columns of setting tables. The
 * constructor finds the department, words the subtitle with subtitleOf and makes one row per key
 * slot with keyRow. Then columns() sorts the settings into groups and shares these between left
 * and right, and settingTable makes a table of each group. No row is dropped here: the query is
 * only handed on to the tables, so the counts are of the whole role.
 */
#include "windows/intercom/model/IntercomRolePageModel.h"

#include <algorithm>

#include "util/NaturalOrder.h"
#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

// What a key points at, as the key's names joined by " + ", each through the
// name step on its own.
ShownText keyNames(const IntercomKey& key) {
    // Names are gathered before joining so that shownNames receives them one by one; a key with
    // two targets reads "A + B".
    std::vector<std::string> names;
    names.reserve(key.targets.size());
    for (const auto& target : key.targets) names.push_back(target.name());
    return shownNames(names, " + ");
}

// The group holds pointers to the role's settings, so the role must still be alive here. A setting
// without a usual value leaves its last cell blank.
StripedTable settingTable(const IntercomRolePageModel::Group& group, const Query& query) {
    StripedTable table;
    table.title = ShownText::worded(title(group.group));
    table.columns = {{"Setting", 220}, {"Value", std::nullopt}, {"Most of its kind", 150}};
    table.query = query;
    table.rows.reserve(group.settings.size());
    for (const IntercomSetting* setting : group.settings)
        table.rows.push_back({ShownText::name(setting->label()),
                              // A value naming the save's things was worded when read, each name through its step.
                              setting->shownValue.empty() ? ShownText::name(setting->value)
                                                          : ShownText::worded(setting->shownValue),
                              ShownText::name(setting->usual.value_or(""))});
    return table;
}

}  // namespace

// Groups the settings, sorts each group by label and places whole groups left or right. The result
// points into role.settings, so it must not outlive the role or be kept across a change to that
// vector.
IntercomRolePageModel::Columns IntercomRolePageModel::columns(const IntercomRole& role) {
    // Labels once per setting, not once per comparison.
    struct Labelled {
        std::string label;
        const IntercomSetting* setting;
    };
    // Indexed by the group's enum value, so every value a setting can return must be below the
    // size of allSettingGroups().
    std::vector<std::vector<Labelled>> byGroup(allSettingGroups().size());
    for (const IntercomSetting& setting : role.settings)
        byGroup[size_t(setting.group())].push_back({setting.label(), &setting});

    Columns out;
    size_t leftWeight = 0, rightWeight = 0;
    for (IntercomSettingGroup group : allSettingGroups()) {
        auto& labelled = byGroup[size_t(group)];
        // A group without settings makes no table and adds no weight.
        if (labelled.empty()) continue;
        // Stable, so settings with equal labels stay in the role's own order.
        std::stable_sort(labelled.begin(), labelled.end(),
                         [](const Labelled& a, const Labelled& b) { return naturalLess(a.label, b.label); });
        Group entry{group, {}};
        entry.settings.reserve(labelled.size());
        for (const auto& item : labelled) entry.settings.push_back(item.setting);
        // Each group goes to the lighter column, and to the left on a tie, so the first is always
        // on the left. A table weighs its rows plus 2. Groups of 5, 3 and 4 settings weigh 7, 5
        // and 6: the first goes left (7), the second right (5), and the third right too, as 5 is
        // still below 7. The right is then at 11, so a fourth would go left.
        if (rightWeight >= leftWeight) {
            leftWeight += labelled.size() + 2;
            out.left.push_back(std::move(entry));
        } else {
            rightWeight += labelled.size() + 2;
            out.right.push_back(std::move(entry));
        }
    }
    return out;
}

// The five cells follow the columns of the Keys table, so a change to one needs the same change to
// the other. The slot is not checked and must be below role.keys.size().
StripedTable::Row IntercomRolePageModel::keyRow(const IntercomRole& role, size_t slot) {
    using Kind = IntercomKey::Kind;
    StripedTable::Row row{ShownText::name(role.keyTitle(int64_t(slot))), "", "", "", ""};
    const auto& key = role.keys[slot];
    // A slot with nothing stored still gets a row, showing only its title, just as a key of the
    // empty kind does.
    if (!key) return row;
    switch (key->kind) {
    case Kind::empty: break;
    case Kind::program:
        // Without targets there are no names to join, so the cell says so and the behaviour stays
        // blank.
        if (key->targets.empty()) {
            row[1] = "No program";
        } else {
            row[1] = keyNames(*key);
            row[4] = "Program";
        }
        break;
    case Kind::call:
        row[1] = "Call key";
        row[2] = ShownText::name(key->latch());
        break;
    case Kind::reply: row[1] = "Reply key"; break;
    case Kind::channel:
    // An unknown kind is shown like a channel key, so its names and settings still appear.
    case Kind::unknown:
        row[1] = keyNames(*key);
        row[2] = ShownText::name(key->latch());
        row[3] = key->tally ? ShownText("On") : ShownText("Off");
        row[4] = ShownText::name(key->behaviour());
        break;
    }
    return row;
}

ShownText IntercomRolePageModel::subtitleOf(const IntercomRole& role, const IntercomStations* stations) {
    std::vector<ShownText> parts{ShownText::name(role.device.title())};
    // The order of the tests decides: units named by the role come first, then the base station's
    // panel, and only then does it matter whether there is a snapshot.
    if (!role.units.empty()) {
        parts.push_back(shownNames(role.units, ", "));
    } else if (role.device.kind == IntercomDevice::Kind::centralStation) {
        parts.push_back("the base station's own panel");
    } else if (!stations) {
        // For a wireless device in a save, nothing is added.
        if (!role.device.isWireless()) parts.push_back("a save does not say which station holds it");
    } else {
        const auto found = stations->byRole.find(role.id);
        // A role missing from the map and one mapped to an empty list are worded alike. The first
        // test must come first, as the end iterator cannot be read.
        if (found == stations->byRole.end() || found->second.empty()) {
            parts.push_back("no station held it when this snapshot was made");
        } else {
            std::vector<ShownText> names;
            for (const IntercomStation& station : found->second)
                names.push_back(station.address.empty()
                                    ? ShownText::name(station.name)
                                    : ShownText::name(station.name) + " at " + ShownText::name(station.address));
            parts.push_back("held by " + ShownText::joined(names, ", ") + " when this snapshot was made");
        }
    }
    // Shown only when it adds something: an empty stored name, or one equal to the role's name, is
    // left out.
    if (!role.storedName.empty() && role.storedName != role.name)
        parts.push_back("stored as \u201C" + ShownText::name(role.storedName) + "\u201D");
    return ShownText::joined(parts, " \u00B7 ");
}

IntercomRolePageModel::IntercomRolePageModel(const IntercomIndex& index, const IntercomRole& role, const Query& query,
                                             const IntercomStations* stations)
    : departmentCode(role.department), title(ShownText::name(role.name)) {
    // May be null, in which case the back link shows the role's department code instead of a
    // title, and no words follow it.
    const IntercomDepartment* department = index.department(role.department);
    back = "\u2039 " + ShownText::name(department ? department->title() : role.department);
    if (department && department->words) back += " \u00B7 " + ShownText::name(*department->words);
    subtitle = subtitleOf(role, stations);

    // A setting has a usual value only where the role differs, so counting those gives the "not as
    // most" figure, which is left off when it is zero.
    const size_t differing = size_t(std::count_if(role.settings.begin(), role.settings.end(),
                                                  [](const IntercomSetting& s) { return s.usual.has_value(); }));
    summary = shownCount(role.keys.size(), "key") + " \u00B7 " +
              ShownText::number(static_cast<long long>(role.settings.size())) + " settings";
    if (differing) summary += " \u00B7 " + ShownText::number(static_cast<long long>(differing)) + " not as most";

    keys.title = "Keys";
    keys.columns = {{"Key", 110}, {"On the key", std::nullopt}, {"Talk key", 170}, {"In-Use Tally", 120},
                    {"Key behaviour", 240}};
    keys.query = query;
    keys.empty = "This role has no keys.";
    keys.rows.reserve(role.keys.size());
    // Every slot gets a row whatever the query, so a row's position equals its slot number.
    for (size_t slot = 0; slot < role.keys.size(); ++slot) keys.rows.push_back(keyRow(role, slot));

    note = ShownText("Below is everything else the role sets on the unit that takes it, named and worded as the save "
                     "holds it. \u201CMost of its kind\u201D is filled in where this role differs from most ") +
           ShownText::name(role.device.title()) + " roles in this file.";

    // The groups and the pointers in them are used only within this constructor; the tables made
    // from them hold the cells' text.
    const Columns groups = columns(role);
    for (const Group& group : groups.left) left.push_back(settingTable(group, query));
    for (const Group& group : groups.right) right.push_back(settingTable(group, query));
    hasSettings = !role.settings.empty();
}

}  // namespace rigmere
