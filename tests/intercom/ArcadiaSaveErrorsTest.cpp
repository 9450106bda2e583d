// Every sentence the save reader and its layers can give, each from the
// smallest file that shows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../fixtures/PeakMemory.h"
#include "../fixtures/intercom/SaveBuilder.h"
#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomFile.h"
#include "intercom/IntercomFileError.h"
#include "intercom/LevelLog.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

// Packs the given bytes as the only database log of an otherwise default save, so an error that
// follows comes from the log's content and not from its wrapping.
std::string oneLogSave(const std::string& log) {
    SaveParts parts;
    parts.logs.emplace_back("pouchdb/000003.log", log);
    return gzip(tarOf(parts));
}

// Frames the batch as one well-formed log record. A LevelDB batch starts with twelve bytes, eight
// for the sequence and four for the count: eleven bytes are too short to be one, while an empty
// batch written with a count of 1 promises an entry that is not there.
std::string batchLog(const std::string& batch) { return LogWriter().record(batch).bytes(); }

// One damaged input and its exact message. The file is a function, so its bytes are built only
// when the case runs, and large inputs need not all exist at once.
struct Case {
    const char* what;
    std::function<std::string()> file;
    const char* sentence;
};

}  // namespace

// LevelDB numbers its record types 1 to 4, which leaves 0 and 5 as unknown. A 32-bit varint takes
// at most five bytes, so a sixth is refused, and a key length of 0x7f asks for 127 bytes where
// three follow.
TEST(ArcadiaSaveErrors, EverySentenceFromAMinimalFile) {
    // The cases go from the outside in: gzip, tar, unit type, database files, log records, batches
    // and documents. Each input is valid up to the layer it tests, because an earlier layer would
    // otherwise refuse it with a different sentence.
    const std::vector<Case> cases{
        {"not gzip", [] { return std::string("PK\x03\x04 this is something else"); },
         "This is not a Clear-Com configuration save (a .cca from CCM's Save)."},
        {"header reaches trailer",
         [] {
             // Flag 0x08 announces a file name in the gzip header, which has to end with a zero
             // byte. Without that byte the search for its end runs on into the trailer.
             GzipOptions o;
             o.flags = 0x08;
             o.name = std::string(20, 'n');
             o.unterminatedName = true;
             return gzip("x", o);
         },
         "The save is damaged: the gzip header runs to the end of the file."},
        {"stated size zero",
         [] {
             // The gzip trailer states the unpacked size. Zero is refused as a bad ending, before
             // the content is compared with it.
             GzipOptions o;
             o.statedSize = 0;
             return gzip("x", o);
         },
         "The save is damaged: it is cut short, or its end is not a save's."},
        {"short unpack",
         [] {
             // The trailer states 4096 bytes but the data unpacks to one.
             GzipOptions o;
             o.statedSize = 4096;
             return gzip("x", o);
         },
         "The save is damaged: it did not unpack to its stated size."},
        {"tar size",
         [] {
             TarEntry e{"type.txt", "NEP-ARCADIA"};
             // Tar sizes are octal digits, so zz cannot be read as a number.
             e.sizeField = "zz";
             return gzip(TarBuilder().add(e).build());
         },
         "The save is damaged: an entry of its archive has no size."},
        {"tar past end",
         [] {
             TarEntry e{"pouchdb/000003.log", "x"};
             // Octal 2000 is 1024 bytes, but the one-byte content fills only a single 512-byte
             // block. The end marker has to go as well, since its two zero blocks would supply the
             // bytes that are lacking.
             e.sizeField = "00000002000";
             return gzip(TarBuilder().add(e).withoutEnd().build());
         },
         "The save is damaged: pouchdb/000003.log runs past the end of its archive."},
        {"other unit", [] { return gzip(TarBuilder().file("type.txt", "HMS-4X\n").build()); },
         "This is a Clear-Com save of a HMS-4X. Rigmere reads Arcadia Central Station saves; that kind is not read yet."},
        {"no logs, five members",
         [] {
             // The sentence lists no more than four members, so the fifth, e, does not appear in
             // it.
             return gzip(TarBuilder().file("a", "").file("b", "").file("c", "").file("d", "").file("e", "").build());
         },
         "This is not an Arcadia configuration save: it holds a, b, c, d, and no configuration database."},
        {"no members", [] { return gzip(std::string(1024, '\0')); },
         "This is not an Arcadia configuration save: it holds nothing, and no configuration database."},
        {"table files",
         [] {
             // A log has to be present for this sentence. Table files alone are reported as not
             // being a save.
             return gzip(TarBuilder()
                             .file("pouchdb/000003.log", "")
                             .file("pouchdb/000004.ldb", "")
                             .file("pouchdb/000005.sst", "")
                             .build());
         },
         "This save keeps part of its database in table files (pouchdb/000004.ldb, pouchdb/000005.sst), which Rigmere "
         "does not read."},
        {"record past end", [] { return oneLogSave(LogWriter().raw("abc", 1, 500).bytes()); },
         "The save is damaged: its database ends inside a record."},
        {"record type", [] { return oneLogSave(LogWriter().raw("abcdefghijklm", 5).bytes()); },
         "The save is damaged: its database has a record of a kind LevelDB does not write (5)."},
        {"record type zero", [] { return oneLogSave(LogWriter().raw("abc", 0).bytes()); },
         "The save is damaged: its database has a record of a kind LevelDB does not write (0)."},
        {"batch too short", [] { return oneLogSave(batchLog("12345678901")); },
         "The save is damaged: a database record is too short."},
        {"batch promises more", [] { return oneLogSave(batchLog(Batch().put("k", "v").bytes(2))); },
         "The save is damaged: a database record is cut short."},
        {"twelve bytes with a count", [] { return oneLogSave(batchLog(Batch().bytes(1))); },
         "The save is damaged: a database record is cut short."},
        {"six-byte varint",
         [] { return oneLogSave(batchLog(Batch().bytes(1) + std::string("\x01\xff\xff\xff\xff\xff\x01", 7))); },
         "The save is damaged: a database record is cut short."},
        {"key past end", [] { return oneLogSave(batchLog(Batch().bytes(1) + std::string("\x01\x7fkey", 5))); },
         "The save is damaged: a database record is cut short."},
        {"missing body",
         [] {
             Batch b;
             // The revision points to sequence 7, and no body is stored under that number.
             b.put(documentKey + "3.20.1", R"({"winningRev":"1-a","rev_map":{"1-a":7}})");
             return oneLogSave(batchLog(b.bytes()));
         },
         "The save is damaged: its database names a record (3.20.1) it does not hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built outside the try block, so that only the parser's own errors are compared.
        std::string file = c.file();
        try {
            ArcadiaParser::parse(file, "show.cca", std::nullopt);
            // Reached only when the parser accepts the file, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const IntercomFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.sentence);
        }
    }
}

TEST(ArcadiaSaveErrors, LogErrorSentences) {
    // These messages come straight from the factory functions, so no input file is needed.
    EXPECT_STREQ(IntercomLogError::notAnEventLog().what(),
                 "This is not an Arcadia event log (CCM's Event Log export, a .csv headed \u201C"
                 "Event Log Export\u201D).");
    EXPECT_STREQ(IntercomLogError::notASnapshot().what(),
                 "This zip is not an Arcadia Support Info snapshot: it holds no unit logs and no configuration.");
}

TEST(ArcadiaSaveErrors, IntakeChecksComeInOrder) {
    // Another unit's save without logs is another unit, not "no database".
    auto kindOf = [](const std::string& file) {
        try {
            ArcadiaParser::parse(file, "x.cca", std::nullopt);
        } catch (const IntercomFileError& e) {
            return e.kind();
        }
        // Returned when nothing was thrown. It differs from both kinds expected below, so a file
        // that is wrongly accepted still fails the check.
        return IntercomFileError::Kind::damaged;
    };
    // The file has another unit's type and also lacks a log, so the result shows which check runs
    // first.
    EXPECT_EQ(kindOf(gzip(TarBuilder().file("type.txt", "HMS-4X").file("pouchdb/a.ldb", "").build())),
              IntercomFileError::Kind::otherUnit);
    // Table files without a log: not a save at all.
    EXPECT_EQ(kindOf(gzip(TarBuilder().file("pouchdb/000004.ldb", "").build())), IntercomFileError::Kind::notASave);
    // A missing or empty type reads as the Central Station's.
    EXPECT_NO_THROW(ArcadiaParser::parse(gzip(TarBuilder().file("pouchdb/000003.log", "").build()), "x.cca", std::nullopt));
    // A lone line break counts as an empty type, and an empty log is a valid database without
    // documents.
    EXPECT_NO_THROW(ArcadiaParser::parse(
        gzip(TarBuilder().file("type.txt", "\n").file("pouchdb/000003.log", "").build()), "x.cca", std::nullopt));
}

TEST(ArcadiaSaveErrors, TheFirstBrokenDocumentByIdIsNamed) {
    // Written in reverse id order; the sentence names the smallest id whatever
    // order the store met them in.
    Batch b;
    // All four point to the absent sequence 7, so each could be the one reported. 1.04.2 is
    // written last and sorts first, which tells sorting apart from order of arrival.
    for (const char* id : {"3.20.9", "3.20.5", "3.20.10", "1.04.2"})
        b.put(documentKey + id, R"({"winningRev":"1-a","rev_map":{"1-a":7}})");
    try {
        ArcadiaParser::parse(oneLogSave(batchLog(b.bytes())), "x.cca", std::nullopt);
        FAIL();
    } catch (const IntercomFileError& e) {
        EXPECT_STREQ(e.what(), "The save is damaged: its database names a record (1.04.2) it does not hold.");
    }
}

// Records, documents and keys beyond what a real save writes are refused as
// damaged, before their bytes are copied or decoded.
TEST(ArcadiaSaveErrors, OversizedRecordsDocumentsAndKeys) {
    using memorytest::MiB;
    // Builds an unfinished record just larger than the given size. For 64 MiB and LevelDB's 32 KiB
    // blocks that is one first fragment and 2048 middle ones.
    auto recordOf = [](size_t bytes) {
        // One first fragment and as many middle ones as it takes, never a last.
        const std::string fragment(LogWriter::blockSize - 7, 'r');
        // Each fragment leaves seven bytes for the record header, so every one fills its block
        // exactly and no padding is needed.
        LogWriter log;
        log.raw(fragment, 2);
        for (size_t joined = fragment.size(); joined <= bytes; joined += fragment.size()) log.raw(fragment, 3);
        return log.bytes();
    };
    // One document whose label alone is 17 MiB.
    const std::string label = batchLog(
        Batch().put(sequenceKey + "1", R"({"type":"NEP-ARCADIA","data":{"label":")" + std::string(17 * MiB, 'L') + R"("}})")
            .bytes());
    const std::vector<Case> cases{
        {"record beyond 64 MiB", [&] { return recordOf(64 * MiB); },
         "The save is damaged: a database record is larger than 64 MiB."},
        {"label of 17 MiB", [&] { return label; }, "The save is damaged: a database document is larger than 16 MiB."},
        {"key of 64 KiB and one byte", [] { return batchLog(Batch().put(std::string(65537, 'k'), "v").bytes()); },
         "The save is damaged: a database key is larger than 64 KiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log = c.file();
        try {
            // Calls the log reader directly, without gzip and tar around it, so the limits are
            // shown to be its own.
            LevelLog::writes(log);
            ADD_FAILURE() << "read";
        } catch (const IntercomFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.sentence);
        }
    }
    // Through the whole reader, the label costs the unpacked save and the
    // record joined from it, not copies and a parsed tree besides.
    std::string save = oneLogSave(label);
    auto peak = memorytest::peakBytes([&] { ArcadiaParser::parse(save, "x.cca", std::nullopt); });
    ASSERT_TRUE(peak);
    // The unpacked save and the joined record take about 17 MiB each, roughly 34 MiB together. The
    // bound leaves room for working buffers on top of that.
    EXPECT_LT(*peak, 72 * MiB);
}

// Documents within the limit one by one but beyond it together are refused
// by the length of their text, before any is decoded into a tree many times
// that size.
TEST(ArcadiaSaveErrors, DocumentsBeyondTheirTotalAreRefusedUndecoded) {
    using memorytest::MiB;
    // An array of empty objects costs three bytes of text per element but a whole node once
    // decoded. At 11 MiB that is nearly four million elements.
    std::string body = R"({"x":[)";
    while (body.size() < 11 * MiB) body += "{},";
    body += "{}]}";
    Batch batch;
    // Three bodies of 11 MiB make 33 MiB, just over the total limit, while each stays below the 16
    // MiB allowed for one. Each needs its own sequence number and document record to count
    // separately.
    for (int seq = 1; seq <= 3; ++seq) {
        batch.put(sequenceKey + std::to_string(seq), body);
        batch.put(documentKey + "3.20." + std::to_string(seq),
                  R"({"winningRev":"1-a","rev_map":{"1-a":)" + std::to_string(seq) + "}}");
    }
    const std::string save = oneLogSave(batchLog(batch.bytes()));
    try {
        ArcadiaParser::parse(save, "x.cca", std::nullopt);
        ADD_FAILURE() << "read";
    } catch (const IntercomFileError& e) {
        EXPECT_STREQ(e.what(), "The save is damaged: its database documents are larger than 32 MiB in all.");
    }
    auto peak = memorytest::peakBytes([&] { ArcadiaParser::parse(save, "x.cca", std::nullopt); });
    ASSERT_TRUE(peak);
    // Generous for several copies of the 33 MiB of text, but far too small for the trees of some
    // eleven million elements.
    EXPECT_LT(*peak, 160 * MiB);
}

// A record whose first fragment declares a document far beyond the limit,
// its bytes really there (they pack to almost nothing): refused from the
// declared length while the save is still being unpacked, not after the
// whole archive and the joined record are in memory.
TEST(ArcadiaSaveErrors, DeclaredDocumentSizeRefusedBeforeTheRestIsUnpacked) {
    using memorytest::MiB;
    // 48 MiB is above the document limit and below the 64 MiB record limit, so the document's
    // sentence is the one expected. The bytes are not JSON either, which goes unreported because
    // the length is checked first.
    const std::string save = oneLogSave(
        batchLog(Batch().put(sequenceKey + "1", std::string(48 * MiB, 'P')).bytes()));
    try {
        ArcadiaParser::parse(save, "x.cca", std::nullopt);
        ADD_FAILURE() << "read";
    } catch (const IntercomFileError& e) {
        EXPECT_STREQ(e.what(), "The save is damaged: a database document is larger than 16 MiB.");
    }
    // The save is parsed a second time for its memory use alone. The error is expected and
    // swallowed here, since its text was checked above.
    auto peak = memorytest::peakBytes([&] {
        try {
            ArcadiaParser::parse(save, "x.cca", std::nullopt);
        } catch (const IntercomFileError&) {
        }
    });
    ASSERT_TRUE(peak);
    // The bound is a third of the body's 48 MiB, so a reader that unpacked all of it before
    // refusing could not stay below it.
    EXPECT_LT(*peak, 16 * MiB);
}
