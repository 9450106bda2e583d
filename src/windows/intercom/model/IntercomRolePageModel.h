#pragma once
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// One role's page: where it sits and who holds it, every key slot, and its
// other settings in groups set in two columns of about equal length, each
// setting beside what most roles of its device kind have where it differs.
// The search only highlights: nothing on the page is hidden by it.
struct IntercomRolePageModel {
    static constexpr char backTooltip[] = "Every role in this department";
    static constexpr char noSettings[] = "The save holds no other settings for this role.";

    // A group of settings, in label order, as one of the two columns holds it.
    struct Group {
        IntercomSettingGroup group = IntercomSettingGroup::other;
        std::vector<const IntercomSetting*> settings;
    };
    struct Columns {
        std::vector<Group> left, right;
    };

    ShownText back;              // "‹ LX · Lighting"
    std::string departmentCode;  // the department the back link opens
    ShownText title;
    ShownText subtitle;
    ShownText summary;  // "4 keys · 23 settings · 3 not as most"
    StripedTable keys;
    ShownText note;
    std::vector<StripedTable> left, right;
    bool hasSettings = false;

    IntercomRolePageModel(const IntercomIndex& index, const IntercomRole& role, const Query& query,
                          const IntercomStations* stations);

    // Groups in their fixed order, each going to the lighter column (a tie
    // to the left), weighed by its settings plus two for its title and header.
    static Columns columns(const IntercomRole& role);
    // The five cells of one key slot's row.
    static StripedTable::Row keyRow(const IntercomRole& role, size_t slot);
    static ShownText subtitleOf(const IntercomRole& role, const IntercomStations* stations);
};

}  // namespace rigmere
