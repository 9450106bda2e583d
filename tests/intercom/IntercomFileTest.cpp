// Snapshots and the opened intercom document.
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/PeakMemory.h"
#include "../fixtures/intercom/ArcadiaGenerator.h"
#include "../fixtures/zip/ZipBombs.h"
#include "intercom/IntercomFile.h"
#include "intercom/IntercomFileError.h"
#include "intercom/IntercomSnapshot.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

std::span<const std::byte> bytes(const std::string& s) { return std::as_bytes(std::span<const char>(s.data(), s.size())); }

std::vector<std::string> names(const std::vector<LogFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.name);
    return out;
}

}  // namespace

TEST(IntercomSnapshot, ListsUnitLogsInDisplayOrder) {
    ziptest::ZipBuilder zip;
    zip.stored("var/log/messages", "m")
        .stored("var/log/messages.1.gz", "g")
        .stored("var/log/wtmp", "w")
        .stored("var/log/sub/x.log", "x")
        .stored("DATA/log/B.log", "b")
        .stored("DATA/log/a.log", "a")
        .stored("var/log/empty.log", "")
        .stored("var/log/", "")
        .stored("etc/versionSW", "1")
        .stored("tmp/firmwareReport.txt", "");
    IntercomSnapshot snapshot(ZipReader(bytes(zip.build())));
    EXPECT_EQ(names(snapshot.files()), (std::vector<std::string>{"tmp/firmwareReport.txt", "var/log/messages",
                                                                 "DATA/log/a.log", "DATA/log/B.log"}));
    EXPECT_EQ(snapshot.files()[1].title(), "messages");
    EXPECT_EQ(snapshot.files()[1].folder(), "var/log");
    EXPECT_TRUE(snapshot.liveUnits().empty());
    EXPECT_TRUE(snapshot.livePrograms().empty());
}

TEST(IntercomSnapshot, ReadsTheLiveTables) {
    IntercomSnapshot snapshot(ZipReader(bytes(snapshotZip(showSave()))));
    auto units = snapshot.liveUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], (IntercomLiveUnit{1, "HRM-4X", true, 1, "10.20.0.51", false}));
    EXPECT_EQ(units[1], (IntercomLiveUnit{2, "HKB-2X", false, 2, "", true}));
    auto transceivers = snapshot.liveTransceivers();
    // Endpoint 3 and 7 are beltpacks; with no address only transceiver numbers count.
    ASSERT_EQ(transceivers.size(), 2u);
    EXPECT_EQ(transceivers[0].number, 16777216);
    ASSERT_TRUE(transceivers[0].ivc);
    EXPECT_EQ(transceivers[0].ivc->address, "10.20.0.30");
    EXPECT_FALSE(transceivers[0].aes67);
    EXPECT_EQ(transceivers[0].band, "1.9");
    EXPECT_FALSE(transceivers[1].ivc);
    auto packs = snapshot.livePacks();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].transceiver, IntercomLiveTransceiver::firstNumber);
    EXPECT_FALSE(packs[1].transceiver);  // antenna index 300
    auto programs = snapshot.livePrograms();
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0].name, "Show Feed");
}

TEST(IntercomSnapshot, RoleSetsNeedANumberNotABoolean) {
    ziptest::ZipBuilder zip;
    zip.stored("etc/versionSW", "1")
        .stored("tmp/live.json", R"({"status":{"endpoints":{
            "7":{"type":"HBP-2X","association":{"dpType":"roleset","dpId":true},"gid":"1.04.BP.7"},
            "8":{"type":"HBP-2X","association":{"dpType":"roleset","dpId":1e300}},
            "42":{"status":"online"}, "9":[1], "99999999999999999999":{"type":"X"}}}})");
    IntercomSnapshot snapshot(ZipReader(bytes(zip.build())));
    auto units = snapshot.liveUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_FALSE(units[0].roleSet);
    EXPECT_FALSE(units[1].roleSet);
    EXPECT_TRUE(snapshot.liveTransceivers().empty());
    EXPECT_TRUE(snapshot.livePacks().empty());
}

