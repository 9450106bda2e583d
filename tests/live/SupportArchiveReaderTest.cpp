/*
 * These tests run whole support-data archives, built in memory, through the reader and check the
 * resulting preset, its live snapshot and its error sentences. An archive goes in as bytes
 * together with a file name and a modification time; the device list is required, while logs,
 * configuration and host texts add to the snapshot where they are present. Events from all logs
 * are merged into one timeline and numbered anew, and the capture time is taken from the file
 * name, then the latest event, then the modification time. The later tests feed damaged, oversized
 * and duplicate entries and expect either an exact sentence or a bounded use of memory. Times
 * written as text are read in the local zone, so the expected values rely on the zone the tests
 * run in.
 */
#include <gtest/gtest.h>

#include "../fixtures/PeakMemory.h"
#include "../fixtures/live/SupportExportGenerator.h"
#include "../fixtures/zip/ZipBombs.h"
#include "../fixtures/zip/ZipBuilder.h"
#include "live/JsonInput.h"
#include "live/SupportParser.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "util/ZipError.h"

using namespace rigmere;
using rigmere::ziptest::Entry;
using rigmere::ziptest::ZipBuilder;

namespace {

// The smallest list used here that opens as a device list, for tests that are about the other
// entries.
constexpr std::string_view oneDevice = R"([{"name":"Rack","media":{}}])";
const std::string noDevices = "This zip holds no devices.json \u2014 it is not a Dante Controller support-data export.";

// The default modification time of 7 microseconds after the epoch is easy to tell from the times
// in names and logs, so a wrong fallback shows at once.
Preset read(const std::string& zip, const std::string& fileName = "export.zip",
            std::optional<Instant> modified = Instant{7}) {
    // The span only borrows the archive's bytes; the caller's string outlives the call.
    return SupportParser::parseZip(std::as_bytes(std::span(zip.data(), zip.size())), fileName, modified);
}

// Catches any standard exception, since the reader reports its failures through more than one
// type. The fixed text for success makes a missing error show up as a plain mismatch.
std::string errorOf(const std::string& zip) {
    try {
        read(zip);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The parse result is dereferenced unchecked, so the text must be a valid time in exactly this
// format.
Instant local(std::string_view text) { return *time::parse(text, "yyyy-MM-dd HH:mm:ss"); }

}  // namespace

TEST(SupportArchiveReader, TheGeneratedExportOpensThroughThePresetReader) {
    supportfixture::ExportOptions options;
    std::string zip = supportfixture::supportZip(options);
    // The modification time of 1 must lose against the stamp in the file name; the checks of the
    // capture time below depend on that.
    Preset preset = PresetParser::parse(std::string_view(zip), supportfixture::fileName(options), Instant{1});
    // Must be an assertion that ends the test, as the next line dereferences the snapshot.
    ASSERT_TRUE(preset.live);
    const LiveSnapshot& live = *preset.live;

    EXPECT_EQ(preset.name, "Dante Controller snapshot \u00B7 foh-macbook");
    EXPECT_EQ(preset.devices.size(), 12u);
    EXPECT_EQ(live.devices.size(), 12u);
    EXPECT_EQ(live.host, "foh-macbook");
    EXPECT_EQ(live.controllerVersion, "4.11.2.6");
    EXPECT_EQ(live.interfaceName, "en7");
    EXPECT_EQ(live.interfaceMAC, "a0:ce:c8:12:34:56");
    EXPECT_EQ(live.interfacePort, "Thunderbolt Ethernet Slot 1");
    EXPECT_EQ(live.interfaceStatus, "active");
    EXPECT_EQ(live.interfaceAddresses, std::vector<std::string>{"169.254.12.7"});
    EXPECT_EQ(live.otherInterfaces,
              (std::vector<LiveSnapshot::OtherInterface>{{"en0", "Wi-Fi", "192.168.1.20"}}));
    EXPECT_EQ(live.summary(), "Dante Controller 4.11.2.6 on foh-macbook \u00B7 interface en7");
    EXPECT_EQ(live.interfaceLine(), "en7 (Thunderbolt Ethernet Slot 1) \u00B7 link up \u00B7 169.254.12.7");

    // The capture time is the archive name's, in local time.
    EXPECT_EQ(live.capturedAt, local("2024-03-05 14:07:09"));
    // The preset takes over the capture time and not the modification time passed in.
    EXPECT_EQ(preset.fileModified, live.capturedAt);

    // Clocks, links and the merged log.
    EXPECT_EQ(live.leaderName(), "FOH-Console");
    EXPECT_EQ(live.outOfSync(), std::vector<std::string>{"Wireless-Rack"});
    EXPECT_EQ(live.linksDown(), (std::vector<LiveSnapshot::LinkDown>{{"Stage-Box-2", "Secondary"}}));
    EXPECT_EQ(live.slowLinks(), (std::vector<LiveSnapshot::SlowLink>{{"Talkback-IF", "Primary", 100}}));
    ASSERT_EQ(live.events.size(), 24u);
    for (size_t i = 0; i < live.events.size(); ++i) {
        // Ids are positions in the merged log, whatever numbers the single logs carried.
        EXPECT_EQ(live.events[i].id(), static_cast<int64_t>(i));
        if (i) {
            // Equal times are allowed, so the check is for "not later" and not for "earlier".
            EXPECT_LE(live.events[i - 1].time(), live.events[i].time());
        }
    }
    EXPECT_EQ(live.problemEvents(), 8);
    EXPECT_EQ(live.files.size(), 7u);
    EXPECT_EQ(live.files.front(), "DanteControllerSupport-20240305-140709/devices.json");

    // Indexed like a saved preset: the dangling subscriptions are found.
    PresetIndex index(preset);
    EXPECT_TRUE(index.isSnapshot());
    EXPECT_NE(index.liveDevice(*index.device("Amp-Rack-L")), nullptr);
}

TEST(SupportArchiveReader, AnArchiveHoldingOnlyTheDeviceList) {
    std::string zip = ZipBuilder().stored("export/devices.json", std::string(oneDevice)).build();
    Preset preset = read(zip, "support.zip", Instant{7});
    const LiveSnapshot& live = *preset.live;
    EXPECT_EQ(live.files, std::vector<std::string>{"export/devices.json"});
    // The joined text is empty only if all four fields are.
    EXPECT_EQ(live.host + live.controllerVersion + live.interfaceName + live.interfaceStatus, "");
    EXPECT_TRUE(live.events.empty());
    // With neither a stamp nor an event, the modification time is the last resort.
    EXPECT_EQ(live.capturedAt, Instant{7});
    EXPECT_EQ(preset.fileModified, Instant{7});
    EXPECT_EQ(preset.name, "Dante Controller snapshot");
    EXPECT_EQ(preset.fileName, "support.zip");

    // When that is missing too, the capture time stays unset and no substitute is made up.
    EXPECT_FALSE(read(zip, "support.zip", std::nullopt).live->capturedAt);
}

TEST(SupportArchiveReader, CaptureTime) {
    EXPECT_EQ(SupportParser::captureTime("DanteControllerSupport-20240305-140709.zip"), local("2024-03-05 14:07:09"));
    // A folder in front of the stamp and further text behind it do no harm.
    EXPECT_EQ(SupportParser::captureTime("a/b-20240305-140709-x.tar.zip"), local("2024-03-05 14:07:09"));
    EXPECT_FALSE(SupportParser::captureTime("support.zip"));
    EXPECT_FALSE(SupportParser::captureTime("export-20241305-140709.zip"));  // month 13
    // The extension is removed first, so digits in it do not count.
    EXPECT_FALSE(SupportParser::captureTime("export.20240305-140709"));

    // Without a stamp in the name, the latest event gives the capture time.
    std::string zip = ZipBuilder()
                          .stored("devices.json", std::string(oneDevice))
                          .stored("logs/x-events-1.log", "1\t2000\tI\td\tlater\n2\t1000\tI\td\tearlier\n")
                          .build();
    // The latest event counts, not the last one: the line at 2000 ms comes first in the log. Log
    // times are in milliseconds, so it becomes 2,000,000 microseconds.
    EXPECT_EQ(read(zip, "support.zip").live->capturedAt, Instant{2'000'000});
    // A stamp in the name outranks the events.
    EXPECT_EQ(read(zip, "support-20240305-140709.zip").live->capturedAt, local("2024-03-05 14:07:09"));
}

TEST(SupportArchiveReader, LogsSourcesStartTimesAndOrder) {
    // The names decide what is read as a log: debug.log lies outside logs/ and notes.txt has no
    // log name, so neither adds events although their lines have the form of event lines. The
    // number in a name is the start time in milliseconds; 1709643481000 is 13:58:01 in Berlin, the
    // same as the clock in the last log, which therefore needs no shift.
    std::string zip = ZipBuilder()
                          .stored("devices.json", std::string(oneDevice))
                          .stored("system/", "")
                          .stored("system/ifconfig.txt", "")
                          .stored("logs/", "")
                          .stored("logs/b-events-1709643481000.log", "1\t5000\tI\tB\tsecond log, first line\n")
                          .stored("logs/a-events-1709643481000.log", "1\t5000\tI\tA\tfirst log\n")
                          .stored("logs/x-gateway-1.log", "2024-03-05T10:00:00.000000: [2024-03-05T08:00:00Z I] gw\n")
                          .stored("logs/x-agent-.log", "2024/03/05 10:00:00.000 INFO: agent\n")
                          .stored("debug.log", "1\t1\tI\td\tnot a log of the export\n")
                          .stored("logs/notes.txt", "1\t1\tI\td\tnot a log either\n")
                          .stored("logs/x-internal-1e400.log", "2024/03/05 10:00:00.000 INFO: Dante Controller Version 4.1 \t\n")
                          .stored("logs/y-internal-1709643481000.log", "2024/03/05 13:58:01.000 INFO: Dante Controller Version 4.2\r\nmore")
                          .build();
    Preset preset = read(zip);
    const LiveSnapshot& live = *preset.live;
    // Listed in archive order and not sorted. Folders and the interface listing are left out,
    // while files that are not used as logs still appear.
    EXPECT_EQ(live.files, (std::vector<std::string>{"devices.json", "logs/b-events-1709643481000.log",
                                                    "logs/a-events-1709643481000.log", "logs/x-gateway-1.log",
                                                    "logs/x-agent-.log", "debug.log", "logs/notes.txt",
                                                    "logs/x-internal-1e400.log", "logs/y-internal-1709643481000.log"}));
    EXPECT_EQ(live.controllerVersion, "4.2");  // the later internal log's
    // One event from each of the six logs; the "more" after the line break adds none of its own.
    ASSERT_EQ(live.events.size(), 6u);
    // Equal times and ids: directory order decides; then renumbered.
    EXPECT_EQ(live.events[0].device(), "B");
    EXPECT_EQ(live.events[1].device(), "A");
    for (size_t i = 0; i < live.events.size(); ++i) EXPECT_EQ(live.events[i].id(), static_cast<int64_t>(i));
    std::vector<std::string> sources;
    // The agent line and the first internal line both stand at 10:00:00 local time, so their order
    // comes from the archive.
    for (const auto& e : live.events) sources.emplace_back(e.source());
    // 1e400 is no start time: that internal log keeps its local clock.
    EXPECT_EQ(sources, (std::vector<std::string>{"events", "events", "gateway", "agent", "internal", "internal"}));
    EXPECT_EQ(live.events[4].time(), local("2024-03-05 10:00:00"));
    EXPECT_EQ(live.events[5].time(), local("2024-03-05 13:58:01"));
}

// A log out of time order is put in order; equal times go by their line in
// their own log first, and only then by the log's place in the archive.
TEST(SupportArchiveReader, EventsOfUnorderedLogsAreOrderedByTimeLineAndLog) {
    struct Case {
        std::vector<std::string> logs;
        std::string messages;
    };
    const Case cases[] = {
        {{"1\t3000\tI\td\ta3\n1\t1000\tI\td\ta1\n1\t1000\tI\td\ta1b\n"}, "a1 a1b a3"},
        {{"1\t1000\tI\td\ta1\n1\t2000\tI\td\ta2\n"}, "a1 a2"},
        {{"1\t3000\tI\td\ta3\n1\t1000\tI\td\ta1\n1\t1000\tI\td\ta1b\n",
          "1\t1000\tI\td\tb1\n1\t500\tI\td\tb0\n"},
         "b0 b1 a1 a1b a3"},
    };
    for (const Case& c : cases) {
        ZipBuilder builder;
        builder.stored("devices.json", std::string(oneDevice));
        // The entries are added in the order of the list, so the index is also the log's place in
        // the archive.
        for (size_t i = 0; i < c.logs.size(); ++i)
            builder.stored("logs/" + std::to_string(i) + "-events-1709643481000.log", c.logs[i]);
        Preset preset = read(builder.build());
        std::string messages;
        for (const LogEvent& e : preset.live->events) {
            messages += (messages.empty() ? "" : " ") + std::string(e.message());
            // The distance from the start of the vector is the event's position; this needs the
            // loop variable to be a reference, not a copy.
            EXPECT_EQ(e.id(), static_cast<int64_t>(&e - preset.live->events.data()));
        }
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(SupportArchiveReader, TheInternalLogClockFollowsItsStartTime) {
    // Written at 13:58:01 on a clock five hours behind the start time.
    std::string zip = ZipBuilder()
                          .stored("devices.json", std::string(oneDevice))
                          .stored("logs/dc-internal-1709643481120.log", "2024/03/05 08:58:01.120 INFO: started\n")
                          .build();
    // The start time in the name is 13:58:01.120 in Berlin and the first line says 08:58:01.120,
    // so the log's times move forward by five hours and the event lands exactly on the start time.
    EXPECT_EQ(read(zip).live->events.at(0).time(), Instant{1709643481120000});
}

TEST(SupportArchiveReader, HostInterfaces) {
    // Each block covers one rule: loopback addresses are dropped, on en0 as well as lo0; inet6
    // lines are skipped; en0 has addresses but no status; en1 is inactive; en2 has an unknown
    // status that comes before its address.
    const std::string ifconfig =
        "ignored before any block\n"
        "lo0: flags=8049<UP,LOOPBACK>\n\tinet 127.0.0.1 netmask 0xff000000\n"
        "en5: flags=8863<UP>\n\tinet 169.254.1.2 netmask 0xffff0000\n\tstatus: active\n"
        "en0: flags=8863<UP>\n\tinet6 fe80::1\n\tinet 192.168.1.20 netmask 0xffffff00\n\t inet  10.0.0.9\n"
        "\tinet 127.0.0.2\n"
        "en1: flags=8863<UP>\n\tinet 10.1.0.7\n\tstatus: inactive\n"
        "en2: flags=8863<UP>\n\tstatus:   weird  \n\tinet 10.2.0.1\n";
    // The first device stands before any port line and so has no port name to take.
    const std::string setup = "Device: en9\nHardware Port: Wi-Fi\nDevice: en0\nHardware Port: Thunderbolt 1\nDevice: en5\n";
    auto build = [&](std::string config, bool withSetup) {
        ZipBuilder builder;
        builder.stored("devices.json", std::string(oneDevice))
            .stored("x/config.json", std::move(config))
            .stored("system/ifconfig.txt", ifconfig);
        if (withSetup) builder.stored("system/networksetup.txt", setup);
        return read(builder.build());
    };

    Preset preset = build(R"({"conmonClient":{"primaryInterfaceName":"en5","primaryInterfaceMacAddress":"aa"}})", true);
    const LiveSnapshot& live = *preset.live;
    EXPECT_EQ(live.interfaceName, "en5");
    EXPECT_EQ(live.interfaceMAC, "aa");
    EXPECT_EQ(live.interfaceStatus, "active");
    EXPECT_EQ(live.interfaceAddresses, std::vector<std::string>{"169.254.1.2"});
    EXPECT_EQ(live.interfacePort, "Thunderbolt 1");
    // An interface with two addresses gives two entries. The Dante interface en5 is not repeated
    // here, the inactive en1 is left out, and en2 stays in with its unknown status and no port
    // name.
    EXPECT_EQ(live.otherInterfaces, (std::vector<LiveSnapshot::OtherInterface>{{"en0", "Wi-Fi", "192.168.1.20"},
                                                                               {"en0", "Wi-Fi", "10.0.0.9"},
                                                                               {"en2", "", "10.2.0.1"}}));
    // The interface and port listings are read but not named among the files.
    EXPECT_EQ(live.files, (std::vector<std::string>{"devices.json", "x/config.json"}));

    // The Dante interface with an address and no status is active; no port listing, no port names.
    Preset en0 = build(R"({"conmonClient":{"primaryInterfaceName":"en0"}})", false);
    EXPECT_EQ(en0.live->interfaceStatus, "active");
    EXPECT_EQ(en0.live->interfacePort, "");
    // The others keep the order of the interface listing, in which en5 comes before en2.
    EXPECT_EQ(en0.live->otherInterfaces.front(), (LiveSnapshot::OtherInterface{"en5", "", "169.254.1.2"}));

    // Without an interface name every addressed interface that is not inactive is "other".
    for (const char* config : {R"({"version":3})", R"({"conmonClient":[]})"}) {
        Preset none = build(config, true);
        EXPECT_EQ(none.live->interfaceName, "");
        EXPECT_EQ(none.live->interfaceStatus, "");
        // The four are the address of en5, the two of en0 and the one of en2.
        EXPECT_EQ(none.live->otherInterfaces.size(), 4u);
    }
    // A configuration that is no JSON object is ignored.
    for (const char* config : {"{broken", "[1,2]", "\"en5\""}) EXPECT_EQ(build(config, true).live->interfaceName, "");

    // A repeated status line replaces the earlier one.
    EXPECT_EQ(SupportParser::interfaces("en3: x\n\tstatus: active\n\tstatus: inactive\n").at(0).status, "inactive");
    // A device listed twice keeps its last port, so en1 ends with B and not A; en9 is kept with an
    // empty name.
    EXPECT_EQ(SupportParser::portNames("Device: en9\nHardware Port: A\nDevice: en1\nHardware Port: B\nDevice: en1\n"),
              (std::map<std::string, std::string>{{"en1", "B"}, {"en9", ""}}));
}

TEST(SupportArchiveReader, BrokenArchivesGiveTheirSentences) {
    struct Case {
        std::string zip;
        std::string error;
    };
    // Cutting 30 bytes off this archive takes away the end record, which is 22 bytes long without
    // a comment, and part of the directory before it.
    std::string sound = ZipBuilder().stored("devices.json", std::string(oneDevice)).build();
    // The device list must be named exactly devices.json, so a .bak copy does not count. The
    // stated sizes and offsets contradict the real data on purpose. Method 8 is deflate and is
    // read; 9 and 12 are refused by number. The last two cases show that an entry the export could
    // do without still ends the read when it cannot be unpacked.
    const Case cases[] = {
        {ZipBuilder().stored("logs/a-events-1.log", "1\t1\tI\td\tm\n").build(), noDevices},
        {ZipBuilder().stored("devices.json.bak", std::string(oneDevice)).build(), noDevices},
        {"PK\x03\x04 not really", "The zip archive is damaged: its central directory end record is missing."},
        {sound.substr(0, sound.size() - 30), "The zip archive is damaged: its central directory end record is missing."},
        {ZipBuilder().stored("devices.json", "{\"name\":\"Rack\"}").build(),
         "This JSON is not the device list from a Dante Controller support-data export."},
        {ZipBuilder().add(Entry("devices.json", std::string(oneDevice), 12)).build(),
         "The zip archive uses compression method 12, which Rigmere does not read."},
        {ZipBuilder().add(Entry("devices.json", std::string(oneDevice), 8).statingUncompressed(1 << 20)).build(),
         "The zip archive is damaged: devices.json did not inflate to its stated size."},
        {ZipBuilder().add(Entry("devices.json", std::string(oneDevice)).statingOffset(1 << 20)).build(),
         "The zip archive is damaged: local header of devices.json."},
        // One unreadable log ends the whole read.
        {ZipBuilder()
             .stored("devices.json", std::string(oneDevice))
             .add(Entry("logs/a-events-1.log", "1\t1\tI\td\tm\n", 8).statingCompressed(1 << 24))
             .build(),
         "The zip archive is damaged: data of logs/a-events-1.log."},
        {ZipBuilder()
             .stored("devices.json", std::string(oneDevice))
             .add(Entry("hostname.txt", "mac", 9))
             .build(),
         "The zip archive uses compression method 9, which Rigmere does not read."},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.zip), c.error);

    // Hostile names are only names: nothing is written anywhere.
    std::string hostile = ZipBuilder()
                              .stored("../../etc/devices.json", std::string(oneDevice))
                              .stored("/abs/logs/x-events-1.log", "1\t1000\tI\td\tm\n")
                              .build();
    Preset preset = read(hostile);
    // The log is recognised by its folder and file name, even below an absolute path.
    EXPECT_EQ(preset.live->events.size(), 1u);

    std::string notJson = ZipBuilder().stored("devices.json", "[{").build();
    // Only the start is compared, because the rest of the message is detail about the parse
    // failure.
    EXPECT_TRUE(errorOf(notJson).starts_with("This file is not readable JSON. "));
}

// Small archives that would unpack to gigabytes: each is refused with the
// reader's own sentence naming the entry, before it costs memory.
TEST(SupportArchiveReader, RefusesArchivesThatUnpackBeyondItsLimits) {
    using ziptest::bomb;
    using memorytest::MiB;
    const uint32_t big = 256u << 20;
    // Plain auto makes the lambda return a builder by value, so each case adds its entries to a
    // builder of its own.
    auto withDevices = [] { return ZipBuilder().stored("devices.json", std::string(oneDevice)); };
    std::vector<std::string> copies;
    for (int i = 0; i < 16; ++i) copies.push_back("logs/x-events-" + std::to_string(i) + ".log");
    ZipBuilder sixteen;
    // All sixteen names point at the same 4000 bytes of line breaks, so the content would be
    // unpacked again for each name while the archive stays small.
    ziptest::overlapping(sixteen, copies, std::string(4000, '\n'));
    struct Case {
        const char* what;
        std::string zip;
        std::string error;
    };
    // The device list and the logs may unpack to 64 MiB, the host name to 4 MiB. The entry stating
    // 1 MiB passes that limit and is stopped only while inflating, once it yields more than it
    // stated. The shared stream is refused for its overlap, with both entries named.
    const Case cases[] = {
        {"device list of 256 MiB", ZipBuilder().add(bomb("devices.json", big, big)).build(),
         "This support-data export is too large to read: devices.json unpacks to more than 64 MiB."},
        {"log of 256 MiB", withDevices().add(bomb("logs/x-events-1.log", big, big)).build(),
         "This support-data export is too large to read: logs/x-events-1.log unpacks to more than 64 MiB."},
        {"host name of 256 MiB", withDevices().add(bomb("hostname.txt", big, big)).build(),
         "This support-data export is too large to read: hostname.txt unpacks to more than 4 MiB."},
        {"device list of 256 MiB stating 1 MiB", ZipBuilder().add(bomb("devices.json", big, 1 << 20)).build(),
         "The zip archive is damaged: devices.json inflates to more than its stated size."},
        {"sixteen logs naming one stream", sixteen.stored("devices.json", std::string(oneDevice)).build(),
         "The zip archive is damaged: data of logs/x-events-1.log overlap those of logs/x-events-0.log."},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure, which would otherwise show only the sentences.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.zip), c.error);
    }
    // Memory is measured in a second pass, apart from the comparison of the sentences.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto peak = memorytest::peakBytes([&] { read(c.zip); });
        // The measurement may yield no value, so this must end the test before the result is
        // dereferenced.
        ASSERT_TRUE(peak);
        // The archive, its copy in the zip reader and at most a stated MiB.
        EXPECT_LT(*peak, 3 * static_cast<int64_t>(c.zip.size()) + 4 * MiB);
    }
}

