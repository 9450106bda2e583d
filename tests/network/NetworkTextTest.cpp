/*
 * Tests the small text rules that the network readers and displays rest on: speeds, port cells,
 * name keys, dates, port wording and MAC addresses. Most tests run a table of literal inputs
 * against expected results, with rejected forms beside accepted ones. They share no state and may
 * run in any order. Many expected values pin down edge cases, so a change in one of these rules is
 * likely to show here first.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "network/NetworkModel.h"
#include "network/NetworkText.h"
#include "preset/PresetModel.h"

namespace rigmere {
namespace {

using NetworkText::parsePortCell;
using NetworkText::speedMb;

// A unit without a readable figure falls back to a usual speed: ".G" gives 1000 and ".M" gives
// 100. Text without a unit gives 0, and "100M/1G" counts as the gigabit figure.
TEST(NetworkText, SpeedFigures) {
    struct Case {
        const char* text;
        int64_t mb;
    } cases[] = {{"10G", 10000}, {"2.5 G", 2500}, {"1 Gbps", 1000}, {"100M", 100},   {"100M/1G", 1000},
                 {".G", 1000},   {".M", 100},     {"fast", 0},      {"10g", 10000}, {"100 mbit", 100},
                 {"1.2.3G", 1000}, {"", 0},
                 // Beyond 64 bits the figure saturates rather than failing.
                 {"99999999999999999999G", INT64_MAX}};
    for (const Case& c : cases) EXPECT_EQ(speedMb(c.text), c.mb) << c.text;
}

std::string noIp(std::string_view) { return ""; }

TEST(NetworkText, PortCellForms) {
    auto ipOf = [](std::string_view name) { return name == "Core-1" ? std::string("10.0.0.2") : std::string(); };
    // Outer blanks are dropped, and of a port path such as 1/0/12 only the last number is kept.
    auto on = parsePortCell("  Core-1 · port 1/0/12\t", "1G", "10", ipOf);
    ASSERT_TRUE(on.port);
    EXPECT_EQ(*on.port, (PortInfo{"Core-1", "10.0.0.2", 12, 1000, "10", false, false, ""}));
    EXPECT_EQ(on.remark, "");

    // A dash in the VLAN column means none, and a third part of the cell becomes the port's note.
    auto behind = parsePortCell("Core-1 · behind port 3 · via hub", "100M", "\u2014", ipOf);
    ASSERT_TRUE(behind.port);
    EXPECT_EQ(*behind.port, (PortInfo{"Core-1", "10.0.0.2", 3, 100, "", true, false, "via hub"}));

    auto beyond = parsePortCell("beyond Core-1 · port 24", "10G", "5", ipOf);
    ASSERT_TRUE(beyond.port);
    // For a device beyond the switch the given speed and VLAN are dropped: "10G" and "5" become 0
    // and empty.
    EXPECT_EQ(*beyond.port, (PortInfo{"Core-1", "10.0.0.2", 24, 0, "", false, true, ""}));

    // Text that yields no port is kept whole as the remark, so nothing the report said is lost.
    // Blank cells and a lone dash, tested next, leave no remark.
    for (const char* remark : {"Not Located", "device NOT RESOLVABLE", "Core-1 · port //", "somewhere"}) {
        auto cell = parsePortCell(remark, "1G", "", noIp);
        EXPECT_FALSE(cell.port) << remark;
        EXPECT_EQ(cell.remark, remark);
    }
    for (const char* empty : {"", "  ", "\u2014"}) {
        auto cell = parsePortCell(empty, "1G", "", noIp);
        EXPECT_FALSE(cell.port);
        EXPECT_EQ(cell.remark, "");
    }
    // A port number beyond 64 bits reads as no port.
    EXPECT_FALSE(parsePortCell("Core-1 · port 99999999999999999999", "", "", noIp).port);
}

TEST(NetworkText, NameKeysAndLeadingNumbers) {
    EXPECT_EQ(NetworkText::nameKey("Core-1"), "core 1");
    EXPECT_EQ(NetworkText::nameKey("CORE__-1"), "core 1");
    // Runs of hyphens and underscores become one space, but a leading blank is not trimmed.
    EXPECT_EQ(NetworkText::nameKey(" core 1"), " core 1");
    struct Case {
        const char* text;
        // A leading number has at most three digits and must be followed by the end or by
        // something other than a letter, digit or underscore. So "3-Kick" gives 3, while "12abc"
        // and "1234" give nothing.
        std::optional<int64_t> number;
    } cases[] = {{"12 Vocal", 12}, {"007", 7},          {"3-Kick", 3},         {"1234", std::nullopt},
                 {"12abc", std::nullopt}, {"12_a", std::nullopt}, {" 12", std::nullopt}, {"Vox", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(NetworkSource::leadingNumber(c.text), c.number) << c.text;
}

TEST(NetworkText, InternetDates) {
    EXPECT_EQ(NetworkText::internetDate("2026-05-01T18:30:00Z")->micros, 1777660200LL * 1000000);
    // The offset is taken off: 20:30 at +02:00 is the same instant as 18:30Z above.
    EXPECT_EQ(NetworkText::internetDate("2026-05-01T20:30:00+02:00")->micros, 1777660200LL * 1000000);
    for (const char* bad : {"2026-05-01T18:30:00.5Z", "2026-02-30T00:00:00Z", "2026-05-01 18:30:00Z", "2026-05-01T18:30:00",
                            "2026-05-01", ""})
        EXPECT_FALSE(NetworkText::internetDate(bad)) << bad;
}

TEST(PortInfoText, SpeedShortAndLongForms) {
    EXPECT_EQ((PortInfo{.speedMb = 0}.speedText()), "\u2014");
    EXPECT_EQ((PortInfo{.speedMb = -5}.speedText()), "\u2014");
    EXPECT_EQ((PortInfo{.speedMb = 999}.speedText()), "999M");
    EXPECT_EQ((PortInfo{.speedMb = 1000}.speedText()), "1G");
    // Gigabits are cut, not rounded: 1999 / 1000 gives 1.
    EXPECT_EQ((PortInfo{.speedMb = 1999}.speedText()), "1G");
    EXPECT_EQ((PortInfo{.speedMb = 10000}.speedText()), "10G");

    PortInfo port{"SW", "", 7, 1000, "", false, false, ""};
    EXPECT_EQ(port.shortText(), "7 \u00B7 1G");
    EXPECT_EQ(port.text(), "SW \u00B7 port 7 \u00B7 1G");
    port.behind = true;
    port.speedMb = 100;
    EXPECT_EQ(port.shortText(), "behind 7 \u00B7 100M");
    port.note = "via hub";
    port.vlan = "10";
    EXPECT_EQ(port.text(), "SW \u00B7 behind port 7 \u00B7 100M \u00B7 via hub \u00B7 VLAN 10");
    port.beyond = true;
    // Beyond wins over behind, which is still set here, and also hides the speed, note and VLAN.
    EXPECT_EQ(port.shortText(), "beyond 7");
    EXPECT_EQ(port.text(), "beyond SW \u00B7 port 7");
    EXPECT_FALSE(port.isEdge());

    PortInfo a{"SW", "", 1, 0, "", false, false, "x"}, b = a;
    b.note = "y";
    // The note takes part in equality, so ports that differ only there remain separate in a set.
    EXPECT_EQ((std::unordered_set<PortInfo>{a, b}.size()), 2u);

    NetworkInfo info;
    // Placement prefers a port, then the IP address, then this general phrase.
    EXPECT_EQ(info.placement(), "on the network");
    info.ip = "10.0.0.9";
    EXPECT_EQ(info.placement(), "on the network at 10.0.0.9");
    info.ports = {PortInfo{"SW", "", 2, 1000, "", false, false, ""}};
    EXPECT_EQ(info.placement(), "SW \u00B7 port 2 \u00B7 1G");
}

TEST(DeviceMac, DerivedFromTheDanteDeviceId) {
    struct Case {
        const char* id;
        // Two layouts are accepted: fffe in the middle, or 0000 at the end. "aabbccfffe000000"
        // fits both, and the fffe reading wins. Otherwise the result would end in ff:fe:00.
        std::optional<std::string> mac;
    } cases[] = {{"001dc1fffe0a0b0c", "00:1d:c1:0a:0b:0c"}, {"001DC1FFFE0A0B0C", "00:1d:c1:0a:0b:0c"},
                 {"00aabbccddee0000", "00:aa:bb:cc:dd:ee"}, {"aabbccfffe000000", "aa:bb:cc:00:00:00"},
                 {"001dc1fffe0a0b0", std::nullopt},         {"001dc1fffe0a0b0c0", std::nullopt},
                 {"001dc1fffe0a0b0g", std::nullopt},        {"001dc1aaaa0a0b0c", std::nullopt}};
    for (const Case& c : cases) {
        Device d;
        d.deviceId = c.id;
        EXPECT_EQ(d.macAddress(), c.mac) << c.id;
    }
}

TEST(DeviceMac, NextAddressCarries) {
    // Adding one carries across bytes, and the highest address wraps to zero. Short groups are
    // padded, but there must be exactly six, separated by colons.
    EXPECT_EQ(NetworkSource::nextMAC("00:1d:c1:0a:0b:ff"), "00:1d:c1:0a:0c:00");
    EXPECT_EQ(NetworkSource::nextMAC("ff:ff:ff:ff:ff:ff"), "00:00:00:00:00:00");
    EXPECT_EQ(NetworkSource::nextMAC("0:1d:C1:a:b:c"), "00:1d:c1:0a:0b:0d");
    EXPECT_EQ(NetworkSource::nextMAC("001dc10a0b0c"), std::nullopt);
    EXPECT_EQ(NetworkSource::nextMAC("00:1d:c1:0a:0b"), std::nullopt);
    EXPECT_EQ(NetworkSource::nextMAC("00:1d:c1:0a:0b:0c:0d"), std::nullopt);
}

}  // namespace
}  // namespace rigmere
