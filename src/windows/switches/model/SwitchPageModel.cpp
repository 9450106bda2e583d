/*
 * Makes the page of one switch: a heading and tables of its ports, VLANs, LAGs and uninterpreted
 * lines. The static rows() does the costly work from the configuration, and the constructor that
 * takes Rows only filters them and writes the notes, so a search can reuse the same Rows. The
 * first three table functions share one SwitchLookup, which tells them whose settings a port in a
 * LAG follows and which VLAN ids the switch has. Cells are matched to columns by position within
 * each table function.
 */
#include "windows/switches/model/SwitchPageModel.h"

#include <unordered_map>

#include "switches/SwitchLookup.h"
#include "switches/SwitchWords.h"
#include "util/FileNameText.h"
#include "util/Numbers.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchShownNames.h"

namespace rigmere {
namespace {

constexpr char dot[] = " \u00B7 ";

// The number after "lag " of a LAG interface's id; -1 when it is none.
int64_t lagNumber(const SwitchPort& lag) {
    // Skips the four characters of "lag ", so "lag 12" gives 12. A shorter id would make substr
    // throw, so call this only for a port whose isLAG() holds, as both callers do.
    auto number = numbers::parseInt(std::string_view(lag.id).substr(4));
    return number ? *number : -1;
}

// Null means the LAG has no name. The pointer leads into sw.lagNames, so it is good only while the
// configuration lives and that map is unchanged.
const std::string* lagName(const SwitchConfig& sw, int64_t number) {
    auto found = sw.lagNames.find(number);
    return found == sw.lagNames.end() ? nullptr : &found->second;
}

// The model comes first in any case; each later piece is added only when the file gives it, so no
// two dots meet with nothing between them.
ShownText identityLine(const SwitchConfig& sw) {
    std::vector<ShownText> pieces;
    pieces.push_back(sw.modelWords.empty()
                         ? ShownText::name(sw.modelTitle())
                         : ShownText::name(sw.modelTitle()) + ", " + ShownText::name(sw.modelWords));
    if (!sw.firmware.empty()) pieces.push_back("firmware " + ShownText::name(sw.firmware));
    if (!sw.upTime.empty()) pieces.push_back("up " + ShownText::name(sw.upTime));
    if (!sw.systemTime.empty()) pieces.push_back("its clock read " + ShownText::name(sw.systemTime));
    if (!sw.location.empty()) pieces.push_back(ShownText::name(sw.location));
    return ShownText::joined(pieces, dot);
}

// The order of the tests matters: a smart switch is worded as one even if hasAVUI is set as well.
ShownText fileLine(const SwitchConfig& sw) {
    ShownText line = ShownText::fileName(sw.fileName);
    if (sw.smart)
        line += " \u00B7 a smart switch's saved configuration";
    else if (sw.hasAVUI)
        line += " \u00B7 a startup configuration with AV profiles";
    else
        line += " \u00B7 a running configuration";
    if (!sw.serial.empty()) line += " \u00B7 serial number " + ShownText::name(sw.serial);
    return line;
}

// Gathers the settings that have no column of their own. Empty lines are passed over so that no
// stray separator appears: a speed of "1000" with ingress filtering on reads "1000; ingress
// filter".
ShownText otherCell(const SwitchPort& port) {
    std::vector<ShownText> items;
    if (!port.speed.empty()) items.push_back(ShownText::name(port.speed));
    for (const auto& line : port.igmp)
        if (!line.empty()) items.push_back("IGMP " + ShownText::name(line));
    for (const auto& line : port.other)
        if (!line.empty()) items.push_back(ShownText::name(line));
    if (port.ingressFilter) items.push_back("ingress filter");
    if (port.lagStatic) items.push_back("static LAG");
    return ShownText::joined(items, "; ");
}

// VLAN ids as ranges ("1, 10-12"): figures of ours.
ShownText idRanges(std::vector<int64_t> ids) { return ShownText::worded(SwitchWords::ranges(std::move(ids))); }

// Both leave the cell empty for false, so only what is set stands out. The second takes flags that
// are true when something has been turned off, such as stpOff, which is why true gives "Off".
ShownText on(bool set) { return set ? ShownText("On") : ShownText(); }
ShownText off(bool set) { return set ? ShownText("Off") : ShownText(); }

StripedTable portsTable(const SwitchConfig& sw, const SwitchLookup& lookup) {
    StripedTable table;
    table.title = "Ports and LAGs";
    table.columns = {{"Port", 70},     {"Description", 170}, {"LAG", 110}, {"Untagged", 90},       {"Tagged", 200},
                     {"PVID", 55},     {"PTP", 45},          {"Storm control", 100}, {"STP", 45}, {"Other", std::nullopt}};
    table.empty = "No port has anything set.";
    table.wraps = true;
    // Members of one LAG share their LAG interface's membership. A trunk
    // that allows every VLAN shows as such rather than as its list, and that
    // list is the only part of a membership that needs the switch's VLANs,
    // so none are passed: a port costs its own settings, not the VLAN count.
    std::unordered_map<const SwitchPort*, SwitchPort::Membership> membershipOf;
    const std::vector<int64_t> noVLANs;
    for (const SwitchPort* port : sw.configuredPorts()) {
        ShownText lag = SwitchPageModel::lagLabel(sw, *port);
        const SwitchPort& effective = lookup.effective(*port);
        // The key is the address of the effective port, so members that follow the same LAG
        // interface find the same slot. A new slot starts empty and is filled only when fresh is
        // true: eight members of one LAG cost one membership, not eight.
        auto [slot, fresh] = membershipOf.try_emplace(&effective);
        if (fresh) slot->second = effective.membership(noVLANs);
        const SwitchPort::Membership& m = slot->second;
        // Two sources meet in this row. VLANs, PVID and PTP come from the effective port, which
        // may be the LAG interface; the id, description, storm control, STP and the last cell come
        // from the port itself.
        table.rows.push_back({ShownText::name(port->id), ShownText::name(port->description), std::move(lag),
                              idRanges(m.untagged), m.trunkAllowsAll ? ShownText("All (no allowed list)") : idRanges(m.tagged),
                              ShownText::number(m.pvid), on(effective.ptpTransparent), off(port->stormBroadcastOff),
                              off(port->stpOff), otherCell(*port)});
    }
    return table;
}

// The three parts are independent, so an address or an election shows even when the querier is not
// on. A querier that is on with its election turned off reads "on, no election".
ShownText querierCell(const SwitchVLAN& vlan) {
    std::vector<ShownText> items;
    if (vlan.querier) items.push_back("on");
    if (!vlan.querierAddress.empty()) items.push_back(ShownText::name(vlan.querierAddress));
    if (vlan.querierElection) items.push_back(*vlan.querierElection ? ShownText("election") : ShownText("no election"));
    return ShownText::joined(items, ", ");
}

StripedTable vlansTable(const SwitchConfig& sw, const SwitchLookup& lookup) {
    // Which carriers hold each VLAN, found from the carriers' side: every
    // carrier's membership is worked out once and poured into its VLANs'
    // rows, so the cost follows the memberships, never VLANs × carriers ×
    // VLANs. Carriers are visited in port order, which keeps each row's
    // list in port order.
    const size_t count = sw.vlans.size();
    // An id leads to a list of rows because nothing here requires ids to be unique. If rows 2 and
    // 5 both have id 10, both receive its carriers.
    std::unordered_map<int64_t, std::vector<size_t>> rowsOf;
    rowsOf.reserve(count);
    for (size_t i = 0; i < count; ++i) rowsOf[sw.vlans[i].id].push_back(i);
    // Both lists run parallel to sw.vlans by index. They hold pointers to the carriers' ids, not
    // copies, so the ports must stay in place until the cells are joined below.
    std::vector<std::vector<const std::string*>> untaggedOn(count), taggedOn(count);
    auto pour = [&rowsOf](const std::vector<int64_t>& ids, const std::string& carrier,
                          std::vector<std::vector<const std::string*>>& on) {
        for (int64_t id : ids) {
            auto found = rowsOf.find(id);
            // A carrier may name a VLAN the switch has no entry for; there is no row to put it in,
            // so it is passed over.
            if (found == rowsOf.end()) continue;
            // Comparing with the last entry is enough, since all ids of one carrier's list are
            // poured in a single call before the next carrier comes.
            for (size_t row : found->second)
                // A list that names an id twice still names the carrier once.
                if (on[row].empty() || on[row].back() != &carrier) on[row].push_back(&carrier);
        }
    };
    // Unlike the ports table, this one passes the switch's VLAN ids, because a trunk that allows
    // every VLAN has to be listed on each of them.
    for (const SwitchPort* carrier : sw.carriers()) {
        // A carrier is in no LAG, so its own settings are its membership.
        const SwitchPort::Membership m = carrier->membership(lookup.vlanIDs);
        pour(m.untagged, carrier->id, untaggedOn);
        pour(m.tagged, carrier->id, taggedOn);
    }
    auto joined = [](const std::vector<const std::string*>& ids) {
        ShownText out;
        for (const std::string* id : ids) {
            if (!out.empty()) out += ", ";
            out += ShownText::name(*id);
        }
        return out;
    };

    StripedTable table;
    table.title = "VLANs";
    table.columns = {{"VLAN", 60},      {"Name", 150},    {"AV profile", 170},  {"Routing", 190},       {"IGMP-Plus", 80},
                     {"MLD-Plus", 75},  {"Querier", 190}, {"Untagged on", 140}, {"Tagged on", std::nullopt}};
    table.wraps = true;
    table.rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const SwitchVLAN& vlan = sw.vlans[i];
        table.rows.push_back({ShownText::number(vlan.id),
                              ShownText::name(vlan.name),
                              vlan.profile ? ShownText::name(vlan.profile->name) + " (" +
                                                 ShownText::name(vlan.profile->type) + ")"
                                           : ShownText(),
                              ShownText::name(vlan.routingAddress),
                              on(vlan.igmpPlus),
                              on(vlan.mldPlus),
                              querierCell(vlan),
                              joined(untaggedOn[i]),
                              joined(taggedOn[i])});
    }
    return table;
}

StripedTable lagsTable(const SwitchConfig& sw, const SwitchLookup& lookup) {
    // Members are gathered by LAG number in one pass before the LAGs are visited. Rows are made
    // only from LAG interfaces, so a number that ports refer to but no interface has gives no row.
    std::unordered_map<int64_t, std::vector<std::string>> membersOf;
    for (const auto& port : sw.ports)
        if (port.lag) membersOf[*port.lag].push_back(port.id);

    StripedTable table;
    table.title = "LAGs";
    table.columns = {{"LAG", 80}, {"Name", 140}, {"Members", 200}, {"Kind", 80}, {"VLANs", std::nullopt}};
    table.empty = "No LAG.";
    table.wraps = true;
    for (const auto& lag : sw.ports) {
        if (!lag.isLAG()) continue;
        const int64_t number = lagNumber(lag);
        auto members = membersOf.find(number);
        const std::string* name = lagName(sw, number);
        // A LAG interface with neither members nor a name is left out. The heading counts the rows
        // of this table, so changing this test changes that count too.
        if (members == membersOf.end() && !name) continue;
        SwitchPort::Membership m = lag.membership(lookup.vlanIDs);
        // Only the untagged list is moved out of m, so the tagged one can still be read on the
        // next line. Untagged 1 with tagged 10, 11 and 12 shows as "1, 10-12".
        std::vector<int64_t> carried = std::move(m.untagged);
        carried.insert(carried.end(), m.tagged.begin(), m.tagged.end());
        table.rows.push_back({ShownText::name(lag.id), name ? ShownText::name(*name) : ShownText(),
                              members == membersOf.end() ? ShownText() : shownNames(members->second, ", "),
                              lag.lagStatic ? ShownText("Static") : ShownText(), idRanges(std::move(carried))});
    }
    return table;
}

StripedTable otherTable(const SwitchConfig& sw) {
    StripedTable table;
    table.title = "Other lines";
    table.columns = {{"Line", std::nullopt}};
    table.empty = "Every line was read.";
    table.wraps = true;
    for (const auto& line : sw.other) table.rows.push_back({ShownText::name(line)});
    return table;
}

// The rows whose cells in [0, cells) hold the query; every row when there
// is no query.
StripedTable thinned(const StripedTable& all, const Query& query, size_t cells) {
    // Properties are copied one by one, so a new one set by a table function must be added here or
    // it is lost on the page. The note is not copied because the callers write it from the rows
    // that are left.
    StripedTable table;
    table.title = all.title;
    table.columns = all.columns;
    table.empty = all.empty;
    table.wraps = all.wraps;
    table.query = query;
    if (query.isEmpty()) {
        table.rows = all.rows;
        return table;
    }
    // The first matching cell settles a row, and the break keeps it from being added again for a
    // second match. The check against row.size() allows for a row with fewer cells than were asked
    // for.
    for (const auto& row : all.rows)
        for (size_t i = 0; i < cells && i < row.size(); ++i)
            if (query.matches(row[i].text())) {
                table.rows.push_back(row);
                break;
            }
    return table;
}

}  // namespace

