/*
 * Parses switch configurations planted with secrets and checks that none of them survives in the
 * resulting model. The first two tests read a fixture, hand its text to the parser, flatten the
 * model into one list of strings and search that list. They also check ordinary settings, since a
 * model left empty would pass the search. The last test uses inline text and compares whole
 * strings instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"

using namespace rigmere;

namespace {

std::string fixture(const std::string& name) {
    // A file that can't be opened yields an empty string rather than an error, so a wrong path
    // shows up as failed setting checks in the tests.
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/switches/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Every text the model holds, wherever it is held.
std::vector<std::string> allTexts(const SwitchConfig& c) {
    // The list is kept by hand: a text field added to the model must be added here too, or the
    // search never looks at it.
    std::vector<std::string> t;
    auto add = [&t](const std::string& s) { t.push_back(s); };
    auto addAll = [&t](const std::vector<std::string>& list) { t.insert(t.end(), list.begin(), list.end()); };
    for (const std::string* s : {&c.fileName, &c.serial, &c.mac, &c.sysname, &c.hostname, &c.location, &c.contact,
                                 &c.model, &c.modelWords, &c.firmware, &c.bootcode, &c.packages, &c.upTime,
                                 &c.systemTime, &c.timezone, &c.summerTime, &c.trust, &c.managementAddress,
                                 &c.managementSource, &c.servicePort, &c.networkParms, &c.defaultGateway,
                                 &c.httpPort, &c.httpsPort})
        add(*s);
    for (const auto* list : {&c.stpLines, &c.igmpLines, &c.routes, &c.snmpCommunities, &c.ntpServers, &c.ntpRemoved,
                             &c.sntpLines, &c.logging, &c.dhcpExcluded, &c.stackMembers, &c.other})
        addAll(*list);
    for (const auto& [n, name] : c.lagNames) add(name);
    for (const auto& u : c.users) add(u.name), add(u.level);
    for (const auto& u : c.snmpUsers) add(u.name), add(u.group);
    for (const auto& v : c.vlans) {
        add(v.name), add(v.routingAddress), add(v.routingDescription), add(v.querierAddress);
        addAll(v.igmpTimers);
        // The profile may be absent, so it is tested before it is dereferenced.
        if (v.profile) add(v.profile->name), add(v.profile->type), add(v.profile->color), addAll(v.profile->settings);
    }
    for (const auto& p : c.ports) {
        add(p.id), add(p.description), add(p.mode), add(p.servicePolicy), add(p.speed);
        addAll(p.igmp);
        addAll(p.other);
    }
    for (const auto& k : c.classes) add(k.name), addAll(k.matches);
    for (const auto& p : c.policies) {
        add(p.name), add(p.direction);
        for (const auto& k : p.classes) add(k.name), addAll(k.actions);
    }
    for (const auto& p : c.dhcpPools) add(p.name), add(p.network), add(p.router), add(p.lease), add(p.dns);
    return t;
}

void expectNoSecret(const SwitchConfig& c, const std::vector<std::string>& hexSecrets) {
    for (const std::string& text : allTexts(c)) {
        // "Zq" marks a planted plain-text secret, as in ZqNtp19 below, so no ordinary text in a
        // fixture may contain it.
        EXPECT_EQ(text.find("Zq"), std::string::npos) << text;
        // Hexadecimal digits can't spell the marker, so these keys are searched for whole. The
        // search is case-sensitive: pass them spelled as they would appear.
        for (const std::string& hex : hexSecrets) EXPECT_EQ(text.find(hex), std::string::npos) << text;
    }
}

}  // namespace

TEST(SwitchSecrets, ManagedConfigurationKeepsNoSecret) {
    SwitchConfig c = SwitchConfigParser::parse(fixture("planted-secrets.cfg"), "planted-secrets.cfg", std::nullopt);
    // The reading itself went through: the settings around the secrets are there.
    EXPECT_EQ(c.hostname, "foh-core");
    EXPECT_EQ(c.timezone, "Europe/Berlin");
    EXPECT_EQ(c.vlan(10)->profile->settings, (std::vector<std::string>{"igmpSnooping", "qos"}));
    EXPECT_EQ(c.users.size(), 2u);
    // Only the access word of each community stays; its name counts as a secret.
    EXPECT_EQ(c.snmpCommunities, (std::vector<std::string>{"ro", "rw"}));
    // The count shows that a line was kept; what it says is left to the search below.
    EXPECT_EQ(c.port("1/0/1")->other.size(), 1u);
    EXPECT_EQ(c.logging.size(), 1u);
    EXPECT_EQ(c.sntpLines.size(), 1u);
    EXPECT_EQ(c.policies.at(0).classes.at(0).actions.size(), 1u);
    expectNoSecret(c, {"0123456789ABCDEF0123456789ABCDEF"});
    // Two passwords, two SNMP keys, two communities, radius, enable hash,
    // certificate, md5 key, logging, sntp, tacacs hash, a bare hash, port,
    // VLAN interface, console, class map and policy action.
    EXPECT_EQ(c.secretsMasked, 19);
}

TEST(SwitchSecrets, SmartConfigurationKeepsNoSecret) {
    SwitchConfig c =
        SwitchConfigParser::parse(fixture("planted-secrets-smart.cfg"), "planted-secrets-smart.cfg", std::nullopt);
    EXPECT_EQ(c.sysname, "Monitor World");
    EXPECT_EQ(c.vlan(10)->name, "Dante");
    EXPECT_EQ(c.port("g1")->description, "Stage");
    expectNoSecret(c, {"00112233445566778899AABBCCDDEEFF", "00112233445566778899aabbccddeeff00"});
    // Password, two SNMP keys, community, VLAN secret, port password, MST key,
    // md5 key, hash, two hexadecimal keys.
    EXPECT_EQ(c.secretsMasked, 11);
}

TEST(SwitchSecrets, TimeServerLinesKeepNoKey) {
    const SwitchConfig c = SwitchConfigParser::parse(
        "!Current Configuration:\nntp server 10.0.0.6 key 2 md5 ZqNtp19\nno ntp server 10.0.0.7 key 3 md5 ZqNtp20\n"
        "ntp server 10.0.0.8\n",
        "time.cfg", std::nullopt);
    // Address, key number and digest name stay, and only the key turns into bullets. The server
    // without a key comes through unchanged.
    EXPECT_EQ(c.ntpServers, (std::vector<std::string>{"10.0.0.6 key 2 md5 \u2022\u2022\u2022\u2022", "10.0.0.8"}));
    // A removed server is masked as well, so the three lines give a count of two.
    EXPECT_EQ(c.ntpRemoved, (std::vector<std::string>{"10.0.0.7 key 3 md5 \u2022\u2022\u2022\u2022"}));
    EXPECT_EQ(c.secretsMasked, 2);
}
