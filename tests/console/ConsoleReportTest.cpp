/*
 * Checks how a console's report is recognised from its entry names and how up to three optional
 * texts become one ConsoleEngine. The hardware JSON is the first argument of engine(), the
 * settings ini the second and the network text the third. The tests of engine() pass one text and
 * leave the other two as nullopt, so whatever the result holds can be traced to that text. No
 * state is shared, and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "console/ConsoleReport.h"

using namespace rigmere;

namespace {

std::optional<Bytes> bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
ConsoleEngine settings(const std::string& ini) { return ConsoleReportParser::engine(std::nullopt, bytes(ini), std::nullopt); }

}  // namespace

TEST(ConsoleReport, EntryNamesAndRecognition) {
    ConsoleReportParser::EntryNames names = {"misc/a.txt", "SD7Q\\LOG.TXT"};
    EXPECT_TRUE(ConsoleReportParser::isReport(names));
    // The lookup ignores case and takes a slash for a backslash, but it returns the name as the
    // list spells it, not as the caller asked for it.
    EXPECT_EQ(ConsoleReportParser::entry(names, "sd7q/Log.txt"), "SD7Q\\LOG.TXT");
    EXPECT_FALSE(ConsoleReportParser::isReport({"report.json"}));
    // report.json counts for nothing by itself, as the line above shows; it is the sd7q entry that
    // makes this list a report.
    EXPECT_TRUE(ConsoleReportParser::isReport({"report.json", "sd7q/sd7q.ini"}));
    EXPECT_FALSE(ConsoleReportParser::isReport({}));
}

TEST(ConsoleReport, HardwareReport) {
    auto engine = ConsoleReportParser::engine(bytes(R"({"Engine":{
        "Serial":"SQ-1",
        "EngineAudio":{"IMXHost":{"Version":12,"Temperature":"hot"},
            "FPGAs":[{"ID":1,"Present":true,"Date":"2023","Temperature":41.5},{"ID":"3","Present":1}],
            "SHARCs":[1,2],
            "DMICards":[{"Slot":2,"Present":true}],
            "Optocore":[{"Loop":"A","Present":true,"LinkSpeed":"2G","SampleRate":96000}]},
        "EnginePC":{"Manufacturer":"Maker"}}})"),
                                              std::nullopt, std::nullopt);
    EXPECT_EQ(engine.serial, "SQ-1");
    EXPECT_EQ(engine.hostVersion, 12);
    // A value of the wrong JSON type reads as absent: "hot" is a string where a number is wanted,
    // while Version beside it is still read.
    EXPECT_FALSE(engine.hostTemperature);
    ASSERT_EQ(engine.fpgas.size(), 2u);
    // The temperature of 41.5 is a number but not a whole one, and it is dropped rather than
    // rounded to 41 or 42.
    EXPECT_EQ(engine.fpgas[0], (ConsoleEngine::Part{1, true, "2023", std::nullopt}));
    // An ill-typed field costs the field and not the part: the string "3" becomes 0 and the number
    // 1 becomes false.
    EXPECT_EQ(engine.fpgas[1], (ConsoleEngine::Part{0, false, "", std::nullopt}));
    // The elements are bare numbers, not objects, so no part is made from them.
    EXPECT_TRUE(engine.sharcs.empty());
    EXPECT_EQ(engine.dmiSlots, (std::vector<std::pair<int64_t, bool>>{{2, true}}));
    EXPECT_EQ(engine.loops.at(0), (ConsoleEngine::Loop{"A", true, "2G", 96000}));
    EXPECT_EQ(engine.manufacturer, "Maker");

    // Malformed text, an array at the top, an Engine that is no object and an empty text must all
    // give a default engine without throwing.
    for (const char* bad : {"not json", "[1]", R"({"Engine":3})", ""}) {
        auto empty = ConsoleReportParser::engine(bytes(bad), std::nullopt, std::nullopt);
        EXPECT_EQ(empty.serial, "");
        EXPECT_TRUE(empty.fpgas.empty());
    }
}

TEST(ConsoleReport, SettingsSectionAndNetworkID) {
    // Number 0 stands for A and 1 for B, while 2 has no letter. The section name must match in
    // case and come before the key. The value is not trimmed before it is converted, so " 1" fails
    // although "+1" passes.
    struct Case {
        const char* ini;
        std::optional<std::string> letter;
    } cases[] = {
        {"[SD7Q]\r\nNetworkID=0\r\n", "A"},
        {"[SD7Q]\nNetworkID=1", "B"},
        {"[SD7Q]\nNetworkID=2", std::nullopt},
        {"[SD7Q]\nNetworkID= 1", std::nullopt},
        {"[sd7q]\nNetworkID=0", std::nullopt},
        {"NetworkID=0\n[SD7Q]", std::nullopt},
        {"[SD7Q]\nNetworkID=+1", "B"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings(c.ini).engineLetter(), c.letter) << c.ini;

    auto e = settings("[Other]\nA=1\n  [SD7Q]  \n\tKey = Value\t\nNoEquals\nKey = Later\nAdminPassword=hunter2\n"
                      "RemotePIN=1234\nPingTime=5\n");
    EXPECT_FALSE(e.settings.count("A"));
    // The spaces beside the equals sign are kept, so the key ends in a space and the value begins
    // with one.
    EXPECT_EQ(e.settings.at("Key "), " Later");
    // The mask is four bullets whatever it hides: seven characters here and four in the PIN below
    // look the same, so the length does not show either.
    EXPECT_EQ(e.settings.at("AdminPassword"), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(e.settings.at("RemotePIN"), "\u2022\u2022\u2022\u2022");
    // The key begins with Ping, so a search for PIN that ignored case would mask this value too.
    EXPECT_EQ(e.settings.at("PingTime"), "5");
}

TEST(ConsoleReport, NetworkText) {
    std::string text =
        "Windows IP Configuration\r\n"
        "   Host Name . . . . . . . . . . . . : ENGINE-A\r\n"
        "Ethernet adapter Local Area Connection:\r\n"
        "   Description . . . . . . . . . . . : Intel NIC\r\n"
        "   Physical Address. . . . . . . . . : 00-1B-21-AA-BB-CC\r\n"
        "   DHCP Enabled. . . . . . . . . . . : No\r\n"
        "   IPv4 Address. . . . . . . . . . . : 192.168.1.20(Preferred) \r\n"
        "   IPv4 Address. . . . . . . . . . . : 10.0.0.1\r\n"
        "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n"
        "Tunnel adapter isatap:\r\n"
        "   Description . . . . . . . . . . . : no address\r\n"
        "Ethernet adapter Loopback:\r\n"
        "   Physical Address. . . . . . . . . : 00-00-00-00-00-00-00-E0\r\n"
        "Interface: 192.168.1.20 --- 0xb\r\n"
        "  Internet Address      Physical Address      Type\r\n"
        "  192.168.1.1           00-11-22-33-44-55     dynamic\r\n"
        "  192.168.1.255         ff-ff-ff-ff-ff-ff     static\r\n"
        "  192.168.1.9           00-11-22-33-44-66     dynamic extra\r\n";
    auto e = ConsoleReportParser::engine(std::nullopt, std::nullopt, bytes(text));
    EXPECT_EQ(e.hostName, "ENGINE-A");
    // Three adapters are named but one is kept: the tunnel has no address and the loopback only a
    // physical one.
    ASSERT_EQ(e.adapters.size(), 1u);
    EXPECT_EQ(e.adapters[0], (ConsoleEngine::Adapter{"Local Area Connection", "Intel NIC", "00-1B-21-AA-BB-CC",
                                                     "192.168.1.20", "255.255.255.0", "", "No"}));
    // Of the three rows only the first is kept. The one whose physical address is all ff is
    // dropped, and so is the one with a fourth word after its type.
    EXPECT_EQ(e.neighbours, (std::vector<ConsoleEngine::Neighbour>{{"192.168.1.1", "00-11-22-33-44-55"}}));
}