// A LAG interface gives just its name, as its id already holds the number. A member port gives
// number and name, so LAG 3 named "Core" reads "lag 3 Core", or "lag 3" without a name. A port in
// no LAG gives an empty cell.
ShownText SwitchPageModel::lagLabel(const SwitchConfig& sw, const SwitchPort& port) {
    if (port.isLAG()) {
        const std::string* name = lagName(sw, lagNumber(port));
        return name ? ShownText::name(*name) : ShownText();
    }
    if (!port.lag) return {};
    ShownText label = "lag " + ShownText::number(*port.lag);
    if (const std::string* name = lagName(sw, *port.lag)) label += " " + ShownText::name(*name);
    return label;
}

// Titles the page with the switch's own name; the other overload lets the caller give a different
// title.
SwitchPageModel::Rows SwitchPageModel::rows(const SwitchConfig& sw) {
    return rows(sw, ShownText::name(sw.name()));
}

SwitchPageModel::Rows SwitchPageModel::rows(const SwitchConfig& sw, const ShownText& title) {
    const SwitchLookup lookup(sw);
    Rows rows;
    rows.ports = portsTable(sw, lookup);
    rows.vlans = vlansTable(sw, lookup);
    rows.lags = lagsTable(sw, lookup);
    rows.other = otherTable(sw);

    // sw.ports holds LAG interfaces too, so they are left out here. Physical ports with nothing
    // set are counted, so this can be more than the ports table lists.
    int64_t physical = 0;
    for (const auto& port : sw.ports)
        if (!port.isLAG()) ++physical;
    rows.heading.title = title;
    rows.heading.subtitle = identityLine(sw) + "\n" + fileLine(sw);
    // Needs the LAG table finished first, since the LAG count is its number of rows.
    rows.heading.facts = SwitchHeading::count(physical, "port") + dot +
                         SwitchHeading::count(int64_t(sw.vlans.size()), "VLAN") + dot +
                         SwitchHeading::count(int64_t(rows.lags.rows.size()), "LAG");
    return rows;
}