TEST(SupportArchiveReader, DuplicateLogNamesAreReadEachOnItsOwn) {
    std::string zip = ZipBuilder()
                          .stored("devices.json", std::string(oneDevice))
                          .stored("logs/a-events-1.log", "1\t1000\tI\td\tfirst copy\n")
                          .stored("logs/a-events-1.log", "1\t2000\tI\td\tsecond copy\n")
                          .build();
    // The events must be copied here: the preset is a temporary, and a reference into it would
    // dangle after this statement.
    const auto events = read(zip).live->events;
    ASSERT_EQ(events.size(), 2u);
    // Finding an entry's data by name would give the same copy twice; the two messages show that
    // each directory entry leads to its own data.
    EXPECT_EQ(events[0].message(), "first copy");
    EXPECT_EQ(events[1].message(), "second copy");
}

TEST(SupportArchiveReader, ThePresetReaderSendsZipsHere) {
    // "PK" and at least three more bytes is an archive, even a broken one.
    try {
        // Five bytes in all, the shortest input that is taken for an archive, so the error comes
        // from the zip reader.
        PresetParser::parse(std::string_view("PK\x03\x04\x05"), "x.zip", std::nullopt);
        // Reached only if nothing was thrown; an exception of another type is not caught here and
        // fails the test as well.
        FAIL();
    } catch (const ZipError& e) {
        EXPECT_STREQ(e.what(), "The zip archive is damaged: its central directory end record is missing.");
    }
    try {
        // One byte fewer, and the input is treated as a preset file, so the complaint is about
        // XML.
        PresetParser::parse(std::string_view("PK\x03\x04"), "x.zip", std::nullopt);
        FAIL();
    } catch (const PresetError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("This file is not readable XML."));
    }
}
