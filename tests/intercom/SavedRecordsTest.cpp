#include <gtest/gtest.h>

#include <string>

#include "../fixtures/intercom/SaveBuilder.h"
#include "intercom/ArcadiaRecord.h"
#include "intercom/IntercomFileError.h"
#include "intercom/LevelLog.h"
#include "intercom/SavedRecords.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

std::vector<std::string> keys(const std::vector<LevelLog::Write>& writes) {
    std::vector<std::string> out;
    for (const auto& w : writes) out.push_back(w.key);
    return out;
}

std::string meta(const std::string& rev, int64_t seq, bool deleted = false) {
    Json m = {{"winningRev", rev}, {"rev_map", {{rev, seq}}}};
    if (deleted) m["deleted"] = true;
    return m.dump();
}

std::vector<std::string> ids(const SavedRecords& store, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& doc : store.kind(prefix)) out.push_back(*doc.id);
    return out;
}

}  // namespace

TEST(LevelLog, EmptyAndZeroedLogsHoldNothing) {
    EXPECT_TRUE(LevelLog::writes("").empty());
    EXPECT_TRUE(LevelLog::writes(std::string(70000, '\0')).empty());
}

TEST(LevelLog, SkipsBlockTailsAndJoinsFragmentsAcrossBlocks) {
    LogWriter log;
    // Fill the first block so that exactly 6 bytes remain: too few for a header.
    std::string filler = Batch().put("a", std::string(32768 - 7 - 6 - 12 - 6, 'a')).bytes();
    log.record(filler);
    ASSERT_EQ(32768 - log.bytes().size(), 6u);
    // A record larger than a block: first, middle and last fragments.
    std::string big = Batch().put("big", std::string(70000, 'b')).put("small", "s").bytes();
    log.record(big);
    auto writes = LevelLog::writes(log.bytes());
    EXPECT_EQ(keys(writes), (std::vector<std::string>{"a", "big", "small"}));
    EXPECT_EQ(writes[1].value->size(), 70000u);
}

TEST(LevelLog, DropsAnUnfinishedRecordAtTheEnd) {
    LogWriter log;
    log.record(Batch().put("kept", "1").bytes());
    log.raw(Batch().put("lost", "2").bytes(), 2);  // a first fragment with no last one
    EXPECT_EQ(keys(LevelLog::writes(log.bytes())), std::vector<std::string>{"kept"});
    // A last fragment with no first joins onto nothing.
    LogWriter orphan;
    orphan.raw(Batch().put("orphan", "3").bytes(), 4);
    EXPECT_EQ(keys(LevelLog::writes(orphan.bytes())), std::vector<std::string>{"orphan"});
}

TEST(LevelLog, ReadsDeletionsAndIgnoresBytesAfterTheLastEntry) {
    Batch b;
    b.put("k", "v").erase("k");
    std::string log = LogWriter().record(b.bytes() + "trailing").record(Batch().bytes(0) + "junk").bytes();
    auto writes = LevelLog::writes(log);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (LevelLog::Write{"k", std::string("v")}));
    EXPECT_EQ(writes[1], (LevelLog::Write{"k", std::nullopt}));
}

TEST(LevelLog, AHugeCountIsReadOnlyAsFarAsTheBytesGo) {
    // Four billion promised entries, one present: an error, not an allocation.
    std::string log = LogWriter().record(Batch().put("k", "v").bytes(0xFFFFFFFFu)).bytes();
    EXPECT_THROW(LevelLog::writes(log), IntercomFileError);
}

TEST(SavedRecords, ReplaysLogsAndResolvesWinningRevisions) {
    Batch first;
    first.put(sequenceKey + "1", R"({"data":{"id":1,"label":"Old"}})")
        .put(sequenceKey + "2", R"({"data":{"id":1,"label":"New"}})")
        .put(documentKey + "3.20.1", meta("2-b", 2))
        .put(sequenceKey + "3", R"({"data":{"id":2}})")
        .put(documentKey + "3.20.2", meta("1-a", 3))
        .put(documentKey + "3.20.3", meta("1-a", 99, true))                  // deleted, body missing: counted
        .put(sequenceKey + "4", R"({"_deleted":true})")
        .put(documentKey + "3.20.4", meta("1-a", 4))                         // deleted body: counted
        .put(sequenceKey + "5", R"({"_deleted":1})")
        .put(documentKey + "3.20.5", meta("1-a", 5))                         // 1 is not true: live
        .put(documentKey + "3.20.6", "not json")                             // skipped
        .put(sequenceKey + "x", "{}")                                       // ignored
        .put("other", "{}");
    Batch second;
    second.erase(documentKey + "3.20.2");  // a later log deletes the metadata
    std::string log1 = LogWriter().record(first.bytes()).bytes();
    std::string log2 = LogWriter().record(second.bytes()).bytes();
    SavedRecords store({log1, log2});
    EXPECT_EQ(store.deleted(), 2);
    ASSERT_EQ(ids(store, "3.20."), (std::vector<std::string>{"3.20.1", "3.20.5"}));
    EXPECT_EQ(ArcadiaRecord(store.kind("3.20.")[0].body).data().words("label"), "New");

    // A tag-0 entry removes a key; a put in a later log restores it.
    Batch restore;
    restore.put(documentKey + "3.20.2", meta("1-a", 3));
    SavedRecords restored({log1, log2, LogWriter().record(restore.bytes()).bytes()});
    EXPECT_EQ(ids(restored, "3.20."), (std::vector<std::string>{"3.20.1", "3.20.2", "3.20.5"}));
}

