/*
 * Feeds short XML texts to PresetParser and checks either the Preset that comes back or the
 * sentence of the PresetError. The helpers in the unnamed namespace carry this: read() and
 * readDevice() return parsed values, while errorOf() turns a refusal into a string to compare.
 * Later tests hand over the same bytes in pieces, where the result must not depend on the cuts.
 * The last test swaps the shared SupportReaders and puts the standard set back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "live/SupportError.h"
#include "preset/PresetParser.h"
#include "preset/SupportReaders.h"

using namespace rigmere;

namespace {

const std::string notAPreset =
    "This XML is not a Dante Controller preset \u2014 there is no <preset> root holding <device> entries.";
// Only a prefix: the reader appends the XML parser's own words, hence the space at the end.
const std::string notXML = "This file is not readable XML. ";

Preset read(const std::string& xml) { return PresetParser::parse(xml, "test.xml", std::nullopt); }

std::string deviceXML(const std::string& inner) {
    return "<preset><name>P</name><device>" + inner + "</device></preset>";
}

// EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. The run
// goes on after a wrong count, so at(0) throws on an empty list where [0] would be undefined.
Device readDevice(const std::string& inner) {
    auto preset = read(deviceXML(inner));
    EXPECT_EQ(preset.devices.size(), 1u);
    return preset.devices.at(0);
}

// The error sentence the reader gives, or "" when it reads the bytes.
std::string errorOf(const std::string& bytes) {
    // Only PresetError becomes text; other exceptions go on to the calling test. An empty result
    // means the bytes were read.
    try {
        PresetParser::parse(bytes, "bad.xml", std::nullopt);
        return "";
    } catch (const PresetError& error) {
        return error.what();
    }
}

}  // namespace

TEST(PresetParser, RefusesWhatIsNotAPreset) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;  // the whole sentence, or the notXML prefix followed by the parser's words
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const Case cases[] = {
        {"empty", "", notXML + "Line 1, column 1: no element found."},
        {"blanks only", " \n\t ", notXML + "Line 2, column 3: no element found."},
        {"truncated", "<preset><name>P</name><device><name>A</na", notXML},
        {"bare ampersand", "<preset><name>Rock & Roll</name></preset>", notXML},
        {"two roots", "<preset><name>P</name></preset><preset/>", notXML},
        {"trailing junk", "<preset><name>P</name></preset>junk", notXML},
        {"invalid UTF-8", "<preset><name>\xFF\xFE</name></preset>", notXML},
        {"deep nesting", "<preset>" + deep, notXML},
        {"entity declaration", "<!DOCTYPE preset [<!ENTITY x \"xx\">]><preset><name>&x;</name></preset>", notXML},
        {"external entity", "<!DOCTYPE preset [<!ENTITY x SYSTEM \"/etc/passwd\">]><preset><name>&x;</name></preset>",
         notXML},
        {"attribute default", "<!DOCTYPE preset [<!ATTLIST device x CDATA \"long\">]><preset><device/></preset>",
         notXML},
        {"wrong root", "<Preset><name>P</name><device/></Preset>", notAPreset},
        {"prefixed root", "<d:preset xmlns:d=\"urn:x\"><name>P</name><device/></d:preset>", notAPreset},
        {"no devices and a blank name", "<preset><name>   </name></preset>", notAPreset},
        {"no devices, no name", "<preset/>", notAPreset},
        {"device nested too deep", "<preset><group><device><name>A</name></device></group></preset>", notAPreset},
    };
    for (const auto& c : cases) {
        std::string error = errorOf(c.bytes);
        // An expected value equal to the bare prefix marks a case whose further words are left
        // open; the size check still demands that some follow.
        if (c.expected == notXML)
            EXPECT_TRUE(error.starts_with(notXML) && error.size() > notXML.size()) << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.expected) << c.what;
    }
}

TEST(PresetParser, ParserWordsNameThePlace) {
    // Columns count from 1: the root element takes 31 characters, so the junk starts at 32.
    EXPECT_EQ(errorOf("<preset><name>P</name></preset>junk"),
              notXML + "Line 1, column 32: junk after document element.");
    // The line feed restarts the columns. The name tag takes 1 to 6, A is 7, the blank 8 and the
    // ampersand 9; the error is placed at 10, on the blank that cannot follow an ampersand.
    EXPECT_EQ(errorOf("<preset>\n<name>A & B</name></preset>"),
              notXML + "Line 2, column 10: not well-formed (invalid token).");
    // 600 levels under the root pass the limit of 512. No end tag ever comes, yet it is the depth
    // that gets reported.
    std::string deep = "<preset>";
    for (int i = 0; i < 600; ++i) deep += "<a>";
    EXPECT_NE(errorOf(deep).find("elements are nested more than 512 deep"), std::string::npos);
    // The declaration is refused though no device uses it. This bare root would otherwise earn the
    // notAPreset sentence, so the parser's refusal has to come first.
    EXPECT_NE(errorOf("<!DOCTYPE preset [<!ATTLIST device x CDATA \"long\">]><preset/>").find("attribute defaults"),
              std::string::npos);
    EXPECT_NE(errorOf("<!DOCTYPE preset [<!ENTITY x \"xx\">]><preset/>").find("entity declarations"),
              std::string::npos);
}

TEST(PresetParser, RootFields) {
    // Blanks and line feeds around a text are trimmed. A name without devices is enough for a
    // preset.
    auto named = read("<preset version=\"  \"><name> Show </name><description>Main\n</description>"
                      "<version>1.2</version></preset>");
    EXPECT_EQ(named.name, "Show");
    EXPECT_EQ(named.description, "Main");
    EXPECT_EQ(named.version, "1.2");  // a blank attribute falls back to the element
    EXPECT_TRUE(named.devices.empty());
    EXPECT_FALSE(named.live);

    // One device, even an empty one, is enough too; the missing name then reads as an empty
    // string.
    auto attributeWins = read("<preset version=\"3\"><version>1.2</version><device/></preset>");
    EXPECT_EQ(attributeWins.version, "3");
    EXPECT_EQ(attributeWins.name, "");
    ASSERT_EQ(attributeWins.devices.size(), 1u);

    auto stamped = PresetParser::parse("<preset><name>P</name></preset>", "show.xml", Instant{42});
    EXPECT_EQ(stamped.fileName, "show.xml");
    EXPECT_EQ(stamped.fileModified, Instant{42});
}

TEST(PresetParser, DevicesKeepDocumentOrder) {
    // Devices are not sorted, unlike channels: sorting by name would put Zed last. The comment
    // between two devices is skipped.
    auto preset = read("<preset><device><name>Zed</name></device><!-- c --><device><name>Amp 10</name></device>"
                       "<device><name>Amp 2</name></device></preset>");
    ASSERT_EQ(preset.devices.size(), 3u);
    EXPECT_EQ(preset.devices[0].name, "Zed");
    EXPECT_EQ(preset.devices[1].name, "Amp 10");
    EXPECT_EQ(preset.devices[2].name, "Amp 2");
}

TEST(PresetParser, DeviceFields) {
    // A value may stand as element text or in a value attribute, as in switch_vlan; redundancy has
    // both, and the attribute wins over the text x. Of two instance_id elements the first counts,
    // and unknown elements are passed over.
    auto d = readDevice(
        "<name>Stage &amp; Rack</name><default_name>Y001</default_name><friendly_name>SR</friendly_name>"
        "<instance_id><device_id> 0011 </device_id><process_id>0</process_id></instance_id>"
        "<instance_id><device_id>ignored</device_id></instance_id>"
        "<manufacturer_id>m1</manufacturer_id><manufacturer_name>Acme</manufacturer_name>"
        "<model_id>X8</model_id><model_name>Box</model_name><model_version>4.1</model_version>"
        "<model_version_string>4.1.0</model_version_string><device_type>7</device_type>"
        "<device_type_string>IO</device_type_string>"
        "<switch_vlan value=\" 2 \"/><preferred_master/><redundancy value=\"true\">x</redundancy>"
        "<samplerate>48000</samplerate><encoding>24</encoding><unicast_latency>1000</unicast_latency>"
        "<rtp><interop_mode>aes67</interop_mode><aes67_multicast_address_prefix>239.69</aes67_multicast_address_prefix></rtp>"
        "<clock value=\"no\"><subdomain_name>_DFLT</subdomain_name><v1_enabled>true</v1_enabled>"
        "<v2_enabled>false</v2_enabled><v1_unicast_delay_requests>a</v1_unicast_delay_requests>"
        "<v2_unicast_delay_requests>b</v2_unicast_delay_requests><v2_domain_number>0</v2_domain_number>"
        "<v2_dscp>46</v2_dscp><multicast_ttl>1</multicast_ttl></clock>"
        "<clock_priority><preferred>true</preferred><follower_only>false</follower_only>"
        "<v2_priority1>128</v2_priority1><v2_priority2>129</v2_priority2></clock_priority>"
        "<captureInfo><a/><!-- note -->text<b/></captureInfo><unknown>ignored</unknown>");
    EXPECT_EQ(d.name, "Stage & Rack");
    EXPECT_EQ(d.defaultName, "Y001");
    EXPECT_EQ(d.friendlyName, "SR");
    EXPECT_EQ(d.deviceId, "0011");
    EXPECT_EQ(d.processId, "0");
    EXPECT_EQ(d.manufacturerId, "m1");
    EXPECT_EQ(d.makerAndModel(), "Acme Box");
    EXPECT_EQ(d.modelId, "X8");
    EXPECT_EQ(d.modelVersion, "4.1");
    EXPECT_EQ(d.modelVersionString, "4.1.0");
    EXPECT_EQ(d.deviceType, "7");
    EXPECT_EQ(d.deviceTypeString, "IO");
    EXPECT_EQ(d.switchVLAN, "2");
    EXPECT_EQ(d.preferredMaster, "");  // present without a value
    EXPECT_EQ(d.redundancy, "true");
    EXPECT_EQ(d.clockPullup, std::nullopt);
    EXPECT_EQ(d.externalWordClock, std::nullopt);
    EXPECT_EQ(d.sampleRate, "48000");
    EXPECT_EQ(d.encoding, "24");
    EXPECT_EQ(d.unicastLatency, "1000");
    EXPECT_EQ(d.rtp, (RTPSettings{"aes67", "239.69"}));
    EXPECT_EQ(d.clock, (ClockSettings{"_DFLT", "true", "false", "a", "b", "0", "46", "1"}));
    EXPECT_EQ(d.clockPriority, (ClockPriority{"true", "false", "128", "129"}));
    // Only the names of the child elements are kept, in document order; the comment and the loose
    // text add nothing.
    EXPECT_EQ(d.captured, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(d.isPreferredLeader());
}

TEST(PresetParser, ChannelNumbers) {
    // Ten elements go in and five come out. A danteId must be a whole number after trimming, with
    // an optional sign, so 12a, a lone plus, the empty, the missing and the twenty-digit one, too
    // large for 64 bits, each drop their channel.
    auto d = readDevice(
        "<txchannel danteId=\" 12 \"><label>A</label></txchannel>"
        "<txchannel danteId=\"12a\"/><txchannel danteId=\"+\"/><txchannel danteId=\"\"/><txchannel/>"
        "<txchannel danteId=\"99999999999999999999\"/>"
        "<txchannel danteId=\"-3\" mediaType=\"video\"/><txchannel danteId=\"+7\"/>"
        "<txchannel danteId=\"3\"><label>first 3</label></txchannel><txchannel danteId=\"3\"><label>second 3</label></txchannel>");
    ASSERT_EQ(d.txChannels.size(), 5u);
    // Sorted by value, hence -3, 3, 3, 7, 12, with the two channels numbered 3 in document order.
    // A missing mediaType becomes audio.
    EXPECT_EQ(d.txChannels[0], TxChannel(-3, "video"));
    EXPECT_EQ(d.txChannels[1], TxChannel(3, "audio", "first 3"));
    EXPECT_EQ(d.txChannels[2], TxChannel(3, "audio", "second 3"));
    EXPECT_EQ(d.txChannels[3], TxChannel(7));
    EXPECT_EQ(d.txChannels[4], TxChannel(12, "audio", "A"));
}

TEST(PresetParser, ReceiveChannelsSortAndKeepSubscriptions) {
    auto d = readDevice(
        "<rxchannel danteId=\"2\"><name>In 2</name><subscribed_device>Stage</subscribed_device>"
        "<subscribed_channel> Out 1 </subscribed_channel></rxchannel>"
        "<rxchannel danteId=\"1\"><name>In 1</name></rxchannel><rxchannel danteId=\"x\"/>");
    ASSERT_EQ(d.rxChannels.size(), 2u);
    EXPECT_EQ(d.rxChannels[0], RxChannel(1, "audio", "In 1"));
    EXPECT_EQ(d.rxChannels[1], RxChannel(2, "audio", "In 2", "Stage", "Out 1"));
    // The XML here gives no live status, so the field stays empty even for a subscribed channel.
    EXPECT_EQ(d.rxChannels[1].liveStatus, "");
}

TEST(PresetParser, Interfaces) {
    auto d = readDevice(
        "<interface network=\"1\"><ipv4_address mode=\"static\" address=\"\"><address>10.1.0.2</address>"
        "<netmask>255.255.0.0</netmask></ipv4_address></interface>"
        "<interface network=\"x\"><ipv4_address address=\"10.0.0.2\" gateway=\"10.0.0.1\" dnsserver=\"8.8.8.8\"/></interface>"
        "<interface network=\"1\"/><interface/>");
    // Unlike a channel, an interface without a readable number is kept: x and the missing
    // attribute both read as network 0. Sorting by network gives the second, fourth, first and
    // third element.
    ASSERT_EQ(d.interfaces.size(), 4u);
    EXPECT_EQ(d.interfaces[0], (IPv4Config{0, "", "10.0.0.2", "", "10.0.0.1", "8.8.8.8"}));
    EXPECT_EQ(d.interfaces[1], IPv4Config{});
    EXPECT_EQ(d.interfaces[2], (IPv4Config{1, "static", "10.1.0.2", "255.255.0.0", "", ""}));
    EXPECT_EQ(d.interfaces[3], (IPv4Config{1}));  // equal networks keep document order
}

TEST(PresetParser, Flows) {
    auto d = readDevice(
        "<txflow danteId=\"2\" fpp=\"4\" sessionId=\"s\" transportType=\"2\">"
        "<slot channelId=\"1\"/><slot channelId=\"\"/><slot channelId=\"x\"/><slot/><slot channelId=\"4\"/>"
        "<destinationAddress address=\"239.69.1.2\" port=\"5004\"/><destinationAddress address=\"later\"/></txflow>"
        "<txflow danteId=\"1\" mediaType=\"\"/><txflow danteId=\"one\"/>");
    // The flow numbered "one" is dropped, and 1 sorts ahead of 2. Slots without a readable
    // channelId are left out, so five slots give 1 and 4; of the destination addresses only the
    // first counts.
    ASSERT_EQ(d.txFlows.size(), 2u);
    EXPECT_EQ(d.txFlows[0], TxFlow(1));
    EXPECT_EQ(d.txFlows[1], TxFlow(2, "audio", {1, 4}, "4", "s", "2", "239.69.1.2", "5004"));
    EXPECT_EQ(d.txFlows[1].kind(), "AES67");
}

TEST(PresetParser, ElementTextGathersDescendantsAndCData) {
    auto d = readDevice("<name><![CDATA[A<B]]> <x>C</x>&#x263A;</name>");
    EXPECT_EQ(d.name, "A<B C\u263A");
}

// The parser takes large files in pieces; a text cut by a piece boundary,
// even inside a character or an entity, still reads whole.
TEST(PresetParser, TextAcrossInputPiecesReadsWhole) {
    const std::string name = "Stage \u263A &amp; Rack";
    const std::string head = "<preset><name>P</name><description>";
    const std::string between = "</description><device><name>";
    // The name starts at byte 65536 minus shift, so its 20 bytes slide across the boundary in 21
    // rounds. Shifts 7 and 8 cut inside the three-byte character at bytes 6 to 8, and 11 to 14 cut
    // inside the entity. Shifts 0 and 20 put the boundary just before and just after the text.
    for (size_t shift = 0; shift <= name.size(); ++shift) {
        // The boundary falls `shift` bytes into the name element's text.
        std::string pad(65536 - head.size() - between.size() - shift, 'x');
        auto preset = read(head + pad + between + name + "</name></device></preset>");
        ASSERT_EQ(preset.devices.size(), 1u);
        EXPECT_EQ(preset.devices[0].name, "Stage \u263A & Rack") << shift;
        EXPECT_EQ(preset.description, pad);
    }
}

// Bytes pulled a few at a time read to the same preset, or fail with the
// same sentence (line and column included), as the same bytes whole.
TEST(PresetParser, PulledBytesReadAsTheWholeDoes) {
    // Longer than 65536 bytes, so an error after the pad lies in a later input piece, and its
    // column must still count from the start of the line.
    const std::string pad(70000, 'x');
    std::string nested = "<preset>";
    for (int i = 0; i < 600; ++i) nested += "<a>";
    const std::string cases[] = {
        deviceXML("<name>Amp \u263A &amp; 1</name><rxchannel danteId=\"2\"><name>In</name></rxchannel>"),
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<preset><description>" + pad + "</description><name>P</name></preset>",
        "<preset><description>" + pad + "</description><name>P</name></devic></preset>",
        "<preset><description>" + pad + "</description><name>P</name>",
        "<!DOCTYPE p [<!ENTITY a \"aaaa\">]><preset><name>&a;</name></preset>",
        nested,
        // Cut after the "z", the parser alone would call this junk after the
        // root rather than a bad token.
        "\n<destinationAddress address=\"239.1.1.1\" port=\"5004\"/>z\xF5\x91\x8D\x9E" "e\x7F",
        "<notpreset/>",
        "",
    };
    for (const std::string& bytes : cases) {
        // Steps of one byte cut every multi-byte character and entity; 65539 is three bytes more
        // than the 65536 of the test above.
        for (size_t step : {size_t{1}, size_t{7}, size_t{65539}}) {
            SCOPED_TRACE(bytes.substr(0, 40) + " / " + std::to_string(step));
            size_t served = 0;
            auto pull = [&](char* into, size_t capacity) {
                // Serves the smallest of step, room and what is left, so it never writes past
                // capacity. Once all is served it returns 0, which ends the input; the empty case
                // does so at the first call.
                size_t n = std::min({step, capacity, bytes.size() - served});
                std::copy_n(bytes.data() + served, n, into);
                served += n;
                return n;
            };
            std::string whole = errorOf(bytes);
            try {
                Preset pulled = PresetParser::parseXml(pull, "bad.xml", Instant{5});
                // Reached only when the pulled read succeeded, so a sentence in whole means the
                // two ways disagree. ASSERT stops before the parse() below, which would throw the
                // very sentence the catch expects.
                ASSERT_EQ(whole, "");
                Preset expected = PresetParser::parse(bytes, "bad.xml", Instant{5});
                EXPECT_EQ(pulled.name, expected.name);
                EXPECT_EQ(pulled.description, expected.description);
                EXPECT_EQ(pulled.devices, expected.devices);
                EXPECT_EQ(pulled.fileModified, expected.fileModified);
            } catch (const PresetError& error) {
                EXPECT_EQ(error.what(), whole);
            }
        }
    }
}

TEST(PresetParser, OnlyBytesOpeningATagStartAsXml) {
    EXPECT_TRUE(PresetParser::startsAsXml("<preset>"));
    // A byte-order mark and blanks are looked past, and the first byte after them must open a tag.
    // Blanks alone leave no such byte, so the answer is false.
    EXPECT_TRUE(PresetParser::startsAsXml("\xEF\xBB\xBF \r\n\t<?xml"));
    EXPECT_FALSE(PresetParser::startsAsXml(" \n{\"devices\": []}"));
    EXPECT_FALSE(PresetParser::startsAsXml("PK\x03\x04"));
    EXPECT_FALSE(PresetParser::startsAsXml("   "));
    EXPECT_FALSE(PresetParser::startsAsXml(""));
}

TEST(PresetParser, SupportReadersTakeZipsAndDeviceLists) {
    // The count of 5 leaves out the literal's closing NUL. In the next check a byte-order mark is
    // not looked past, unlike in startsAsXml.
    EXPECT_TRUE(SupportReaders::looksLikeDeviceList(std::as_bytes(std::span(" \r\n\t[", 5))));
    EXPECT_FALSE(SupportReaders::looksLikeDeviceList(std::as_bytes(std::span("\xEF\xBB\xBF{", 4))));
    EXPECT_FALSE(SupportReaders::looksLikeDeviceList({}));

    // Without readers, such bytes are read as XML and refused as such.
    SupportReaders::install({});
    EXPECT_TRUE(errorOf("PK\x03\x04\x05junk").starts_with(notXML));
    EXPECT_TRUE(errorOf("  {\"devices\":[]}").starts_with(notXML));

    // The zip stub throws, so a SupportError below proves that parse() chose it. The list stub
    // hands back the name and date it was given, and its live part makes isSnapshot() true.
    SupportReaders::install({
        .parseZip = [](auto, const std::string& name, auto) -> Preset { throw SupportError::noDevices(); },
        .parseDevices = [](auto, const std::string& name, auto modified) {
            Preset preset;
            preset.fileName = name;
            preset.fileModified = modified;
            preset.live = LiveSnapshot{};
            return preset;
        },
    });
    EXPECT_THROW(PresetParser::parse("PK\x03\x04\x05", "x.zip", std::nullopt), SupportError);
    EXPECT_TRUE(errorOf("PK\x03\x04").starts_with(notXML));  // too short to be an archive
    auto listed = PresetParser::parse("\n[]", "devices.json", Instant{7});
    EXPECT_TRUE(listed.isSnapshot());
    EXPECT_EQ(listed.fileName, "devices.json");
    EXPECT_EQ(listed.fileModified, Instant{7});
    EXPECT_EQ(read("<preset><name>P</name></preset>").name, "P");
    // The readers are shared state, so this has to stay last: later tests in the same process
    // parse with whatever is installed.
    SupportReaders::install(SupportReaders::standard());
}
