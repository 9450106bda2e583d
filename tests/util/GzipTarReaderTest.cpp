/*
 * Feeds gzip and tar data built in memory, much of it deliberately malformed, to the two readers.
 * The gzip tests compare the unpacked bytes or the kind of GzipError thrown. The tar tests check
 * names, offsets and sizes from a whole reading, and hold an incremental header walk to the same
 * list. Expected tar offsets follow from 512-byte blocks: a header takes one, and data is padded
 * to a full block.
 */
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/intercom/SaveBuilder.h"
#include "util/GzipReader.h"
#include "util/TarReader.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

GzipError::Kind gzipFailure(const std::string& data) {
    try {
        GzipReader::inflate(data);
    } catch (const GzipError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return GzipError::Kind::notGzip;
}

}  // namespace

TEST(GzipReader, UnpacksMembersWithEveryHeaderField) {
    const std::string contents(5000, 'x');
    EXPECT_EQ(GzipReader::inflate(gzip(contents)), contents);
    GzipOptions all;
    // Bits 0x02, 0x04, 0x08 and 0x10 announce a header checksum, an extra field, a name and a
    // comment, which the reader has to step over to reach the compressed data.
    all.flags = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x80;  // FTEXT and reserved bits are ignored
    all.extra = "ab";
    all.name = "show.tar";
    all.comment = "saved";
    EXPECT_EQ(GzipReader::inflate(gzip(contents, all)), contents);
}

TEST(GzipReader, ClaimsOnlyTheMagicOfNineteenBytes) {
    // 3 + 16 bytes make 19. The check claims them although method 7 is not deflate; inflate then
    // refuses them. The last case has method 8 but 18 bytes, one too few.
    std::string nineteen = std::string("\x1f\x8b\x07", 3) + std::string(16, '\0');
    EXPECT_TRUE(GzipReader::looksLikeGzip(nineteen));
    EXPECT_FALSE(GzipReader::looksLikeGzip(nineteen.substr(0, 18)));
    EXPECT_EQ(gzipFailure(nineteen), GzipError::Kind::notGzip);  // method 7
    EXPECT_EQ(gzipFailure(std::string("\x1f\x8b\x08", 3) + std::string(15, '\0')), GzipError::Kind::notGzip);
}

TEST(GzipReader, RefusesHeadersThatReachTheTrailer) {
    GzipOptions unterminated;
    unterminated.flags = 0x08;
    unterminated.name = std::string(30, 'n');
    unterminated.unterminatedName = true;
    EXPECT_EQ(gzipFailure(gzip("abc", unterminated)), GzipError::Kind::headerRunsToEnd);
    GzipOptions longExtra;
    longExtra.flags = 0x04;
    longExtra.extra = "ab";
    // The field claims 65535 bytes but holds 2, so skipping it would pass the end of the data.
    longExtra.statedExtraLength = 0xFFFF;
    EXPECT_EQ(gzipFailure(gzip("abc", longExtra)), GzipError::Kind::headerRunsToEnd);
}

TEST(GzipReader, HoldsToTheStatedSize) {
    const std::string contents = "0123456789abcdef";
    // The contents are 16 bytes: a stated 10 cuts them to ten, and a stated 17 cannot be filled. 0
    // and one byte over 512 MiB are refused with a kind of their own.
    GzipOptions smaller;
    smaller.statedSize = 10;
    EXPECT_EQ(GzipReader::inflate(gzip(contents, smaller)), "0123456789");
    GzipOptions larger;
    larger.statedSize = 17;
    EXPECT_EQ(gzipFailure(gzip(contents, larger)), GzipError::Kind::wrongUnpackedSize);
    GzipOptions zero;
    zero.statedSize = 0;
    EXPECT_EQ(gzipFailure(gzip(contents, zero)), GzipError::Kind::badStatedSize);
    GzipOptions huge;
    huge.statedSize = (1u << 29) + 1;
    EXPECT_EQ(gzipFailure(gzip(contents, huge)), GzipError::Kind::badStatedSize);
    // A damaged stream.
    std::string broken = gzip(contents);
    // Without optional header fields the compressed data starts at byte 10. The low bits of 0xff
    // give block type 3, which deflate reserves, so unpacking fails there.
    broken[10] = '\xff';
    EXPECT_EQ(gzipFailure(broken), GzipError::Kind::wrongUnpackedSize);
}

TEST(GzipReader, ASmallFileStatingTheLargestSizeFailsWithoutClaimingIt) {
    // 19 bytes that ask for 512 MiB: the reader grows with what really
    // unpacks, so this fails at once and cheaply.
    GzipOptions huge;
    huge.statedSize = 1u << 29;
    std::string data = gzip("a", huge);
    EXPECT_LE(data.size(), 21u);
    EXPECT_EQ(gzipFailure(data), GzipError::Kind::wrongUnpackedSize);
    // A stream that really is large still comes back whole.
    std::string big(3 << 20, 'q');
    EXPECT_EQ(GzipReader::inflate(gzip(big)).size(), big.size());
}