TEST(IntercomSnapshot, ParsesEachLogOnceAndMasksIt) {
    ziptest::ZipBuilder zip;
    zip.deflated("var/log/neptune.log", unitLog())
        .add(ziptest::Entry("var/log/broken.log", std::string(100, 'x'), 8).statingCompressed(3));
    IntercomSnapshot snapshot(ZipReader(bytes(zip.build())));
    ASSERT_EQ(snapshot.files().size(), 2u);
    const auto& lines = snapshot.lines(snapshot.files()[1]);
    EXPECT_EQ(&lines, &snapshot.lines(snapshot.files()[1]));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[1].isError());
    for (const auto& line : lines)
        for (const auto& secret : plantedSecrets()) EXPECT_EQ(line.text.find(secret), std::string::npos);
    EXPECT_TRUE(snapshot.lines(snapshot.files()[0]).empty());
    EXPECT_TRUE(snapshot.lines(LogFile{"var/log/nowhere", 5}).empty());
}

TEST(IntercomFile, ClaimsTheThreeKinds) {
    EXPECT_TRUE(IntercomFile::claims(showSave()));
    EXPECT_TRUE(IntercomFile::claims(gzip("just text")));
    EXPECT_TRUE(IntercomFile::claims(eventLogCsv()));
    EXPECT_TRUE(IntercomFile::claims(ziptest::ZipBuilder().stored("etc/versionSW", "1").build()));
    EXPECT_FALSE(IntercomFile::claims(ziptest::ZipBuilder().stored("devices.json", "{}").build()));
    EXPECT_FALSE(IntercomFile::claims("PK\x03\x04 broken"));
    EXPECT_FALSE(IntercomFile::claims("<xml/>"));
    EXPECT_EQ(IntercomFile::sourceFromRaw("eventLog"), IntercomFile::Source::eventLog);
    EXPECT_FALSE(IntercomFile::sourceFromRaw("Save"));
}

TEST(IntercomFile, OpensASave) {
    IntercomFile file(showSave(), "Riverside.cca", std::nullopt);
    EXPECT_EQ(file.source(), IntercomFile::Source::save);
    ASSERT_TRUE(file.index());
    EXPECT_EQ(file.systemName(), "Riverside Arena");
    EXPECT_FALSE(file.snapshot());
    EXPECT_FALSE(file.stations());
    // A gzipped text is claimed and then refused by the save reader.
    EXPECT_THROW(IntercomFile(gzip("just text"), "notes.txt.gz", std::nullopt), IntercomFileError);
}

TEST(IntercomFile, OpensAnEventLog) {
    IntercomFile file(eventLogCsv(), "Show 3.csv", std::nullopt);
    EXPECT_EQ(file.source(), IntercomFile::Source::eventLog);
    ASSERT_TRUE(file.eventLog());
    EXPECT_EQ(file.eventLog()->events().size(), 5u);
    EXPECT_FALSE(file.index());
    EXPECT_EQ(file.systemName(), "Show 3");
    EXPECT_EQ(IntercomFile(eventLogCsv(), "a.b.csv", std::nullopt).systemName(), "a.b");
}

TEST(IntercomFile, OpensASnapshotWithStations) {
    IntercomFile file(snapshotZip(showSave()), "support.zip", std::nullopt);
    EXPECT_EQ(file.source(), IntercomFile::Source::snapshot);
    ASSERT_TRUE(file.index());
    ASSERT_TRUE(file.stations());
    EXPECT_EQ(file.stations()->online(), 1);
    EXPECT_EQ(file.stations()->byUnit.at(1).roleName, "1 LX Desk");
    EXPECT_EQ(file.stations()->words({"Pack 3", 0}), "Pack 3 (level 0)");
    EXPECT_EQ(file.snapshot()->files().front().name, "tmp/firmwareReport.txt");
}

