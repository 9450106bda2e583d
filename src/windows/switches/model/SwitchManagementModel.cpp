/*
 * Turns each switch's parsed settings into one row for a table on how it is reached and one for a
 * table on its users and services. The constructor writes the headings and columns, then builds
 * both rows from one shared title and puts each through the search on its own, so a switch can
 * stay in one table and drop out of the other. Cells are matched to columns by position alone, so
 * the row functions and the column lists must change together.
 */
#include "windows/switches/model/SwitchManagementModel.h"

#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/common/model/ComposedLine.h"
#include "windows/switches/model/SwitchRowFilter.h"
#include "windows/switches/model/SwitchShownNames.h"

namespace rigmere {
namespace {

using Row = SwitchRowFilter::Row;

// The address cell falls back to networkParms when the file gives no management address. A web
// port gets its scheme word only when it is set, so ports 80 and 443 read "http 80, https 443".
Row networkRow(const SwitchConfig& sw, const ShownText& title) {
    return {title,
            sw.managementVLAN ? ShownText::number(*sw.managementVLAN) : ShownText(),
            ShownText::name(sw.managementAddress.empty() ? sw.networkParms : sw.managementAddress),
            ShownText::name(sw.defaultGateway),
            shownNames(sw.routes, "; "),
            joinPresentShown({sw.httpPort.empty() ? ShownText() : "http " + ShownText::name(sw.httpPort),
                              sw.httpsPort.empty() ? ShownText() : "https " + ShownText::name(sw.httpsPort)},
                             ", "),
            joinPresentShown({ShownText::name(sw.timezone),
                              sw.summerTime.empty() ? ShownText() : "summer time " + ShownText::name(sw.summerTime)},
                             "; ")};
}

// A community without an access word still takes its place as "?", so the words in brackets agree
// with the count before them: one with "ro" and one with none end in "(ro, ?)".
ShownText communities(const SwitchConfig& sw) {
    if (sw.snmpCommunities.empty()) return {};
    // Each community by its access word, never its string.
    std::vector<ShownText> words;
    for (const auto& word : sw.snmpCommunities) words.push_back(word.empty() ? ShownText("?") : ShownText::name(word));
    return SwitchHeading::count(int64_t(sw.snmpCommunities.size()), "community") + " (" +
           ShownText::joined(words, ", ") + ")";
}

// A level or group is put in brackets only when the file gives one, as in "admin (level 15)". The
// Time cell gathers three sources in a fixed order: NTP servers, the broadcast client, then SNTP
// lines. Pools are counted only when the DHCP server is on, so a server with no pools still
// differs from an empty cell.
Row accessRow(const SwitchConfig& sw, const ShownText& title) {
    std::vector<ShownText> users, snmpUsers, time;
    for (const auto& user : sw.users)
        users.push_back(user.level.empty()
                            ? ShownText::name(user.name)
                            : ShownText::name(user.name) + " (level " + ShownText::name(user.level) + ")");
    for (const auto& user : sw.snmpUsers)
        snmpUsers.push_back(user.group.empty() ? ShownText::name(user.name)
                                               : ShownText::name(user.name) + " (" + ShownText::name(user.group) + ")");
    for (const auto& server : sw.ntpServers) time.push_back(ShownText::name(server));
    if (sw.ntpBroadcastClient) time.push_back("broadcast client");
    for (const auto& line : sw.sntpLines) time.push_back(ShownText::name(line));
    return {title,
            ShownText::joined(users, ", "),
            ShownText::joined(snmpUsers, ", "),
            communities(sw),
            ShownText::joined(time, "; "),
            shownNames(sw.logging, "; "),
            sw.dhcpServer ? SwitchHeading::count(int64_t(sw.dhcpPools.size()), "pool") : ShownText()};
}

}  // namespace

SwitchManagementModel::SwitchManagementModel(const SwitchRig& rig, const Query& query) {
    int64_t masked = 0;
    // Summed over the whole rig before any filtering, so the number in the subtitle does not
    // change with the search.
    for (const auto& sw : rig.switches()) masked += sw.secretsMasked;
    heading.title = "Management";
    heading.subtitle =
        "How each switch is reached and who can reach it. Passwords, SNMP keys and community strings are never shown";
    // The sentence is left open until here so that the count can follow it; the full stop comes
    // last in either case.
    if (masked >= 1) heading.subtitle += ": these files hold " + ShownText::number(masked);
    heading.subtitle += ".";

    network.title = "Network";
    network.note = "the management VLAN and address, the gateway and routes, the web ports, the time zone";
    network.columns = {{"Switch", 210}, {"Mgmt VLAN", 90}, {"Address", 210}, {"Gateway", 130},
                       {"Routes", 180}, {"Web", 160},      {"Time zone", std::nullopt}};
    access.title = "Access and services";
    access.note = "users and SNMP by name only; time, logging and the DHCP server";
    access.columns = {{"Switch", 210}, {"Users", 150},   {"SNMP users", 190},         {"SNMP communities", 150},
                      {"Time", 170},   {"Logging", 140}, {"DHCP server", std::nullopt}};
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        const ShownText title = titles.shownText(sw);
        // Each row is tested while still whole and moved into its table only after it passes.
        if (Row row = networkRow(sw, title); SwitchRowFilter::passes(row, query)) network.rows.push_back(std::move(row));
        if (Row row = accessRow(sw, title); SwitchRowFilter::passes(row, query)) access.rows.push_back(std::move(row));
    }
    for (StripedTable* table : {&network, &access}) {
        table->query = query;
        table->wraps = true;
    }
}

}  // namespace rigmere
