/*
 * Turns spanning tree, IGMP and MLD settings into table rows, then makes a page of three tables
 * from them. SwitchMulticastRows walks the rig and keeps the rows unfiltered; SwitchMulticastModel
 * takes those rows with a query and keeps the ones that match, so a new search does not need the
 * rig again. Until the rows exist, building() gives a page with the heading and no rows. Cells are
 * matched to columns by position, so the row functions and the column lists in the model's
 * constructor must change together.
 */
#include "windows/switches/model/SwitchMulticastModel.h"

#include "switches/SwitchTitles.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchRowFilter.h"
#include "windows/switches/model/SwitchShownNames.h"
#include "windows/switches/model/SwitchVLANIndex.h"

namespace rigmere {
namespace {

using Row = SwitchMulticastRows::Row;

// False gives an empty cell, not "Off"; the test for switch-wide rows relies on that to see that
// nothing is set.
ShownText on(bool set) { return set ? ShownText("On") : ShownText(); }

// Instance 0 is left out of the instances cell because in MSTP it is the common instance, not a
// numbered MSTI. Priorities of 4096 for instance 0 and 8192 for instance 1 therefore give "MSTI 1:
// 8192" there.
Row spanningTreeRow(const SwitchConfig& sw, const ShownText& title) {
    const auto priority = sw.stpBridgePriority();
    std::vector<ShownText> instances;
    for (const auto& [instance, value] : sw.stpPriority)  // ascending by instance
        if (instance != 0) instances.push_back("MSTI " + ShownText::number(instance) + ": " + ShownText::number(value));
    std::vector<std::string> off, edge;
    for (const auto& port : sw.ports) {
        if (port.stpOff) off.push_back(port.id);
        if (port.stpEdge) edge.push_back(port.id);
    }
    return {title,
            priority ? ShownText::number(*priority) : ShownText("Not set (the switch's default)"),
            ShownText::joined(instances, "; "),
            shownNames(sw.stpLines, "; "),
            shownNames(off, ", "),
            shownNames(edge, ", ")};
}

// Decides whether a VLAN gets a row on a switch. A setting added to igmpRow must be added here
// too, or a VLAN that sets nothing else is left out. An election that is turned off still counts
// as set, because has_value asks whether the file states it, not which way.
bool setsMulticast(const SwitchVLAN& vlan) {
    return vlan.igmpPlus || vlan.mldPlus || vlan.igmpSnooping || vlan.querier || !vlan.querierAddress.empty() ||
           vlan.querierElection.has_value() || vlan.fastLeave || !vlan.igmpTimers.empty();
}

// The election has three states: an empty cell when the file does not mention it, and a phrase
// each for yes and no.
Row igmpRow(const ShownText& title, const SwitchVLAN& vlan) {
    ShownText election;
    if (vlan.querierElection) election = *vlan.querierElection ? ShownText("Takes part") : ShownText("Does not take part");
    std::vector<ShownText> other;
    if (vlan.fastLeave) other.push_back("fast-leave");
    for (const auto& timer : vlan.igmpTimers)
        if (!timer.empty()) other.push_back(ShownText::name(timer));
    return {SwitchVLANIndex::label(vlan), title,          on(vlan.igmpPlus), on(vlan.mldPlus),
            on(vlan.igmpSnooping),        on(vlan.querier), ShownText::name(vlan.querierAddress), election,
            ShownText::joined(other, "; ")};
}

}  // namespace

SwitchMulticastRows::SwitchMulticastRows(const SwitchRig& rig) {
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        // Every switch gets a spanning-tree row, even with nothing set; the switch-wide table
        // below is the one that leaves switches out.
        spanningTree_.push_back(spanningTreeRow(sw, titles.shownText(sw)));
        // Tests whether a priority is present, not its value, so a priority of 0 is counted.
        if (sw.stpBridgePriority()) ++bridgePriorities_;
        Row wide{titles.shownText(sw), on(sw.igmpOn),
                 sw.querierInterval ? ShownText::number(*sw.querierInterval) + " s" : ShownText(),
                 shownNames(sw.igmpLines, "; ")};
        // Cell 0 is the title and says nothing about settings, so only cells 1 to 3 decide.
        if (!wide[1].empty() || !wide[2].empty() || !wide[3].empty()) switchWide_.push_back(std::move(wide));
    }
    // Goes by VLAN first and switch second, so the rows of one VLAN entry stand together. The
    // index is a temporary: the loop keeps it alive because it binds to a member of it, which
    // before C++23 would not hold for a reference returned by a method.
    for (const auto& entry : SwitchVLANIndex(rig).entries)
        for (const auto& [sw, vlan] : entry.on)
            if (setsMulticast(*vlan)) igmp_.push_back(igmpRow(titles.shownText(*sw), *vlan));
}

SwitchMulticastModel::SwitchMulticastModel() {
    heading.title = "Multicast and spanning tree";
    heading.subtitle =
        "Spanning tree as each switch sets it, then IGMP and MLD by VLAN and switch-wide. The files say what is set "
        "for a querier, never whether one is answering.";
}

SwitchMulticastModel SwitchMulticastModel::building() {
    SwitchMulticastModel model;
    model.built = false;
    return model;
}

SwitchMulticastModel::SwitchMulticastModel(const SwitchMulticastRows& rows, const Query& query)
    : SwitchMulticastModel() {
    // Taken from the unfiltered rows, so the count stays the same whatever the search.
    heading.facts = ShownText::number(static_cast<long long>(rows.bridgePriorities())) + " set a bridge priority";

    spanningTree.title = "Spanning tree";
    spanningTree.note = "the lowest bridge priority on the network is the root; a switch that sets none keeps its default";
    spanningTree.columns = {{"Switch", 210},
                            {"Bridge priority", 200},
                            {"Other instances", 140},
                            {"Other spanning-tree lines", std::nullopt},
                            {"Spanning tree off on", 160},
                            {"Edge ports", 140}};
    spanningTree.rows = SwitchRowFilter::kept(rows.spanningTree(), query);

    igmp.title = "IGMP and MLD by VLAN";
    igmp.columns = {{"VLAN", 170},          {"Switch", 200},          {"IGMP-Plus", 80},
                    {"MLD-Plus", 80},       {"Snooping", 80},         {"Querier", 70},
                    {"Querier address", 130}, {"Querier election", 140}, {"Other", std::nullopt}};
    igmp.rows = SwitchRowFilter::kept(rows.igmp(), query);
    // Must come after the rows are filtered, since the note counts the rows that are left.
    igmp.note = SwitchHeading::count(int64_t(igmp.rows.size()), "VLAN setting") +
                " \u00B7 a VLAN and switch with nothing set is left out";
    igmp.empty = "No switch sets IGMP or MLD for any VLAN.";

    switchWide.title = "Switch-wide IGMP and MLD";
    switchWide.columns = {{"Switch", 210}, {"IGMP snooping", 120}, {"Query interval", 120}, {"Other lines", std::nullopt}};
    switchWide.rows = SwitchRowFilter::kept(rows.switchWide(), query);
    switchWide.note = SwitchHeading::count(int64_t(switchWide.rows.size()), "switch") + " with something set";
    switchWide.empty = "No switch sets IGMP or MLD switch-wide.";

    for (StripedTable* table : {&spanningTree, &igmp, &switchWide}) {
        table->query = query;
        table->wraps = true;
    }
}

}  // namespace rigmere
