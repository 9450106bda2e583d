/*
 * Runs ZipReader over archives built in memory by ZipBuilder, some well formed and some damaged a
 * field at a time. The helpers at the top turn a string into bytes, open a reader on it and bring
 * its outcome down to a plain value: text, std::nullopt for a name that is absent, or the sentence
 * of a ZipError. Opening reads the directory, so a damaged or overlapping directory is refused
 * there, while a bad header or bad data of one entry shows only when that entry is extracted.
 * Sentences are compared whole, so a change of wording in ZipError has to be made here too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "../fixtures/PeakMemory.h"
#include "../fixtures/CpuTime.h"
#include "../fixtures/zip/ZipBombs.h"
#include "../fixtures/zip/ZipBuilder.h"
#include "util/ZipReader.h"

using namespace rigmere;
using namespace rigmere::ziptest;

namespace {

// The span only views the string, so the string must outlive it. A temporary made from a literal
// lasts to the end of the full expression, which is enough for a call that reads the bytes at
// once.
std::span<const std::byte> asBytes(const std::string& s) {
    return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

std::string asText(const ZipReader::Bytes& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Many tests pass a temporary archive and go on using the reader after it is gone, so they depend
// on the reader holding bytes of its own and not a view of the argument.
ZipReader open(const std::string& zip) { return ZipReader(asBytes(zip)); }

// Keeps an absent name (std::nullopt) apart from an entry that is present and empty (""). A
// ZipError passes through, so a damaged entry does not look like a missing one.
std::optional<std::string> extractText(const ZipReader& r, std::string_view name) {
    auto data = r.extract(name);
    if (!data) return std::nullopt;
    return asText(*data);
}

// The sentence a failing call gives, or "" when it succeeds.
template <typename F>
std::string sentenceOf(F&& f) {
    // Only ZipError is caught: an exception of another type leaves the helper and fails the test.
    // What f returns is dropped, and since no expected sentence is empty, a call that wrongly
    // succeeds fails its comparison.
    try {
        f();
    } catch (const ZipError& e) {
        return e.what();
    }
    return "";
}

std::string text(size_t n) {
    std::string s;
    s.reserve(n);
    // The text is the same on every run. It begins a, h, o, v, c, and at i = 13 the sum is 91 + 1
    // = 92, where 92 % 26 = 14 gives o. The i / 13 term stretches the repeat from 26 letters to
    // 169, still short enough for deflate to shrink long texts well. With lowercase letters only,
    // it can never contain a PK signature.
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + (i * 7 + i / 13) % 26));
    return s;
}

}  // namespace

TEST(ZipReader, ListsAndExtractsStoredAndDeflatedEntries) {
    std::string big = text(200000);
    std::string zip = ZipBuilder()
                          .stored("hostname.txt", "stage-left\n")
                          .stored("logs/", "")
                          .deflated("logs/controller.log", big)
                          .build();
    ZipReader r = open(zip);
    ASSERT_EQ(r.entries().size(), 3u);
    // The text and its newline are 11 bytes, and a stored entry (method 0) takes as many bytes
    // packed as unpacked, so both sizes are 11.
    EXPECT_EQ(r.entries()[0], (ZipEntry{"hostname.txt", 0, 11, 11, 0}));
    EXPECT_EQ(r.entries()[1].name, "logs/");
    EXPECT_EQ(r.entries()[2].method, 8);
    EXPECT_EQ(r.entries()[2].uncompressedSize, 200000);
    EXPECT_LT(r.entries()[2].compressedSize, 200000);
    EXPECT_EQ(asText(r.bytes()), zip);

    EXPECT_EQ(extractText(r, "hostname.txt"), "stage-left\n");
    // A folder entry is present with no data, so it gives an empty text and not std::nullopt.
    EXPECT_EQ(extractText(r, "logs/"), "");
    EXPECT_EQ(extractText(r, "logs/controller.log"), big);
    // Names match by exact case, and a name that is not listed is an ordinary result rather than
    // an error.
    EXPECT_EQ(extractText(r, "HOSTNAME.TXT"), std::nullopt);
    EXPECT_EQ(extractText(r, "missing"), std::nullopt);
}

TEST(ZipReader, LooksLikeZipChecksOnlyLengthAndMagic) {
    // Five bytes beginning with PK pass, although what follows is no local header signature. The
    // four bytes of a real signature alone are too short below, yet the constructor calls those
    // same four bytes a damaged archive, so the two checks do not draw the same line.
    EXPECT_TRUE(ZipReader::looksLikeZip(asBytes("PK\x01\x02\x03")));
    EXPECT_TRUE(ZipReader::looksLikeZip(asBytes(ZipBuilder().stored("a", "b").build())));
    EXPECT_FALSE(ZipReader::looksLikeZip(asBytes("PK\x03\x04")));
    EXPECT_FALSE(ZipReader::looksLikeZip(asBytes("<?xml version")));
    EXPECT_FALSE(ZipReader::looksLikeZip(asBytes("")));
}

TEST(ZipReader, ErrorSentences) {
    EXPECT_STREQ(ZipError::notAZip().what(), "This is not a zip archive.");
    EXPECT_STREQ(ZipError::corrupt("data of logs/controller.log").what(),
                 "The zip archive is damaged: data of logs/controller.log.");
    EXPECT_STREQ(ZipError::unsupported("compression method 12").what(),
                 "The zip archive uses compression method 12, which Rigmere does not read.");
    EXPECT_EQ(ZipError::unsupported("zip64").kind(), ZipError::Kind::unsupported);
    EXPECT_EQ(ZipError::corrupt("entry name").detail(), "entry name");

    // 64 << 20 is 67108864 bytes, written as 64 MiB. The last argument tells whose limit was
    // passed: false for the entry's own, true for the total over the entries, which gives the
    // sentence with "with b its entries". refusal() puts the caller's words in place of "The zip
    // archive" and keeps the rest.
    ZipError alone = ZipError::tooLarge("logs/a.log", 64 << 20, false);
    EXPECT_STREQ(alone.what(), "The zip archive is too large to read: logs/a.log unpacks to more than 64 MiB.");
    EXPECT_EQ(alone.refusal("This console report"),
              "This console report is too large to read: logs/a.log unpacks to more than 64 MiB.");
    EXPECT_EQ(ZipError::tooLarge("b", 4096, true).refusal("This export"),
              "This export is too large to read: with b its entries unpack to more than 4 KiB.");
    EXPECT_EQ(ZipError::tooLarge("b", 1000, false).kind(), ZipError::Kind::tooLarge);
}

TEST(ZipReader, EmptyArchiveHasNoEntries) {
    // An archive without entries is just its end record. It opens normally, and lookups in it find
    // nothing instead of throwing.
    ZipReader r = open(ZipBuilder().build());
    EXPECT_TRUE(r.entries().empty());
    EXPECT_EQ(r.extract("anything"), std::nullopt);
    EXPECT_EQ(r.extractSuffix("anything"), std::nullopt);
}

TEST(ZipReader, EndRecordSearchCoversTheLongestComment) {
    ZipBuilder longest;
    // The end record holds the comment's length in 16 bits, so 65535 is the most it can state. The
    // record then starts 22 + 65535 = 65557 bytes before the end, which is as far back as the
    // search has to reach.
    longest.stored("a.txt", "A").comment(std::string(65535, 'c'));
    std::string zip = longest.build();
    EXPECT_EQ(open(zip).entries().size(), 1u);

    // One byte beyond the longest comment puts the record out of reach.
    EXPECT_EQ(sentenceOf([&] { open(zip + "x"); }),
              "The zip archive is damaged: its central directory end record is missing.");

    // A comment holding an end record of its own wins: it is nearer the end.
    std::string fake = ZipBuilder().build();  // 22 bytes: an empty directory
    // The outer record would list a.txt, so an empty list shows that the inner record was the one
    // read.
    std::string shadowed = ZipBuilder().stored("a.txt", "A").comment("note " + fake).build();
    EXPECT_TRUE(open(shadowed).entries().empty());
}

// Archives whose directory cannot be read: each gives its sentence and no entries.
TEST(ZipReader, RefusesDamagedDirectories) {
    const std::string good = ZipBuilder().stored("a.txt", "alpha").deflated("b.txt", text(500)).build();
    // Without a comment the end record is exactly 22 bytes. The cases below patch it at +10
    // (number of entries), +12 (size of the directory) and +16 (offset of the directory).
    const size_t end = good.size() - 22;
    const size_t directory = good.find("PK\x01\x02");

    // Each change works on a fresh copy, so a case holds one kind of damage and leaves good intact
    // for the next.
    auto with = [&](auto change) {
        std::string z = good;
        change(z);
        return z;
    };
    struct Case {
        const char* what;
        std::string zip;
        const char* sentence;
    };
    const std::string notAZip = "This is not a zip archive.";
    // A file that opens as an archive and lost its end is a damaged archive.
    const char* lostEnd = "The zip archive is damaged: its central directory end record is missing.";
    // Data without an end record is called damaged only if it opens with the full four-byte local
    // signature; three bytes are not enough. Cutting 30 bytes off the front keeps the end record,
    // but the directory it places now ends 8 bytes past the data. A count of 0xFFFE stays one
    // below the zip64 mark, so reading goes on to a third record that is not there. The record cut
    // off by the data's end has its directory size set to 0, or the range check would refuse it
    // first with another sentence.
    std::vector<Case> cases = {
        {"empty data", "", "This is not a zip archive."},
        {"21 bytes", std::string(21, '\0'), "This is not a zip archive."},
        {"22 zero bytes", std::string(22, '\0'), "This is not a zip archive."},
        {"plain text", text(70000), "This is not a zip archive."},
        {"truncated before the end record", good.substr(0, end + 10), lostEnd},
        {"truncated inside the first entry", good.substr(0, 12), lostEnd},
        {"only the first entry's signature", good.substr(0, 4), lostEnd},
        {"three bytes of a signature", good.substr(0, 3), "This is not a zip archive."},
        {"another signature first", "PK\x05\x05" + good.substr(4, end - 4), "This is not a zip archive."},
        {"truncated at the front", good.substr(30), "The zip archive is damaged: central directory past the end."},
        {"wrong end signature", with([&](std::string& z) { z[end + 3] = 0x07; }), lostEnd},
        {"entry count 0xFFFF", with([&](std::string& z) { patch16(z, end + 10, 0xFFFF); }),
         "The zip archive uses zip64, which Rigmere does not read."},
        {"directory offset 0xFFFFFFFF", with([&](std::string& z) { patch32(z, end + 16, 0xFFFFFFFF); }),
         "The zip archive uses zip64, which Rigmere does not read."},
        {"directory offset past the end", with([&](std::string& z) { patch32(z, end + 16, 0x7FFFFFF0); }),
         "The zip archive is damaged: central directory past the end."},
        {"directory size past the end", with([&](std::string& z) { patch32(z, end + 12, 0xFFFFFFF0); }),
         "The zip archive is damaged: central directory past the end."},
        {"count beyond the records", with([&](std::string& z) { patch16(z, end + 10, 0xFFFE); }),
         "The zip archive is damaged: central directory record 3 of 65534 (after b.txt) is cut off by the end of "
         "the file."},
        {"wrong directory signature", with([&](std::string& z) { z[directory + 2] = 0x03; }),
         "The zip archive is damaged: central directory record 1 of 2 does not begin with a record signature."},
        {"record cut off by the data's end",
         with([&](std::string& z) { patch32(z, end + 16, static_cast<uint32_t>(z.size() - 30)); patch32(z, end + 12, 0); }),
         "The zip archive is damaged: central directory record 1 of 2 is cut off by the end of the file."},
        {"name length past the end", with([&](std::string& z) { patch16(z, directory + 28, 0xFFFF); }),
         "The zip archive is damaged: entry name of central directory record 1 of 2 runs past the end of the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is extracted here, so the sentence has to come from opening alone.
        EXPECT_EQ(sentenceOf([&] { open(c.zip); }), c.sentence);
    }
}

// Entries whose data cannot be read: listing works, extraction gives the
// sentence, and the entries around it still extract.
TEST(ZipReader, RefusesDamagedEntries) {
    const std::string payload = text(5000);
    const std::string inflate = "The zip archive is damaged: x did not inflate to its stated size.";
    // Edits made to the finished archive, given where the entry's local
    // header and directory record start.
    using Patch = std::function<void(std::string& zip, size_t local, size_t record)>;
    // A case without a patch has its damage in the entry as it was added. The patch is for fields
    // that can only be changed once the whole archive is laid out.
    struct Case {
        const char* what;
        Entry entry;
        std::string sentence;
        Patch patch = nullptr;
    };
    // The reader goes by the directory's method: the case that is no deflate stream is added
    // stored, to keep its 0xFF bytes as they are, and then only its directory record is switched
    // to method 8. Its first bits ask for deflate's reserved block type, so decoding fails at
    // once. A stated size of 5001 is one byte more than the stream gives. An offset of size - 29
    // leaves 29 bytes, one short of a local header's fixed 30.
    std::vector<Case> cases = {
        {"method 12", Entry("x", "raw bytes", 12), "The zip archive uses compression method 12, which Rigmere does not read."},
        {"method 99 (encrypted)", Entry("x", "raw bytes", 99), "The zip archive uses compression method 99, which Rigmere does not read."},
        {"stated size larger", Entry("x", payload, 8).statingUncompressed(5001), inflate},
        {"stated size at the cap", Entry("x", payload, 8).statingUncompressed(1u << 30), inflate},
        {"stated size beyond the cap", Entry("x", payload, 8).statingUncompressed(0xFFFFFFFF), inflate},
        {"compressed size cut short", Entry("x", payload, 8).statingCompressed(20), inflate},
        {"not a deflate stream", Entry("x", std::string(40, '\xFF')), inflate,
         [](std::string& z, size_t, size_t record) { patch16(z, record + 10, 8); }},
        {"compressed size past the end", Entry("x", payload, 8).statingCompressed(0x7FFFFFFF), "The zip archive is damaged: data of x."},
        {"stored size past the end", Entry("x", payload).statingCompressed(0xFFFFFFFF), "The zip archive is damaged: data of x."},
        {"local extra past the end", Entry("x", payload), "The zip archive is damaged: data of x.",
         [](std::string& z, size_t local, size_t) { patch16(z, local + 28, 0xFFFF); }},
        {"header offset past the end", Entry("x", payload).statingOffset(0xFFFFFF00), "The zip archive is damaged: local header of x."},
        {"header cut off by the data's end", Entry("x", payload), "The zip archive is damaged: local header of x.",
         [](std::string& z, size_t, size_t record) { patch32(z, record + 42, static_cast<uint32_t>(z.size() - 29)); }},
        {"wrong local signature", Entry("x", payload), "The zip archive is damaged: local header of x.",
         [](std::string& z, size_t local, size_t) { z[local + 3] = 0x05; }},
        {"header offset at the directory", Entry("x", payload), "The zip archive is damaged: local header of x.",
         [](std::string& z, size_t, size_t record) { patch32(z, record + 42, static_cast<uint32_t>(z.find("PK\x01\x02"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged entry stands between two good ones, so the test shows that neither the entry
        // before it nor the one after it is affected.
        std::string zip = ZipBuilder().stored("first.txt", "one").add(c.entry).stored("last.txt", "three").build();
        if (c.patch) {
            // Searching from 1 skips the header of first.txt at offset 0 and finds that of x; the
            // next line likewise steps over the first directory record. The patched entries are
            // all stored, as lowercase text or 0xFF bytes, so their data cannot hold a signature
            // that would mislead the search.
            size_t local = zip.find("PK\x03\x04", 1);
            size_t record = zip.find("PK\x01\x02", zip.find("PK\x01\x02") + 1);
            c.patch(zip, local, record);
        }
        // Opening must succeed even for a compressed size that runs past the end of the archive.
        // Only a size that reaches into the next entry while staying inside the archive is refused
        // at opening, as RefusesOverlappingEntries shows.
        ZipReader r = open(zip);
        ASSERT_EQ(r.entries().size(), 3u);
        EXPECT_EQ(r.entries()[1].name, "x");
        EXPECT_EQ(sentenceOf([&] { r.extract("x"); }), c.sentence);
        // The same reader fails a second time with the same sentence and then still serves its
        // neighbours, so a failed extraction must not change the reader.
        EXPECT_EQ(sentenceOf([&] { r.extractSuffix("x"); }), c.sentence);
        EXPECT_EQ(extractText(r, "first.txt"), "one");
        EXPECT_EQ(extractText(r, "last.txt"), "three");
    }
}

TEST(ZipReader, DamagedHeaderIsReportedBeforeUnsupportedMethod) {
    // The entry has two faults, a method that is not read and an offset past the end. The header
    // has to be checked first, or a damaged archive would be reported as merely unsupported.
    std::string zip = ZipBuilder().add(Entry("x.bz2", "raw", 12).statingOffset(0x7FFFFFFF)).build();
    EXPECT_EQ(sentenceOf([&] { open(zip).extract("x.bz2"); }), "The zip archive is damaged: local header of x.bz2.");
}

TEST(ZipReader, StatedSizesDecideTheDeflatedResult) {
    std::string payload = text(3000);
    std::string zip = ZipBuilder()
                          .add(Entry("short", payload, 8).statingUncompressed(1000))
                          .add(Entry("zero", payload, 8).statingUncompressed(0))
                          .add(Entry("zero-garbage", std::string(9, '\xFF')).statingUncompressed(0))
                          .add(Entry("stored-lies", "stored bytes").statingUncompressed(999999))
                          .build();
    // The first hit is the record of "short", and two more steps reach the third record,
    // "zero-garbage". It was added stored to keep its nine 0xFF bytes unchanged, and setting its
    // method to 8 afterwards makes them a deflate stream that could not be decoded.
    size_t garbage = zip.find("PK\x01\x02");
    for (int i = 0; i < 2; ++i) garbage = zip.find("PK\x01\x02", garbage + 1);
    patch16(zip, garbage + 10, 8);
    ZipReader r = open(zip);
    // A stream longer than its stated size is damaged, not cut short.
    EXPECT_EQ(sentenceOf([&] { r.extract("short"); }),
              "The zip archive is damaged: short inflates to more than its stated size.");
    // A stated size of 0 decodes nothing, whatever the bytes.
    EXPECT_EQ(extractText(r, "zero"), "");
    EXPECT_EQ(extractText(r, "zero-garbage"), "");
    // A stored entry's stated size is not compared.
    EXPECT_EQ(extractText(r, "stored-lies"), "stored bytes");
}

TEST(ZipReader, HugeStatedSizeCostsNoHugeBuffer) {
    // A few bytes claiming just under the cap fail fast: the output buffer grows
    // only with what actually inflates.
    std::string zip = ZipBuilder().add(Entry("bomb", "tiny", 8).statingUncompressed((1u << 30) - 1)).build();
    ZipReader r = open(zip);
    // The sentence alone would not show the cost, since entries stating the cap or more get the
    // same one in RefusesDamagedEntries. The bound on the time spent is what can catch a buffer
    // filled in advance to the stated size.
    const auto spent = cputime::of([&] {
        EXPECT_EQ(sentenceOf([&] { r.extract("bomb"); }),
                  "The zip archive is damaged: bomb did not inflate to its stated size.");
    });
    EXPECT_LT(spent, std::chrono::seconds(2));
}

// The hand-made stream of the bomb generator inflates to exactly what it says.
TEST(ZipReader, ZeroStreamsInflateToTheirSize) {
    // The largest is near deflate's greatest ratio, which bounds the first buffer.
    for (uint32_t n : {0u, 1u, 258u, 259u, 260u, 100000u, 4u << 20}) {
        // 258 bytes is the longest copy deflate can make, so one literal zero and one full copy
        // give 259. The sizes 258, 259 and 260 stand just below, at and just above that point,
        // while 0 and 1 need no copy at all.
        SCOPED_TRACE(n);
        ZipReader r = open(ZipBuilder().add(bomb("z", n, n)).build());
        EXPECT_EQ(extractText(r, "z"), std::string(n, '\0'));
    }
}

// Caps and budgets: what a reader allows is checked against the stated size
// before anything is inflated, and a stream never inflates past that size.
TEST(ZipReader, LimitsRefuseEntriesBeforeInflating) {
    const uint32_t kib = 1024;
    std::string zip = ZipBuilder()
                          .add(bomb("a", 300 * kib, 300 * kib))
                          .add(bomb("b", 300 * kib, 300 * kib))
                          .stored("c", std::string(300 * kib, 's'))
                          .add(bomb("big", 1024 * kib, 1024 * kib))
                          .add(bomb("liar", 1024 * kib, 100 * kib))
                          .build();
    ZipReader r = open(zip);

    // The budget is shared by the calls and shrinks with each success: 800 - 300 for a leaves 500,
    // and b later leaves 200. Then c needs 300 and is refused, with the sentence naming the 800
    // KiB the budget began with and not the 200 left.
    ZipBudget budget(800 * kib);
    EXPECT_EQ(r.extract("a", {512 * kib, budget})->size(), 300 * kib);
    EXPECT_EQ(budget.remaining(), 500 * kib);
    // Over the entry's own cap: refused, nothing taken from the budget.
    EXPECT_EQ(sentenceOf([&] { r.extract("b", {256 * kib, budget}); }),
              "The zip archive is too large to read: b unpacks to more than 256 KiB.");
    EXPECT_EQ(budget.remaining(), 500 * kib);
    EXPECT_EQ(r.extractSuffix("b", {512 * kib, budget})->size(), 300 * kib);
    // A stored entry counts its stored bytes.
    EXPECT_EQ(sentenceOf([&] { r.extractWhole(r.entries()[2], {512 * kib, budget}); }),
              "The zip archive is too large to read: with c its entries unpack to more than 800 KiB.");
    // This entry passes both its own cap and the 200 KiB left in the budget. The entry's cap is
    // the one reported, so it is checked before the budget.
    EXPECT_EQ(sentenceOf([&] { r.extract("big", {512 * kib, budget}); }),
              "The zip archive is too large to read: big unpacks to more than 512 KiB.");
    // A stated size under the cap that the stream outruns stops one byte past it.
    ZipBudget fresh(800 * kib);
    // The stated 100 KiB fits both limits, so inflating starts, and the 1024 KiB stream is caught
    // only when it passes its stated size.
    EXPECT_EQ(sentenceOf([&] { r.extract("liar", {512 * kib, fresh}); }),
              "The zip archive is damaged: liar inflates to more than its stated size.");
    // A failed extraction costs nothing from the budget, even when it failed after inflating had
    // begun.
    EXPECT_EQ(fresh.remaining(), 800 * kib);
    try {
        r.extract("big", {512 * kib, fresh});
        // Without this line, an extraction that wrongly succeeded would skip the catch block and
        // let the test pass.
        ADD_FAILURE() << "extracted";
    } catch (const ZipError& e) {
        EXPECT_EQ(e.kind(), ZipError::Kind::tooLarge);
        EXPECT_EQ(e.detail(), "big");
        EXPECT_EQ(e.limit(), 512 * kib);
        // False means that limit() is the entry's own cap and not the total of the budget.
        EXPECT_FALSE(e.wholeArchive());
    }
}

TEST(ZipReader, BombsCostWhatTheLimitsAllow) {
    using memorytest::MiB;
    // 256 MiB stated and inflating to match; and 256 MiB behind a stated 1 MiB.
    std::string zip = ZipBuilder().add(bomb("honest", 256u << 20, 256u << 20)).add(bomb("liar", 256u << 20, 1 << 20)).build();
    // The reader is opened inside the measured call so that its copy of the archive counts. Both
    // entries fit no limit by accident: the honest one states 256 MiB against a cap of 16, while
    // the liar states 1 MiB, passes the cap and the budget, and must be stopped as it inflates.
    auto peak = memorytest::peakBytes([&] {
        ZipReader r = open(zip);
        ZipBudget budget(64 * MiB);
        EXPECT_THROW(r.extract("honest", {16 * MiB, budget}), ZipError);
        EXPECT_THROW(r.extract("liar", {16 * MiB, budget}), ZipError);
    });
    // If no peak could be measured, the test fails here instead of passing without having checked
    // anything.
    ASSERT_TRUE(peak);
    // The archive's copy (3.4 MB) and one stated MiB inflated.
    EXPECT_LT(*peak, 16 * MiB);
}

// Directory records that point into the data of others, as a small archive
// listing one highly compressible stream many times does.
TEST(ZipReader, RefusesOverlappingEntries) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) names.push_back("logs/copy-" + std::to_string(i) + ".log");
    ZipBuilder same;
    overlapping(same, names, text(4000));
    // Opening itself refuses the archive, before any of the 16 copies can be extracted. The
    // sentence names the first pair that collides, the later entry before the earlier one.
    EXPECT_EQ(sentenceOf([&] { open(same.build()); }),
              "The zip archive is damaged: data of logs/copy-1.log overlap those of logs/copy-0.log.");

    // An entry whose stated compressed size reaches into the next entry's header.
    std::string zip = ZipBuilder().add(Entry("a", text(500), 8)).stored("b", "bee").build();
    ZipReader whole = open(zip);
    std::string longer = zip;
    // Offset 20 of a directory record is the compressed size, and the first record is that of a.
    // Its data end exactly where b's local header begins, so one byte more is the smallest
    // possible overlap. The unpatched archive opens, which shows that entries may touch.
    patch32(longer, longer.find("PK\x01\x02") + 20, static_cast<uint32_t>(whole.entries()[0].compressedSize + 1));
    EXPECT_EQ(sentenceOf([&] { open(longer); }), "The zip archive is damaged: data of b overlap those of a.");
}

TEST(ZipReader, DuplicatesAndSuffixesTakeTheFirstInDirectoryOrder) {
    ZipReader r = open(ZipBuilder()
                           .stored("a/config.json", "nested")
                           .stored("config.json", "top")
                           .stored("config.json", "second top")
                           .stored("export/olddevices.json", "old")
                           .stored("export/devices.json", "new")
                           .stored("logs/a/event.log", "deep")
                           .build());
    ASSERT_EQ(r.entries().size(), 6u);  // duplicates are listed
    EXPECT_EQ(extractText(r, "config.json"), "top");
    // A suffix search takes the first match in the directory, so "a/config.json" wins over the
    // exact name listed after it. extract, just above, compares whole names and gives "top".
    EXPECT_EQ(asText(*r.extractSuffix("config.json")), "nested");
    // A suffix has to begin at the start of a name or right after a slash.
    // "export/olddevices.json" comes first and ends in the same letters, but the character before
    // them is "d", so it is passed over.
    EXPECT_EQ(asText(*r.extractSuffix("devices.json")), "new");
    EXPECT_EQ(asText(*r.extractSuffix("olddevices.json")), "old");
    EXPECT_EQ(asText(*r.extractSuffix("a/event.log")), "deep");
    EXPECT_EQ(asText(*r.extractSuffix("logs/a/event.log")), "deep");
    EXPECT_EQ(r.extractSuffix("s.json"), std::nullopt);
    EXPECT_EQ(r.extractSuffix("gs/a/event.log"), std::nullopt);
    // An empty suffix would end every name, so it is made to match nothing instead of picking the
    // first entry.
    EXPECT_EQ(r.extractSuffix(""), std::nullopt);
}

TEST(ZipReader, NamesAreKeptAsStored) {
    // The reader hands these names out unaltered, including the empty one, and uses them only to
    // look entries up. A caller that builds a path from a name cannot assume that it stays inside
    // a folder.
    const std::vector<std::string> hostile = {"../../etc/passwd", "/etc/shadow", "C:\\Windows\\x.dll", "a/../../b", ""};
    ZipBuilder builder;
    for (const std::string& name : hostile) builder.stored(name, "payload of " + name);
    // 0xFE never occurs in UTF-8, and 0xC3 opens a two-byte character that the dot after it does
    // not complete, so each becomes one U+FFFD. The entry is then found under the converted name,
    // not under its stored bytes.
    builder.stored("code\xFEpage\xC3.txt", "latin");
    // The local extra field is 6 bytes and the directory's is 8. The start of the data has to be
    // worked out with the local length; with the directory's it would lie 2 bytes too far on.
    builder.add(Entry("with-extra.txt", "E").withExtras("LOCALX", "DIREXTRA", "a directory comment"));
    builder.stored("after.txt", "F");

    ZipReader r = open(builder.build());
    ASSERT_EQ(r.entries().size(), hostile.size() + 3);
    for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(r.entries()[i].name, hostile[i]);
        EXPECT_EQ(extractText(r, hostile[i]), "payload of " + hostile[i]);
    }

    // Invalid bytes become U+FFFD; ASCII is kept.
    EXPECT_EQ(r.entries()[hostile.size()].name, "code\xEF\xBF\xBDpage\xEF\xBF\xBD.txt");
    EXPECT_EQ(extractText(r, "code\xEF\xBF\xBDpage\xEF\xBF\xBD.txt"), "latin");
    // Extra fields and comments are skipped on both sides.
    EXPECT_EQ(extractText(r, "with-extra.txt"), "E");
    // This record follows the one with the extra field and the comment, so it is found only if
    // both were stepped over in full.
    EXPECT_EQ(extractText(r, "after.txt"), "F");
}

TEST(ZipReader, FailedConstructionAndExtractionLeaveNothingHalfDone) {
    std::string zip = ZipBuilder().stored("a", "1").add(Entry("b", "2").statingOffset(0x7FFFFFFF)).stored("c", "3").build();
    const ZipReader r = open(zip);
    // The failure happens on the copy, which must then still extract c and list the same entries
    // as the reader it was copied from. The bad offset of b does not stop the archive from
    // opening.
    ZipReader copy = r;
    EXPECT_THROW(copy.extract("b"), ZipError);
    EXPECT_EQ(extractText(copy, "c"), "3");
    EXPECT_EQ(copy.entries(), r.entries());
}
