/*
 * Feeds damaged, oversized and contradictory files to the Portolan readers and checks that they
 * refuse them with a clear sentence or read what is usable. Most tests go through read(), which
 * takes the bytes and a file name whose extension helps to choose the reader. errorOf() turns a
 * refusal into its text for comparison. Other tests bound the memory used, through peakBytes(),
 * and the last two exercise the HTML helpers directly. The tests keep no state between them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../fixtures/PeakMemory.h"

#include "network/NetworkError.h"
#include "network/NetworkModel.h"
#include "network/PortolanReaders.h"

namespace rigmere {
namespace {

std::shared_ptr<const NetworkSource> read(const std::string& bytes, const std::string& name) {
    return NetworkSource::read(bytes, name);
}

// Only a UserError becomes text. Any other exception passes through and fails the calling test, so
// a refusal of the wrong kind is noticed. The closing text stands for a file that was read without
// error.
std::string errorOf(const std::string& bytes, const std::string& name) {
    try {
        read(bytes, name);
    } catch (const UserError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(PortolanBadInput, RefusalSentences) {
    const std::string notPortolan = " is not a Portolan system file or report.";
    // Valid JSON of the wrong shape: a list at the top, devices as a list, a device that is a
    // number, and no devices at all. An empty devices object is accepted, as a later test shows.
    EXPECT_EQ(errorOf("[1, 2]", "a.json"), "a.json" + notPortolan);
    EXPECT_EQ(errorOf("{\"devices\": []}", "a.json"), "a.json" + notPortolan);
    EXPECT_EQ(errorOf("{\"devices\": {\"x\": 1}}", "b.json"), "b.json" + notPortolan);
    EXPECT_EQ(errorOf("{}", "c.json"), "c.json" + notPortolan);
    EXPECT_EQ(errorOf("<html><title>x</title><table></table></html>", "page.html"),
              "This is not a Portolan report \u2014 no sections found.");
    // The first 64 bytes decide an unknown extension: HTML here, so it needs sections.
    EXPECT_EQ(errorOf("   <h1>hello</h1>", "rig.txt"), "This is not a Portolan report \u2014 no sections found.");
    // Named .json, the same bytes are JSON that does not parse.
    EXPECT_NE(errorOf("   <h1>hello</h1>", "rig.json").find("isn\u2019t valid JSON"), std::string::npos);
}

TEST(PortolanBadInput, BrokenJsonNeverCrashes) {
    const std::string full = R"({"createdAt": "2026-05-01T18:30:00Z", "devices": {"aa:bb:cc:dd:ee:01": {"lastHostname": "x"}}})";
    // Tries each shorter prefix of a valid file, starting with no bytes at all. A cut may be
    // refused, but only with a NetworkError, since another exception would escape this catch and
    // fail the test.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        try {
            read(full.substr(0, cut), "t.json");
        } catch (const NetworkError&) {
        }
    }
    // Depth is limited in both JSON forms, a plain system file here and a report below, where 600
    // levels are already too many. The message must name the nesting, not just call the file
    // invalid.
    std::string deep(100000, '[');
    EXPECT_NE(errorOf(deep, "deep.json").find("nested too deeply"), std::string::npos);
    std::string deepReport = "{\"schema\": \"portolan.system-report\", \"x\": " + std::string(600, '{');
    EXPECT_NE(errorOf(deepReport, "deep.json").find("nested too deeply"), std::string::npos);
    // Nesting inside strings does not count.
    EXPECT_NO_THROW(read("{\"devices\": {}, \"note\": \"" + std::string(1000, '[') + "\"}", "s.json"));
}

TEST(PortolanBadInput, WrongTypesReadAsEmpty) {
    // A value of the wrong type counts as absent and does not spoil the rest of the device. A list
    // is taken whole or not at all: the 2 beside a valid channel object empties danteChannels.
    auto system = read(R"({"createdAt": 5, "switchPortBest": [1],
        "devices": {"AA:BB:CC:DD:EE:01": {"lastHostname": 7, "dante": "x", "danteChannels": [{"number": 1}, 2],
                                          "switchName": ["x"], "group": "switches"}}})",
                       "w.json");
    EXPECT_FALSE(system->createdAt);
    ASSERT_EQ(system->byMAC.size(), 1u);
    const NetworkInfo& d = system->byMAC.at("aa:bb:cc:dd:ee:01");
    EXPECT_EQ(d.hostname, "");
    EXPECT_EQ(d.danteName, "");
    EXPECT_TRUE(d.liveTx.empty());
    EXPECT_TRUE(d.ports.empty());
    EXPECT_TRUE(system->switches.empty());

    auto report = read(R"({"schema": "portolan.system-report", "system": 12, "switches": [{"sysName": "A"}, "x"],
        "devices": {"mac": "aa"}, "dante": [{"deviceId": 18446744073709551615, "name": null,
        "sampleRate": 1e300, "encoding": -1e300, "latency": "99999999999999999999 ms"}]})",
                       "r.json");
    // The report's system is a number, so the name falls back to the file name without its
    // extension.
    EXPECT_EQ(report->systemName, "r");
    EXPECT_TRUE(report->switches.empty()) << "one string among the switch objects empties the list";
    EXPECT_TRUE(report->byMAC.empty());
    ASSERT_EQ(report->byDeviceId.size(), 1u);
    const NetworkInfo& live = report->byDeviceId.begin()->second;
    // The id is 2^64 - 1, above the signed 64-bit range, so it becomes the largest signed value
    // and is then used as text. The rate, encoding and latency below are clamped in the same way,
    // at either end.
    EXPECT_EQ(report->byDeviceId.begin()->first, "9223372036854775807") << "numbers beyond 64 bits saturate";
    EXPECT_EQ(live.liveSampleRate, INT64_MAX);
    EXPECT_EQ(live.liveBits, INT64_MIN);
    EXPECT_EQ(live.liveLatencyUs, INT64_MAX);
}

TEST(PortolanBadInput, BrokenHtmlIsPassedOver) {
    // Unclosed tags, rows before headers, cells without rows, stray markup.
    const std::string page =
        "<title>Broken <b>x</b> \u2014 y</title><h2>DEVICES</h2><table><tr><td>a</td></tr>"
        "<tr><th>Name<th>MAC</th></tr><tr><td>dev<td>AA:BB</td></tr><tr><td>open"
        "</table><h2>SWITCH \u00B7 S</h2><span class=\"up\" title=\"7 \u2014 1G\"><table><tr><th>Port</th></tr>"
        "<h2>unclosed heading";
    auto source = read(page, "broken.html");
    // The name comes from the file here, not from the page's title.
    EXPECT_EQ(source->systemName, "broken");
    // The heading "SWITCH · S" alone is enough to create the switch, although its table has a
    // header and no rows.
    ASSERT_EQ(source->switches.size(), 1u);
    EXPECT_EQ(source->switches[0].name, "S");
    // "<td>dev<td>AA:BB</td>" is one cell holding both, so the row has no MAC.
    EXPECT_TRUE(source->byMAC.empty());

    for (size_t cut = 0; cut < page.size(); ++cut) {
        try {
            read(page.substr(0, cut), "cut.html");
        } catch (const NetworkError& e) {
            // A page cut short either still has a section and is read, or has none and gives this
            // one kind of error.
            EXPECT_EQ(e.kind(), NetworkError::Kind::noSections);
        }
    }
    // Many unclosed openers cost linear time.
    std::string hostile;
    // No time limit is asserted. A scanner that searched to the end of the page again for each
    // opener would show up as a very slow test. The valid heading in front supplies the one
    // section needed to avoid a refusal.
    for (int i = 0; i < 20000; ++i) hostile += "<h2><table><tr><td><th<";
    EXPECT_NO_THROW(read("<h2>x</h2>" + hostile, "hostile.html"));
}

TEST(PortolanBadInput, HugeArraysStayLinear) {
    std::string channels;
    // Numbers run 0 to 6 over and over, so the input is unsorted and full of duplicates. All 50000
    // entries must be kept and end up ordered by number.
    for (int i = 0; i < 50000; ++i) channels += std::string(i ? "," : "") + "{\"number\": " + std::to_string(i % 7) + "}";
    auto source = read("{\"devices\": {\"aa:bb:cc:dd:ee:01\": {\"danteChannels\": [" + channels + "]}}}", "big.json");
    const auto& live = source->byMAC.at("aa:bb:cc:dd:ee:01").liveTx;
    ASSERT_EQ(live.size(), 50000u);
    EXPECT_TRUE(std::is_sorted(live.begin(), live.end(),
                               [](const LiveChannel& a, const LiveChannel& b) { return a.number < b.number; }));
}

TEST(PortolanBadInput, FilesBeyondTheCapAreRefusedUnread) {
    const std::string tooLarge = "big.json is too large for a Portolan system file or report (more than 64 MiB).";
    // One byte over the cap. The content is only blanks, so getting this message and not one about
    // invalid JSON shows that the size is checked before parsing.
    std::string bytes(static_cast<size_t>(NetworkSource::maxFileBytes) + 1, ' ');
    EXPECT_EQ(errorOf(bytes, "big.json"), tooLarge);

    // Opened from disk, the size decides before a byte is read.
    auto folder = std::filesystem::temp_directory_path() / ("rigmere-portolan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = folder / "big.json";
    std::ofstream(path) << "{}";
    // Stretches the two-byte file just past the cap without writing the content. The stream above
    // was a temporary and is closed by now, so its bytes are already on disk.
    std::filesystem::resize_file(path, static_cast<uintmax_t>(NetworkSource::maxFileBytes) + 1);
    auto peak = memorytest::peakBytes([&] {
        try {
            NetworkSource::open(path.string());
            ADD_FAILURE() << "opened";
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.what(), tooLarge);
        }
    });
    // Cleans up before the assertions, since a failing ASSERT_TRUE returns at once and would leave
    // the large file behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(peak);
    // Loading the file would take more than 64 MiB, so staying under 1 MiB shows that it was not
    // read into memory.
    EXPECT_LT(*peak, memorytest::MiB);
}

// The system file is read in one pass without a tree, so a key written twice
// must still mean what it means in a parsed object: the last value counts.
TEST(PortolanBadInput, RepeatedKeysKeepTheirLastValue) {
    auto source = read(R"({"devices": {"AA:BB:CC:DD:EE:01": {"lastHostname": "first"},
        "AA:BB:CC:DD:EE:01": {"lastHostname": "second", "lastHostname": 3, "dante": {"name": "x"}, "dante": {"version": "2"},
                              "danteChannels": [{"number": 1, "label": "a", "number": 2}],
                              "danteChannels": [{"number": 5, "label": "b", "label": 6}, {"number": 4}]},
        "AA:BB:CC:DD:EE:02": 7, "AA:BB:CC:DD:EE:02": {"customName": "kept"}},
        "createdAt": "2026-05-01T18:30:00Z", "createdAt": "later", "switchPortBest": {"10.0.0.2/7/aa:bb:cc:dd:ee:02": 100,
        "10.0.0.2/7/aa:bb:cc:dd:ee:02": "fast"}})",
                       "twice.json");
    EXPECT_FALSE(source->createdAt);
    ASSERT_EQ(source->byMAC.size(), 2u);
    const NetworkInfo& one = source->byMAC.at("aa:bb:cc:dd:ee:01");
    // The second entry for this device replaces the first one whole, so "first" is gone. Inside it
    // the last lastHostname is the number 3, which reads as empty and does not bring "second"
    // back.
    EXPECT_EQ(one.hostname, "");
    // The later dante object replaces the earlier one and is not merged with it: the name is lost
    // and only the version remains.
    EXPECT_EQ(one.danteName, "");
    EXPECT_EQ(one.danteVersion, "2");
    // Only the second channel list counts, sorted by number. Channel 5 loses its label because the
    // last value given for it is a number.
    EXPECT_EQ(one.liveTx, (std::vector<LiveChannel>{{4, ""}, {5, ""}}));
    const NetworkInfo& two = source->byMAC.at("aa:bb:cc:dd:ee:02");
    EXPECT_EQ(two.customName, "kept");
    ASSERT_EQ(two.ports.size(), 1u);
    // The key names switch, port and device, and that alone places the device. The last speed,
    // "fast", is not a number, so the speed is 0 and not the earlier 100.
    EXPECT_EQ(two.ports[0].speedMb, 0);
    // A second "devices" replaces the first; a schema after them still makes a system report.
    EXPECT_EQ(read(R"({"devices": {"AA:BB:CC:DD:EE:01": {}}, "devices": {}})", "d.json")->byMAC.size(), 0u);
    EXPECT_EQ(read(R"({"devices": [], "schema": "portolan.system-report.2"})", "r.json")->schema,
              "portolan.system-report.2");
}

// Memory follows the texts kept, not a parsed tree of the whole file: each
// further byte of a file of channel labels costs a few bytes, where a tree of
// it cost twelve. The bound is on the growth from a file to one four times
// its size: what every read costs whatever the file (the reader's code paged
// in, the allocator's own start, the resident size's rounding) cancels out,
// so the figure hardly moves with the build, the allocator or the load.
TEST(PortolanBadInput, MemoryFollowsTheFile) {
    const auto labels = [](int devices) {
        std::string file = "{\"devices\": {";
        for (int d = 0; d < devices; ++d) {
            char mac[32];
            // Splitting the counter over two bytes keeps the addresses distinct: device 999 ends
            // in 03:E7. A repeated address would replace an earlier device and break the count
            // checked below.
            std::snprintf(mac, sizeof mac, "00:1D:C1:00:%02X:%02X", d / 256, d % 256);
            file += std::string(d ? "," : "") + "\"" + mac + "\": {\"lastHostname\": \"host-" + std::to_string(d) +
                    "\", \"dante\": {\"name\": \"D" + std::to_string(d) + "\"}, \"danteChannels\": [";
            for (int c = 0; c < 64; ++c)
                file += std::string(c ? "," : "") + "{\"number\": " + std::to_string(c + 1) + ", \"label\": \"Ch " +
                        std::to_string(c + 1) + "\"}";
            file += "]}";
        }
        return file + "}}";
    };
    const std::string small = labels(250), large = labels(1000);
    const auto peakOf = [](const std::string& file, size_t devices) {
        // The source lives until the count has been compared, so the measured peak includes the
        // finished result and not just the reading.
        return memorytest::peakBytes([&] { EXPECT_EQ(read(file, "labels.json")->byMAC.size(), devices); });
    };
    const auto smallPeak = peakOf(small, 250);
    const auto largePeak = peakOf(large, 1000);
    ASSERT_TRUE(smallPeak);
    ASSERT_TRUE(largePeak);
    const int64_t added = static_cast<int64_t>(large.size() - small.size());
    // If the larger file has X more bytes, the peak must rise by more than X and less than 6X. The
    // lower bound catches devices that were dropped, and the upper one a return to a tree at
    // twelve bytes for each byte of the file.
    EXPECT_GT(*largePeak - *smallPeak, added) << "the devices read are not all kept";
    EXPECT_LT(*largePeak - *smallPeak, 6 * added);
}

TEST(HtmlScanner, TablesAndTags) {
    // Entities are decoded in turn with &amp; first, so "&amp;lt;" ends as "<". An empty "<>" is
    // no tag and stays, and only the outer blanks are trimmed.
    EXPECT_EQ(Portolan::stripTags("  <b>a</b> &amp;lt; &nbsp;b<> \n"), "a <  b<>");
    EXPECT_EQ(Portolan::stripTags("&quot;x&#39;&gt;"), "\"x'>");
    // Covers rows that do not line up with a header. "early" comes before any header and is
    // dropped, as is "surplus", which has no column. Of two columns called Name the later value
    // wins.
    auto tables = Portolan::tables(
        "<table><tr><td>early</td></tr><tr><th>Switch Port</th><th>Name</th><th>Name</th></tr>"
        "<tr><td a=1>1</td><td>first</td><td>later</td><td>surplus</td></tr>"
        "<tr><th>switch  port</th></tr><tr><td>2</td></tr></table><table></table>");
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables[0].size(), 2u);
    EXPECT_EQ(tables[0][0].value("SWITCH PORT"), "1");
    EXPECT_EQ(tables[0][0].value("NAME"), "later");
    // A second header row replaces the first for the rows after it. Names are upper-cased but
    // inner blanks are kept, so "SWITCH  PORT" with two blanks is a different column.
    EXPECT_FALSE(tables[0][1].has("SWITCH PORT"));
    EXPECT_EQ(tables[0][1].value("SWITCH  PORT"), "2");
    // An empty table still takes its place in the result, so later tables keep their positions.
    EXPECT_TRUE(tables[1].empty());
}

TEST(HtmlScanner, LiveValues) {
    Portolan::Row row;
    row.set("RATE", "48 kHz");
    row.set("LATENCY", "1 ms");
    row.set("BITS", "24 bit");
    row.set("CHANNELS", "64/64");
    auto v = Portolan::parseLive(row);
    EXPECT_EQ(v.rate, 48000);
    EXPECT_EQ(v.latencyUs, 1000);
    EXPECT_EQ(v.bits, 24);
    EXPECT_EQ(v.channels, 6464);
    row.set("RATE", "96000");
    row.set("LATENCY", "500 \u00B5s");
    v = Portolan::parseLive(row);
    // A plain number is taken as hertz, where "48 kHz" was multiplied by 1000. In the same way 500
    // µs stays 500, while 1 ms became 1000.
    EXPECT_EQ(v.rate, 96000);
    EXPECT_EQ(v.latencyUs, 500);
}

}  // namespace
}  // namespace rigmere