TEST(SavedRecords, KindIsAnOrderedPrefixRangeWithoutBangIds) {
    DocumentStore docs;
    for (const char* id : {"3.20.9", "3.20.10", "3.20.7!", "3.2", "3.200.1", "1.04.1", "3.20."})
        docs.doc(id, {{"data", {{"id", 1}}}});
    SavedRecords store({docs.log()});
    EXPECT_EQ(ids(store, "3.20."), (std::vector<std::string>{"3.20.", "3.20.10", "3.20.9"}));
    EXPECT_TRUE(ids(store, "9.").empty());
    EXPECT_EQ(store.docs().size(), 7u);
}

TEST(SavedRecords, RevisionNumbersOutOfRangeNameNothing) {
    Batch b;
    b.put(documentKey + "3.20.1", R"({"winningRev":"1-a","rev_map":{"1-a":1e300}})");
    EXPECT_THROW(SavedRecords({LogWriter().record(b.bytes()).bytes()}), IntercomFileError);
    Batch c;
    c.put(sequenceKey + "1", "{}").put(documentKey + "3.20.1", R"({"winningRev":"1-a","rev_map":{"1-a":true}})");
    EXPECT_THROW(SavedRecords({LogWriter().record(c.bytes()).bytes()}), IntercomFileError);
    Batch d;
    d.put(sequenceKey + "1", "{}").put(documentKey + "3.20.1", R"({"winningRev":"1-a","rev_map":{"1-a":1.9}})");
    EXPECT_EQ(SavedRecords({LogWriter().record(d.bytes()).bytes()}).docs().size(), 1u);
}

// The store keeps views of what the logs hold: a body in a record split over
// blocks, and a key that is not UTF-8 (read repaired, so a later log's
// deletion of the same bytes still meets it), must both survive the replay.
TEST(SavedRecords, KeepsBodiesOfSplitRecordsAndRepairedKeys) {
    // Escapes all along the label, so some are cut between blocks.
    std::string escaped, label;
    while (label.size() < 70000) {
        escaped += std::string(13, 'x') + "\\n\\u00e9\\ud83d\\ude00";
        label += std::string(13, 'x') + "\n\xC3\xA9\xF0\x9F\x98\x80";
    }
    Batch split;
    split.put(sequenceKey + "1", R"({"data":{"label":")" + escaped + R"("}})")
        .put(documentKey + "3.20.1", meta("1-a", 1))
        .put(documentKey + "3.20.\xFF", meta("1-a", 1))
        .put(documentKey + "3.20.2\xFE", meta("1-a", 1));
    Batch erase;
    erase.erase(documentKey + "3.20.2\xFE");
    SavedRecords store({LogWriter().record(split.bytes()).bytes(), LogWriter().record(erase.bytes()).bytes()});
    ASSERT_EQ(ids(store, "3.20."), (std::vector<std::string>{"3.20.1", "3.20.\uFFFD"}));
    EXPECT_EQ(ArcadiaRecord(store.kind("3.20.")[0].body).data().words("label"), label);
}

// A kind kept as text is checked like any other (a broken body is refused,
// a deleted one counted) but held as its text, decoded on request.
TEST(SavedRecords, KindsKeptAsTextAreCheckedAndDecodedOnRequest) {
    DocumentStore docs;
    docs.doc("3.23.1", {{"data", {{"label", "Text"}}}}).doc("3.20.1", {{"data", {{"label", "Tree"}}}});
    docs.doc("3.23.2", {{"_deleted", true}});
    SavedRecords store({docs.log()}, {"3.23."});
    EXPECT_EQ(store.deleted(), 1);
    auto text = store.kind("3.23.");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].body, nullptr);
    ArcadiaJson::Reader reader;
    ArcadiaJson::Arena arena;
    EXPECT_EQ(ArcadiaRecord(SavedRecords::body(text[0], reader, arena)).data().words("label"), "Text");
    EXPECT_EQ(ArcadiaRecord(store.kind("3.20.")[0].body).data().words("label"), "Tree");

    Batch broken;
    broken.put(sequenceKey + "1", "{\"data\":").put(documentKey + "3.23.1", meta("1-a", 1));
    EXPECT_THROW(SavedRecords({LogWriter().record(broken.bytes()).bytes()}, {"3.23."}), IntercomFileError);
}
