#include "windows/intercom/model/IntercomRolePageModel.h"

#include <algorithm>

#include "util/NaturalOrder.h"
#include "util/QuotedText.h"

namespace rigmere {
namespace {

std::string counted(size_t n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// The save's names listed in one of our labels, each kept to itself.
std::string joinedNames(const std::vector<std::string>& names, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i ? separator : "") + text::isolated(names[i]);
    return out;
}

// What a key points at, as the key's names joined by " + ": the lists keep
// the names as they are, the page keeps each to itself.
std::string keyNames(const IntercomKey& key) {
    std::vector<std::string> names;
    names.reserve(key.targets.size());
    for (const auto& target : key.targets) names.push_back(target.name());
    return joinedNames(names, " + ");
}

StripedTable settingTable(const IntercomRolePageModel::Group& group, const Query& query) {
    StripedTable table;
    table.title = std::string(title(group.group));
    table.columns = {{"Setting", 220}, {"Value", std::nullopt}, {"Most of its kind", 150}};
    table.query = query;
    table.rows.reserve(group.settings.size());
    for (const IntercomSetting* setting : group.settings)
        table.rows.push_back({text::shownFileText(setting->label()),
                              setting->shownValue.empty() ? text::shownFileText(setting->value) : setting->shownValue,
                              text::shownFileText(setting->usual.value_or(""))});
    return table;
}

}  // namespace

IntercomRolePageModel::Columns IntercomRolePageModel::columns(const IntercomRole& role) {
    // Labels once per setting, not once per comparison.
    struct Labelled {
        std::string label;
        const IntercomSetting* setting;
    };
    std::vector<std::vector<Labelled>> byGroup(allSettingGroups().size());
    for (const IntercomSetting& setting : role.settings)
        byGroup[size_t(setting.group())].push_back({setting.label(), &setting});

    Columns out;
    size_t leftWeight = 0, rightWeight = 0;
    for (IntercomSettingGroup group : allSettingGroups()) {
        auto& labelled = byGroup[size_t(group)];
        if (labelled.empty()) continue;
        std::stable_sort(labelled.begin(), labelled.end(),
                         [](const Labelled& a, const Labelled& b) { return naturalLess(a.label, b.label); });
        Group entry{group, {}};
        entry.settings.reserve(labelled.size());
        for (const auto& item : labelled) entry.settings.push_back(item.setting);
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

std::vector<std::string> IntercomRolePageModel::keyRow(const IntercomRole& role, size_t slot) {
    using Kind = IntercomKey::Kind;
    std::vector<std::string> row{text::shownFileText(role.keyTitle(int64_t(slot))), "", "", "", ""};
    const auto& key = role.keys[slot];
    if (!key) return row;
    switch (key->kind) {
    case Kind::empty: break;
    case Kind::program:
        if (key->targets.empty()) {
            row[1] = "No program";
        } else {
            row[1] = keyNames(*key);
            row[4] = "Program";
        }
        break;
    case Kind::call:
        row[1] = "Call key";
        row[2] = text::shownFileText(key->latch());
        break;
    case Kind::reply: row[1] = "Reply key"; break;
    case Kind::channel:
    case Kind::unknown:
        row[1] = keyNames(*key);
        row[2] = text::shownFileText(key->latch());
        row[3] = key->tally ? "On" : "Off";
        row[4] = text::shownFileText(key->behaviour());
        break;
    }
    return row;
}

std::string IntercomRolePageModel::subtitleOf(const IntercomRole& role, const IntercomStations* stations) {
    std::vector<std::string> parts{text::isolated(role.device.title())};
    if (!role.units.empty()) {
        parts.push_back(joinedNames(role.units, ", "));
    } else if (role.device.kind == IntercomDevice::Kind::centralStation) {
        parts.push_back("the base station's own panel");
    } else if (!stations) {
        if (!role.device.isWireless()) parts.push_back("a save does not say which station holds it");
    } else {
        const auto found = stations->byRole.find(role.id);
        if (found == stations->byRole.end() || found->second.empty()) {
            parts.push_back("no station held it when this snapshot was made");
        } else {
            std::vector<std::string> names;
            for (const IntercomStation& station : found->second)
                names.push_back(station.address.empty() ? text::isolated(station.name)
                                                        : text::isolated(station.name) + " at " + text::isolated(station.address));
            parts.push_back("held by " + joined(names, ", ") + " when this snapshot was made");
        }
    }
    if (!role.storedName.empty() && role.storedName != role.name)
        parts.push_back("stored as \u201C" + text::isolated(role.storedName) + "\u201D");
    return joined(parts, " \u00B7 ");
}

IntercomRolePageModel::IntercomRolePageModel(const IntercomIndex& index, const IntercomRole& role, const Query& query,
                                             const IntercomStations* stations)
    : departmentCode(role.department), title(text::shownFileText(role.name)) {
    const IntercomDepartment* department = index.department(role.department);
    back = "\u2039 " + text::isolated(department ? department->title() : role.department);
    if (department && department->words) back += " \u00B7 " + text::shownFileText(*department->words);
    subtitle = subtitleOf(role, stations);

    const size_t differing = size_t(std::count_if(role.settings.begin(), role.settings.end(),
                                                  [](const IntercomSetting& s) { return s.usual.has_value(); }));
    summary = counted(role.keys.size(), "key") + " \u00B7 " + std::to_string(role.settings.size()) + " settings";
    if (differing) summary += " \u00B7 " + std::to_string(differing) + " not as most";

    keys.title = "Keys";
    keys.columns = {{"Key", 110}, {"On the key", std::nullopt}, {"Talk key", 170}, {"In-Use Tally", 120},
                    {"Key behaviour", 240}};
    keys.query = query;
    keys.empty = "This role has no keys.";
    keys.rows.reserve(role.keys.size());
    for (size_t slot = 0; slot < role.keys.size(); ++slot) keys.rows.push_back(keyRow(role, slot));

    note = "Below is everything else the role sets on the unit that takes it, named and worded as the save holds it. "
           "\u201CMost of its kind\u201D is filled in where this role differs from most " +
           text::isolated(role.device.title()) + " roles in this file.";

    const Columns groups = columns(role);
    for (const Group& group : groups.left) left.push_back(settingTable(group, query));
    for (const Group& group : groups.right) right.push_back(settingTable(group, query));
    hasSettings = !role.settings.empty();
}

}  // namespace rigmere