// Builds all rows for a single use. To search the same switch repeatedly, keep the result of
// rows() and use the constructor below.
SwitchPageModel::SwitchPageModel(const SwitchConfig& sw, const Query& query) : SwitchPageModel(rows(sw), query) {}

SwitchPageModel::SwitchPageModel(const Rows& rows, const Query& query) : heading(rows.heading) {
    // A port is found by its id, description or LAG; a VLAN by any cell.
    ports = thinned(rows.ports, query, 3);
    // Counted after thinning, so the note follows the search while the heading's facts stay those
    // of the whole switch.
    ports.note = SwitchHeading::count(int64_t(ports.rows.size()), "port") +
                 " with something set \u00B7 a LAG's member ports carry the LAG's VLANs; a port left at its default "
                 "is not listed";
    vlans = thinned(rows.vlans, query, rows.vlans.columns.size());
    vlans.note = SwitchHeading::count(int64_t(vlans.rows.size()), "VLAN");
    // The LAGs stay whole; the query only marks their cells.
    lags = rows.lags;
    lags.query = query;
    lags.note = SwitchHeading::count(int64_t(lags.rows.size()), "LAG") + " with members or a name";
    other = thinned(rows.other, query, 1);
    other.note = SwitchHeading::count(int64_t(other.rows.size()), "line") +
                 " this reader does not interpret, as the file writes them (any secret masked)";
}

}  // namespace rigmere