TEST(TarReader, ListsRegularFilesWithTheirNames) {
    TarBuilder tar;
    // One leading ./ is dropped, so ././a becomes ./a. The prefix is joined on for
    // pouchdb/000005.log but ignored where the magic is notus. The long name before dir/ is used
    // up by that directory, so short keeps its own name.
    tar.file("type.txt", "  NEP-ARCADIA\r\n")
        .file("./pouchdb/000003.log", "log")
        .file("././a", "dot")
        .add({"000005.log", "prefixed", '0', "pouchdb"})
        .add({"000007.log", "foreign", '0', "pouchdb", "notus"})
        .add({"pouchdb", "", '5'})
        .longFile("pouchdb/" + std::string(120, 'l') + ".log", "long")
        .add({"././@LongLink", "dropped-long-name", 'L'})
        .add({"dir/", "", '5'})
        .file("short", "kept")
        .file("type.txt", "second");
    TarReader reader(tar.build());
    EXPECT_EQ(reader.names(), (std::vector<std::string>{"type.txt", "pouchdb/000003.log", "./a", "pouchdb/000005.log",
                                                        "000007.log", "pouchdb/" + std::string(120, 'l') + ".log",
                                                        "short", "type.txt"}));
    // Of two members named type.txt the first is read, and text() trims the blanks and line break
    // around it.
    EXPECT_EQ(reader.text("type.txt"), "NEP-ARCADIA");
    EXPECT_EQ(reader.file("pouchdb/000003.log"), "log");
    EXPECT_EQ(reader.text("missing"), "");
    EXPECT_FALSE(reader.file("missing"));
}

// Walking an archive while it arrives finds each member once, as soon as
// its header (and a long name's data) is in, named as the whole reading
// names it.
TEST(TarReader, HeaderWalkFindsMembersAsTheyArrive) {
    TarBuilder tar;
    tar.file("type.txt", "NEP-ARCADIA")
        .add({"000005.log", std::string(700, 'p'), '0', "pouchdb"})
        .add({"pouchdb", "", '5'})
        .longFile("pouchdb/" + std::string(120, 'l') + ".log", "long")
        .file("./short", "kept");
    const std::string archive = tar.build();
    const TarReader whole(archive);
    TarHeaderWalk walk;
    std::vector<TarReader::File> found;
    std::vector<size_t> foundAt;
    // Each call passes all that has arrived so far, not just the new part, so the walk has to
    // remember where it stopped. Steps of 100 may end short of the archive, hence the last call
    // with all of it.
    for (size_t arrived = 0; arrived <= archive.size(); arrived += 100) {
        walk.advance(std::string_view(archive).substr(0, arrived), [&](const TarReader::File& member) {
            found.push_back(member);
            foundAt.push_back(arrived);
        });
    }
    walk.advance(archive, [&](const TarReader::File& member) { found.push_back(member); });
    ASSERT_EQ(found.size(), whole.files().size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].name, whole.files()[i].name);
        EXPECT_EQ(found[i].offset, whole.files()[i].offset);
        EXPECT_EQ(found[i].size, whole.files()[i].size);
    }
    // A member is found with its header, before its data is all in.
    ASSERT_GE(foundAt.size(), 2u);
    // The second member's header ends at 1536 and its 700 bytes at 2236, so steps of 100 can
    // report it from 1600 on.
    EXPECT_LT(foundAt[1], whole.files()[1].offset + whole.files()[1].size);
}

TEST(TarReader, StopsAtAZeroBlockOrACutHeader) {
    EXPECT_TRUE(TarReader("").names().empty());
    EXPECT_TRUE(TarReader(std::string(1024, '\0') + TarBuilder().file("late", "x").build()).names().empty());
    // A 512-byte header and 100 bytes padded to 512 make 1024; the 76 left over are too few for a
    // header and end the list without an error.
    std::string cut = TarBuilder().file("a", std::string(100, 'a')).withoutEnd().build() + std::string(76, 'z');
    ASSERT_EQ(cut.size(), 1100u);
    EXPECT_EQ(TarReader(cut).names(), std::vector<std::string>{"a"});
}

TEST(TarReader, ReadsOctalSizesAndRefusesOthers) {
    TarEntry spaced{"a", std::string(1000, 'a')};
    // Octal 1750 is 512 + 448 + 40 = 1000, padded to 1024, which puts the data of b at 512 + 1024
    // + 512 = 2048.
    spaced.sizeField = "00000001750 ";
    TarReader reader(TarBuilder().add(spaced).file("b", "b").build());
    EXPECT_EQ(reader.files()[0].size, 1000u);
    EXPECT_EQ(reader.files()[1].offset, 512u + 1024u + 512u);

    // The first field is 1000 in tar's binary form, which this reader refuses as well; its NUL
    // bytes need the stated length 12.
    for (std::string field : {std::string("\x80\0\0\0\0\0\0\0\0\0\x03\xe8", 12), std::string("-0000000010"),
                              std::string("9"), std::string("      "), std::string("0x10")}) {
        TarEntry bad{"bad", "data"};
        bad.sizeField = field;
        try {
            TarReader r(TarBuilder().add(bad).build());
            ADD_FAILURE() << "accepted size field " << field;
        } catch (const TarError& e) {
            EXPECT_EQ(e.kind(), TarError::Kind::noSize);
        }
    }
}

TEST(TarReader, RefusesDataPastTheEnd) {
    TarEntry liar{"pouchdb/000003.log", "abc"};
    // Octal for 8589934591 bytes, against 3 really there.
    liar.sizeField = "77777777777";
    try {
        TarReader r(TarBuilder().add(liar).build());
        FAIL();
    } catch (const TarError& e) {
        EXPECT_EQ(e.kind(), TarError::Kind::runsPastEnd);
        EXPECT_EQ(e.name(), "pouchdb/000003.log");
    }
    // The header's own name is given, not a pending long name.
    TarBuilder tar;
    tar.add({"././@LongLink", std::string("very/long/name") + '\0', 'L'});
    TarEntry shortName{"short", "x"};
    // Octal 10000 is 4096, more than remains after this header.
    shortName.sizeField = "00000010000";
    tar.add(shortName);
    try {
        TarReader r(tar.build());
        FAIL();
    } catch (const TarError& e) {
        EXPECT_EQ(e.name(), "short");
    }
}
