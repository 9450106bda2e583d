// The shipped intercom examples open as what they are, and hold what the
// generator beside them writes.
#include <gtest/gtest.h>

#include "../fixtures/intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "util/FileRead.h"
#include "util/GzipReader.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

FileContents example(const std::string& name) { return readWholeFile(std::string(RIGMERE_FIXTURES) + "/../../examples/" + name); }

}  // namespace

TEST(IntercomExamples, OpenAndMatchTheirGenerator) {
    ShowOptions options;
    options.roles = 24;
    options.channels = 8;
    options.keysPerRole = 4;
    FileContents save = example("riverside-arena_2024-05-01_14-30.cca");
    EXPECT_EQ(GzipReader::inflate(save.bytes), GzipReader::inflate(showSave(options)));
    IntercomFile saveFile(save.bytes, save.fileName, save.modified);
    ASSERT_TRUE(saveFile.index());
    EXPECT_EQ(saveFile.systemName(), "Riverside Arena");
    EXPECT_EQ(saveFile.index()->roles().size(), 24u);

    FileContents support = example("riverside-arena-support.zip");
    IntercomFile snapshot(support.bytes, support.fileName, support.modified);
    EXPECT_EQ(snapshot.source(), IntercomFile::Source::snapshot);
    ASSERT_TRUE(snapshot.stations());
    EXPECT_EQ(snapshot.snapshot()->files().size(), 4u);

    FileContents events = example("riverside-arena-events.csv");
    EXPECT_EQ(events.bytes, eventLogCsv());
    IntercomFile log(events.bytes, events.fileName, events.modified);
    EXPECT_EQ(log.eventLog()->events().size(), 5u);
    EXPECT_EQ(log.systemName(), "riverside-arena-events");
}
