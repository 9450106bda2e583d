/*
 * Feeds short configuration texts to SwitchConfigParser and checks what it accepts and what it
 * reads from them. Data must first be claimed by its opening bytes, or parse throws a
 * SwitchConfigError; then the comment header, the AVUI block and the commands fill one
 * SwitchConfig, whose VLANs and ports end up sorted. The quoting and line-splitting helpers are
 * also tested on their own, because their edge cases decide which values a header or command
 * yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"
#include "switches/SwitchConfigReader.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;

namespace {

// Throws when the text is not claimed, so each text passed here needs a recognised opening, except
// in the test that expects the error.
SwitchConfig read(const std::string& text) { return SwitchConfigParser::parse(text, "sw.cfg", std::nullopt); }

std::vector<std::string> portIDs(const SwitchConfig& c) {
    std::vector<std::string> ids;
    for (const auto& p : c.ports) ids.push_back(p.id);
    return ids;
}

}  // namespace

TEST(SwitchConfigRecognition, ClaimsByFirstBytes) {
    // The marker does start a line here, but the 1100 filler characters push it beyond the opening
    // stretch that claims searches.
    std::string farPreamble = "0x4e47 preamble\n" + std::string(1100, 'x') + "\n!Current Configuration:\n";
    // A byte order mark, blank lines, spaces and tabs before a marker are skipped, but case must
    // match and an ordinary command in front spoils the claim. The binary case passes its length
    // explicitly because its first byte is NUL, which would otherwise end the string at once and
    // repeat the empty case.
    struct Case {
        std::string data;
        bool claimed;
    } cases[] = {
        {"!Current Configuration:\n", true},
        {"\xEF\xBB\xBF\n\n   \t!Current Configuration:\n", true},
        {"\r\n\u2028!AVUI Configuration\n", true},
        {"SYSTEM CONFIG FILE ::= BEGIN\n", true},
        {"0x4e47 header\n!Current Configuration:\n", true},
        {"0x4e47 header\n  !Current Configuration:\n", false},  // must start a line
        {farPreamble, false},
        {"!current configuration\n", false},
        {"!CURRENT CONFIGURATION\n", false},
        {"system config file ::= begin\n", false},
        {"", false},
        {std::string("\0\x01\x02PK\x03\x04", 8), false},
        {"hostname x\n!Current Configuration\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SwitchConfigParser::claims(c.data), c.claimed) << c.data;
}

TEST(SwitchConfigRecognition, UnclaimedDataThrowsTheSentence) {
    try {
        read("hostname x\n");
        // Without this line, a parse that returned normally would let the test pass.
        FAIL() << "no error";
    } catch (const SwitchConfigError& e) {
        EXPECT_EQ(e.kind(), SwitchConfigError::Kind::notAConfig);
        EXPECT_EQ(std::string(e.what()),
                  "This is not a NETGEAR switch configuration: it does not begin with \"!Current Configuration\" or "
                  "\"!AVUI Configuration\".");
    }
}

TEST(SwitchConfigRecognition, PreambleIsNeitherHeaderNorCommands) {
    // Both the description and the first hostname stand before the marker, so neither may reach
    // model, hostname or the leftover lines in other.
    SwitchConfig c = read("0x4e47 0001\n!System Description \"GS000\"\nhostname \"pre\"\n!Current Configuration:\nhostname \"real\"\n");
    EXPECT_EQ(c.hostname, "real");
    EXPECT_TRUE(c.model.empty());
    EXPECT_TRUE(c.other.empty());
    EXPECT_FALSE(c.hasAVUI);
}

TEST(SwitchConfigRecognition, AVUIWithoutRunningConfigurationIsReadAsCommands) {
    // With no "!Current Configuration" after it, the AVUI block is just a run of comment lines:
    // VLAN 10 is not created and hasAVUI stays false.
    SwitchConfig c = read("!AVUI Configuration\n!<vlan>\n!vlan:{\"vlanId\":10}\n!</vlan>\nhostname \"h\"\n");
    EXPECT_FALSE(c.hasAVUI);
    EXPECT_EQ(c.hostname, "h");
    EXPECT_TRUE(c.vlans.empty());
}

TEST(SwitchConfigRecognition, CommentHeader) {
    SwitchConfig c = read(
        "!Current Configuration:\n"
        "!\n"
        "!System Description \"NETGEAR M4250-10G2F-PoE+ 8x1G PoE+, 13.0.4.26, B1.0.0.7\"\n"
        "!System Software Version \"13.0.4.26 build 7\"\n"
        "!System Up Time          \"3 days 4 hrs 5 mins\"\n"
        "!Additional Packages     QOS,Multicast,IPv6\n"
        "!Current System Time: Mar 3 10:00:00 2025\n"
        "!\n");
    // The description is split at its commas: the first part gives the model, with the maker's
    // name dropped, and the words after it; the third part gives the boot code.
    EXPECT_EQ(c.model, "M4250-10G2F-PoE+");
    EXPECT_EQ(c.modelWords, "8x1G PoE+");
    EXPECT_EQ(c.firmware, "13.0.4.26 build 7");
    EXPECT_EQ(c.bootcode, "B1.0.0.7");
    EXPECT_EQ(c.upTime, "3 days 4 hrs 5 mins");
    EXPECT_EQ(c.packages, "QOS,Multicast,IPv6");
    EXPECT_EQ(c.systemTime, "Mar 3 10:00:00 2025");

    // Without a maker's name the first word is the model. The double space in the rest shrinks to
    // one, and with no commas there is no firmware to take.
    SwitchConfig plain = read("!Current Configuration:\n!System Description \"GSM7252 Managed  Switch\"\n");
    EXPECT_EQ(plain.model, "GSM7252");
    EXPECT_EQ(plain.modelWords, "Managed Switch");
    EXPECT_TRUE(plain.firmware.empty());

    // Only the first twelve non-empty lines carry the packages line.
    std::string late = "!Current Configuration:\n";
    // The opening line and these eleven make twelve, so the packages line is the thirteenth. The
    // blank lines between them do not count.
    for (int i = 0; i < 11; ++i) late += "!\n\n";
    late += "!Additional Packages QOS\n";
    EXPECT_TRUE(read(late).packages.empty());
    // An unclosed quote gives no value.
    EXPECT_TRUE(read("!Current Configuration:\n!System Up Time \"3 days\n\"x\"\n").upTime.empty());
}

TEST(SwitchConfigRecognition, FinalOrderOfVLANsAndPorts) {
    // VLAN 30 exists only in the AVUI block, while 10 and 20 come from the commands in reverse
    // order, so the result shows both sources merged and then sorted.
    SwitchConfig c = read(
        "!AVUI Configuration\n!<vlan>\n!vlan:{\"vlanId\":30,\"profileName\":\"Dante\"}\n!</vlan>\n"
        "!Current Configuration:\n"
        "vlan database\nvlan 20,10\nexit\n"
        "interface lag 10\nexit\ninterface lag 2\nexit\ninterface lag 1\nexit\n"
        "interface 1/0/10\nexit\ninterface 1/0/2\nexit\ninterface 2/0/1\nexit\n");
    EXPECT_TRUE(c.hasAVUI);
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20, 30}));
    // ASSERT guards the profile, which the next check dereferences.
    ASSERT_TRUE(c.vlan(30)->profile);
    EXPECT_EQ(c.vlan(30)->profile->name, "Dante");
    // The profile's name must not leak into the VLAN's own name.
    EXPECT_TRUE(c.vlan(30)->name.empty());
    // Ids are ordered number by number, which puts 1/0/2 before 1/0/10 where text order would swap
    // them, and LAGs follow the physical ports.
    EXPECT_EQ(portIDs(c), (std::vector<std::string>{"1/0/2", "1/0/10", "2/0/1", "lag 1", "lag 2", "lag 10"}));
}

TEST(SwitchConfigRecognition, QuotingHelpers) {
    using SwitchConfigParser::quoted;
    using SwitchConfigParser::quotedOrRest;
    EXPECT_EQ(quotedOrRest("description \"Stage left\"", "description"), "Stage left");
    EXPECT_EQ(quotedOrRest("description 'Stage left'", "description"), "Stage left");
    // Quotes are removed only as a matching pair; otherwise they stay part of the value.
    EXPECT_EQ(quotedOrRest("description \"Stage left'", "description"), "\"Stage left'");
    // A lone quote cannot serve as both the opening and the closing one.
    EXPECT_EQ(quotedOrRest("description \"", "description"), "\"");
    EXPECT_EQ(quotedOrRest("description  \t", "description"), "");
    EXPECT_EQ(quotedOrRest("description \"\"", "description"), "");
    EXPECT_EQ(quoted("name \"only one"), "");
    // The first pair counts even when it is empty, so the search does not go on to "b". An empty
    // result therefore cannot tell an empty value from a missing one.
    EXPECT_EQ(quoted("name \"\" \"b\""), "");
    EXPECT_EQ(quoted("a \"b c\" \"d\""), "b c");
}

TEST(SwitchConfigRecognition, LineSplittingDiffersOnCarriageReturnLineFeed) {
    using SwitchConfigParser::CrLf;
    using SwitchConfigParser::splitLines;
    using Lines = std::vector<std::string_view>;
    // The two modes matter wherever lines are counted or blank lines carry meaning: twoBreaks
    // yields an extra empty line between a and b.
    EXPECT_EQ(splitLines("a\r\nb", CrLf::oneBreak), (Lines{"a", "b"}));
    EXPECT_EQ(splitLines("a\r\nb", CrLf::twoBreaks), (Lines{"a", "", "b"}));
    EXPECT_EQ(splitLines("a\vb\fc\u0085d\u2028e\u2029f\rg", CrLf::oneBreak),
              (Lines{"a", "b", "c", "d", "e", "f", "g"}));
    // A final break leaves an empty last piece, so callers get one more piece than there are
    // breaks.
    EXPECT_EQ(splitLines("a\n", CrLf::oneBreak), (Lines{"a", ""}));
}
