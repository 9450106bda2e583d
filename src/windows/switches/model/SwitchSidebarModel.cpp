/*
 * Builds the sidebar's sections in one pass when constructed: the views first, then the switches
 * that pass the query. A rig without switches stops after a Views section of two rows. Titles are
 * worked out over the whole rig, so filtering does not change how a switch is titled.
 */
#include "windows/switches/model/SwitchSidebarModel.h"

#include "switches/SwitchTitles.h"

namespace rigmere {

bool SwitchSidebarModel::passes(const SwitchConfig& sw, const Query& query) {
    return query.isEmpty() || query.matches(sw.name()) || query.matches(sw.model) || query.matches(sw.fileName);
}

SwitchSidebarModel::SwitchSidebarModel(const SwitchRig& rig, const Query& query) {
    using Case = SwitchItem::Case;
    Section views{"Views", {}};
    // Holds `views` by reference, so each call must come before `views` is moved into `sections`.
    auto add = [&](const ShownText& title, const char* symbol, Case which) {
        views.rows.push_back({{title, std::nullopt}, symbol, SwitchItem::of(which)});
    };
    if (rig.switches().empty()) {
        add("Topology", "point.3.connected.trianglepath.dotted", Case::topology);
        add("Links", "cable.connector", Case::links);
        sections.push_back(std::move(views));
        return;
    }
    add("Overview", "doc.text", Case::overview);
    add("VLANs", "square.stack.3d.up", Case::vlans);
    add("Multicast and STP", "point.3.filled.connected.trianglepath.dotted", Case::multicast);
    add("AV and QoS", "waveform", Case::av);
    add("Management", "gearshape", Case::management);
    add("Links", "cable.connector", Case::links);
    add("Topology", "point.3.connected.trianglepath.dotted", Case::topology);
    add("Checks", "checklist", Case::checks);
    add("Compare", "arrow.triangle.branch", Case::compare);
    sections.push_back(std::move(views));

    Section switches{"Switches", {}};
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        if (!passes(sw, query)) continue;
        ShownText title = titles.shownText(sw);
        // Taken before the title is moved into the row below. The range counts bytes of the shown
        // title, not of sw.name(), and a switch that passed by its model or file name may have no
        // match here.
        std::optional<TextRange> match = hl(title.text(), query).match;
        switches.rows.push_back({{std::move(title), match}, "", SwitchItem::device(sw.key), titles.of(sw) != sw.name()});
    }
    // Added even when no switch passes, so a search without hits leaves the section with no rows.
    sections.push_back(std::move(switches));
}

}  // namespace rigmere
