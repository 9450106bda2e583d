#include "windows/switches/model/SwitchManagementModel.h"

#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchRowFilter.h"

namespace rigmere {
namespace {

using Row = SwitchRowFilter::Row;

std::string joinedNonEmpty(std::initializer_list<std::string> parts, std::string_view separator) {
    std::vector<std::string> kept;
    for (const auto& part : parts)
        if (!part.empty()) kept.push_back(part);
    return text::join(kept, separator);
}

Row networkRow(const SwitchConfig& sw, const std::string& title) {
    return {title,
            sw.managementVLAN ? std::to_string(*sw.managementVLAN) : "",
            sw.managementAddress.empty() ? sw.networkParms : sw.managementAddress,
            sw.defaultGateway,
            text::join(sw.routes, "; "),
            joinedNonEmpty({sw.httpPort.empty() ? "" : "http " + sw.httpPort,
                            sw.httpsPort.empty() ? "" : "https " + sw.httpsPort},
                           ", "),
            joinedNonEmpty({sw.timezone, sw.summerTime.empty() ? "" : "summer time " + sw.summerTime}, "; ")};
}

std::string communities(const SwitchConfig& sw) {
    if (sw.snmpCommunities.empty()) return "";
    std::vector<std::string> words;
    for (const auto& word : sw.snmpCommunities) words.push_back(word.empty() ? "?" : word);
    return SwitchHeading::count(int64_t(sw.snmpCommunities.size()), "community") + " (" + text::join(words, ", ") +
           ")";
}

Row accessRow(const SwitchConfig& sw, const std::string& title) {
    std::vector<std::string> users, snmpUsers, time;
    for (const auto& user : sw.users)
        users.push_back(user.level.empty() ? text::isolated(user.name) : text::isolated(user.name) + " (level " + text::isolated(user.level) + ")");
    for (const auto& user : sw.snmpUsers)
        snmpUsers.push_back(user.group.empty() ? text::isolated(user.name) : text::isolated(user.name) + " (" + text::isolated(user.group) + ")");
    time = sw.ntpServers;
    if (sw.ntpBroadcastClient) time.push_back("broadcast client");
    time.insert(time.end(), sw.sntpLines.begin(), sw.sntpLines.end());
    return {title,
            text::join(users, ", "),
            text::join(snmpUsers, ", "),
            communities(sw),
            text::join(time, "; "),
            text::join(sw.logging, "; "),
            sw.dhcpServer ? SwitchHeading::count(int64_t(sw.dhcpPools.size()), "pool") : ""};
}

}  // namespace

SwitchManagementModel::SwitchManagementModel(const SwitchRig& rig, const Query& query) {
    int64_t masked = 0;
    for (const auto& sw : rig.switches()) masked += sw.secretsMasked;
    heading.title = "Management";
    heading.subtitle =
        "How each switch is reached and who can reach it. Passwords, SNMP keys and community strings are never shown";
    if (masked >= 1) heading.subtitle += ": these files hold " + std::to_string(masked);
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
        const std::string title = titles.shown(sw);
        if (Row row = networkRow(sw, title); SwitchRowFilter::passes(row, query)) network.rows.push_back(std::move(row));
        if (Row row = accessRow(sw, title); SwitchRowFilter::passes(row, query)) access.rows.push_back(std::move(row));
    }
    for (StripedTable* table : {&network, &access}) {
        table->query = query;
        table->wraps = true;
    }
}

}  // namespace rigmere
