/*
 * Gives the parser input that is empty, random, huge or out of range, and checks that it either
 * refuses it with the right error or returns a bounded result. Without a known marker the text
 * must be refused; after a marker even random bytes must be read. The large inputs also run under
 * a time limit, so work that grows much faster than the input shows up as a failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include "../fixtures/CpuTime.h"

#include "switches/SwitchConfigParser.h"
#include "switches/SwitchConfigReader.h"

using namespace rigmere;

namespace {

SwitchConfig read(const std::string& text) { return SwitchConfigParser::parse(text, "bad.cfg", std::nullopt); }

// True just for the notAConfig kind. Another kind of SwitchConfigError gives false, and an
// exception of another type escapes and fails the test.
bool refused(const std::string& data) {
    try {
        read(data);
        return false;
    } catch (const SwitchConfigError& e) {
        return e.kind() == SwitchConfigError::Kind::notAConfig;
    }
}

// The standard fixes the sequence of mt19937 for a given seed, so a failing seed gives the same
// bytes on a rerun.
std::string garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
    return bytes;
}

}  // namespace

TEST(SwitchBadInput, EmptyAndBinaryFilesAreRefused) {
    EXPECT_TRUE(refused(""));
    // A byte order mark followed by blanks counts as no content.
    EXPECT_TRUE(refused("\xEF\xBB\xBF   \n"));
    for (unsigned seed = 1; seed <= 20; ++seed) EXPECT_TRUE(refused(garbage(4096, seed))) << seed;
}

TEST(SwitchBadInput, BinaryAndInvalidUTF8AfterTheMarkerAreRead) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // With a marker in front, the bytes must be read without an exception, however little
        // sense the lines make.
        SwitchConfig managed = read("!Current Configuration:\n" + garbage(20000, seed));
        SwitchConfig smart = read("SYSTEM CONFIG FILE ::= BEGIN\n" + garbage(20000, seed));
        EXPECT_TRUE(smart.smart);
        EXPECT_GE(managed.other.size() + managed.ports.size() + managed.vlans.size(), 0u);
    }
    using namespace std::string_literals;
    // The s suffix keeps the zero byte in the description; as a plain C string the text would end
    // there.
    SwitchConfig c = read("!Current Configuration:\nhostname \"FOH\xFF\xC3\"\ninterface 1/0/1\ndescription \"a\0b\"\n"s);
    // 0xFF can't occur in UTF-8 and 0xC3 lacks its second byte, so each becomes one replacement
    // character.
    EXPECT_EQ(c.hostname, "FOH\uFFFD\uFFFD");
    EXPECT_EQ(c.port("1/0/1")->description, std::string("a\0b", 3));
}

TEST(SwitchBadInput, HugeLinesStayLinear) {
    std::string words;
    words.reserve(2000000);
    // "set igm " is 8 characters, so this makes a line of 2,000,000. It almost matches "set igmp",
    // which keeps a pattern search trying again at every repeat.
    for (int i = 0; i < 250000; ++i) words += "set igm ";
    SwitchConfig managed, smart, masked;
    const auto spent = cputime::of([&] {
        managed = read("!Current Configuration:\n" + words + "\ninterface 1/0/1\n" + words + "\n");
        smart = read("SYSTEM CONFIG FILE ::= BEGIN\n" + words + "\ninterface g1\n " + words + "\n");
        std::string hex(1000000, 'a');
        masked = read("!Current Configuration:\nx " + hex + "\n");
    });
    // The limit is generous on purpose: a slow machine should pass, while quadratic work on lines
    // this long should not.
    EXPECT_LT(spent, std::chrono::seconds(60));
    EXPECT_EQ(managed.other.size(), 1u);
    EXPECT_EQ(managed.port("1/0/1")->other.size(), 1u);
    EXPECT_EQ(smart.port("g1")->other.size(), 1u);
    // A very long run of hex digits is masked even without a word such as key or password before
    // it.
    EXPECT_EQ(masked.other.at(0), "x \u2022\u2022\u2022\u2022");
}

TEST(SwitchBadInput, AbsurdRangesAndListFloods) {
    SwitchConfig c = read(
        "!Current Configuration:\n"
        "vlan database\nvlan 1-99999999\nvlan -9223372036854775808--9223372036854775807\nexit\n"
        "interface 1/0/1\nvlan participation include 1-99999999\nswitchport trunk allowed vlan 0-4096\nexit\n"
        "interface vlan 99999999999999999999\nexit\n"
        "set igmp 9223372036854775800-9223372036854775807\n");
    // The 8 VLANs come from the set igmp line, 9223372036854775800 to 9223372036854775807. The
    // last is the largest int64_t, so counting one step past it would overflow.
    EXPECT_EQ(c.vlans.size(), 8u);
    EXPECT_TRUE(c.port("1/0/1")->include.empty());
    // The range 0-4096 is refused as a whole, which leaves the list unset instead of partly
    // filled.
    EXPECT_FALSE(c.port("1/0/1")->allowed);
    // The number doesn't fit an int64_t, so the block is filed as a port under its text, not as a
    // VLAN.
    EXPECT_TRUE(c.port("vlan 99999999999999999999"));

    // Each line asks for thousands of new VLANs or list numbers; past the
    // file's allowance the lists stop reading and the lines are kept instead.
    std::string flood = "!Current Configuration:\n";
    // Each line covers the next 4096 IDs without overlap, so the lines ask for 6,144,000 different
    // VLANs.
    for (int i = 0; i < 1500; ++i)
        flood += "set igmp " + std::to_string(i * 4096) + "-" + std::to_string(i * 4096 + 4095) + "\n";
    flood += "interface 1/0/1\n";
    for (int i = 0; i < 1500; ++i) flood += "vlan participation include 1-4096\n";
    SwitchConfig flooded;
    EXPECT_LT(cputime::of([&] { flooded = read(flood); }), std::chrono::seconds(60));
    using SwitchConfigParser::Reader;
    // One VLAN uses up kVLANWeight of the allowance, so the limit for VLANs is the quotient.
    EXPECT_LE(static_cast<int64_t>(flooded.vlans.size()), Reader::kListAllowance / Reader::kVLANWeight);
    EXPECT_FALSE(flooded.igmpLines.empty());
    EXPECT_LE(static_cast<int64_t>(flooded.port("1/0/1")->include.size()), Reader::kListAllowance);
    EXPECT_FALSE(flooded.port("1/0/1")->other.empty());
}

TEST(SwitchBadInput, HostileAVUILines) {
    // A JSON reader that calls itself for each bracket without a depth limit could exhaust the
    // stack here.
    std::string nested(100000, '[');
    SwitchConfig c = read("!AVUI Configuration\n!<vlan>\n!vlan:{\"vlanId\":" + nested +
                          "\n!vlan:{\"vlanId\":1,\"config\":" + nested + "}\n!{\"switchConfig\":" + nested +
                          "\n!vlan:{\"vlanId\":-1e400}\n!vlan:{\"vlanId\":18446744073709551615}\n!</vlan>\n"
                          "!Current Configuration:\n");
    EXPECT_TRUE(c.hasAVUI);
    // VLAN 1 has a usable ID, but its line is broken JSON. The last two numbers are valid JSON yet
    // outside the range of int64_t.
    EXPECT_TRUE(c.vlans.empty());
}