TEST(IntercomFile, SnapshotsWithoutAReadableConfiguration) {
    IntercomFile bare(ziptest::ZipBuilder().stored("etc/versionSW", "1").build(), "s.zip", std::nullopt);
    EXPECT_FALSE(bare.index());
    EXPECT_FALSE(bare.stations());
    EXPECT_EQ(bare.systemName(), "s");
    // A damaged copy of the save is not reported: the snapshot opens without it.
    std::string damaged = showSave();
    damaged.resize(damaged.size() / 2);
    IntercomFile broken(snapshotZip(damaged), "s.zip", std::nullopt);
    EXPECT_FALSE(broken.index());
    EXPECT_FALSE(broken.stations());
    EXPECT_FALSE(broken.snapshot()->liveUnits().empty());
    // A configuration with empty live tables has no stations.
    ziptest::ZipBuilder quiet;
    quiet.stored("tmp/backup.cca", showSave());
    IntercomFile calm(quiet.build(), "s.zip", std::nullopt);
    EXPECT_TRUE(calm.index());
    EXPECT_FALSE(calm.stations());
    // Without a marker the zip is refused.
    try {
        IntercomFile none(ziptest::ZipBuilder().stored("readme.txt", "x").build(), "s.zip", std::nullopt);
        FAIL();
    } catch (const IntercomLogError& e) {
        EXPECT_EQ(e.kind(), IntercomLogError::Kind::notASnapshot);
    }
}

// Small snapshots that would unpack to gigabytes: each is refused with the
// reader's own sentence naming the entry, before it costs memory.
TEST(IntercomFile, RefusesSnapshotsThatUnpackBeyondItsLimits) {
    using memorytest::MiB;
    using ziptest::bomb;
    const uint32_t big = 256u << 20;
    auto marked = [] { return ziptest::ZipBuilder().stored("etc/versionSW", "5.1.0\n"); };
    ziptest::ZipBuilder nestedBomb;
    nestedBomb.add(bomb("tmp/snapshot_status/ivr_presence.fifo.txt", big, big));
    std::vector<std::string> copies;
    for (int i = 0; i < 16; ++i) copies.push_back("var/log/copy" + std::to_string(i));
    ziptest::ZipBuilder sixteen;
    ziptest::overlapping(sixteen, copies, unitLog());
    struct Case {
        const char* what;
        std::string zip;
        std::string error;
    };
    const Case cases[] = {
        {"live status of 256 MiB", marked().add(bomb("tmp/live.json", big, big)).build(),
         "This Support Info snapshot is too large to read: tmp/live.json unpacks to more than 16 MiB."},
        {"configuration copy of 256 MiB", marked().add(bomb("tmp/backup.cca", big, big)).build(),
         "This Support Info snapshot is too large to read: tmp/backup.cca unpacks to more than 64 MiB."},
        {"nested archive of 256 MiB",
         marked().stored("tmp/backup.cca", showSave()).deflated("tmp/live.json", liveJson())
             .add(bomb("tmp/sitara1.zip", big, big)).build(),
         "This Support Info snapshot is too large to read: tmp/sitara1.zip unpacks to more than 64 MiB."},
        {"presence table of 256 MiB inside the nested archive",
         marked().stored("tmp/backup.cca", showSave()).deflated("tmp/live.json", liveJson())
             .stored("tmp/sitara1.zip", nestedBomb.build()).build(),
         "This Support Info snapshot is too large to read: tmp/snapshot_status/ivr_presence.fifo.txt in "
         "tmp/sitara1.zip unpacks to more than 4 MiB."},
        {"sixteen logs naming one stream", sixteen.stored("etc/versionSW", "5.1.0\n").build(),
         "The zip archive is damaged: data of var/log/copy1 overlap those of var/log/copy0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            IntercomFile file(c.zip, "s.zip", std::nullopt);
            ADD_FAILURE() << "opened";
        } catch (const UserError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        auto peak = memorytest::peakBytes([&] { IntercomFile file(c.zip, "s.zip", std::nullopt); });
        ASSERT_TRUE(peak);
        // The archive, its copy in the zip reader, the nested archive's copies.
        EXPECT_LT(*peak, 4 * static_cast<int64_t>(c.zip.size()) + 4 * MiB);
    }

    // A unit log beyond its cap reads as one that cannot be extracted.
    std::string hugeLog = ziptest::ZipBuilder().add(bomb("var/log/huge", big, big)).stored("etc/versionSW", "1").build();
    IntercomSnapshot snapshot{ZipReader(bytes(hugeLog))};
    ASSERT_EQ(snapshot.files().size(), 1u);
    EXPECT_TRUE(snapshot.lines(snapshot.files()[0]).empty());
}
