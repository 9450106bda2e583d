/*
 * Checks the measures for room around a sheet of the network map, the wording of its cut flags,
 * and the clipping of a line to a sheet. The three meet in flagZone, which sets aside width for
 * the longest label after the name has been cut, so the limit flagText keeps also bounds that
 * room.
 */
#include <gtest/gtest.h>

#include "../fixtures/network/NetMapRig.h"
#include "diagrams/layout/NetMapSheet.h"
#include "util/Utf8.h"

using namespace rigmere;
using namespace rigmere::NetMapSheet;

TEST(NetMapSheet, RoomForFlagsAndKey) {
    struct Case {
        const NetMapMetrics* metrics;
        double band, keyW, keyH, reach;
    };
    // Print is not screen at one scale: the key shrinks by 0.6 (610 to 366, 78 to 46.8) but the
    // reach by 0.4 (18 to 7.2), so each value is pinned for both.
    for (const Case& c : {Case{&NetMapMetrics::screen, 74.8, 610, 78, 18}, Case{&NetMapMetrics::print, 42.72, 366, 46.8, 7.2}}) {
        EXPECT_NEAR(flagBand(*c.metrics), c.band, 1e-9);
        EXPECT_NEAR(keyWidth(*c.metrics), c.keyW, 1e-9);
        EXPECT_NEAR(keyHeight(*c.metrics), c.keyH, 1e-9);
        EXPECT_NEAR(flagReach(*c.metrics), c.reach, 1e-9);
    }
    netmapfixture::Rig empty;
    auto index = empty.index();
    NetMapLayout none(*index, *index->network(), NetMapMetrics::screen);
    // With no boxes there is no label to measure: the width of 1000 must not show up, leaving 8
    // plus the screen reach of 18.
    EXPECT_DOUBLE_EQ(flagZone(none, 4, [](const std::string&) { return 1000.0; }), 8 + 18);

    auto rig = netmapfixture::showRig().index();
    NetMapLayout map(*rig, *rig->network(), NetMapMetrics::screen);
    // Counting characters as widths: the longest label is the unmanaged switch's, cut to 21 + "…".
    auto chars = [](const std::string& t) { return static_cast<double>(utf8::graphemeCount(t)); };
    // The cut name takes 22, the separator 3 and the reference 11; the last two terms are those of
    // the empty map.
    EXPECT_DOUBLE_EQ(flagZone(map, 12, chars), 22 + 3 + 11 + 8 + 18);
}

TEST(NetMapSheet, FlagTextCutsLongNames) {
    EXPECT_EQ(flagText("ABCDEFGHIJKLMNOPQRSTUV", "SHT 2 · B3"), "ABCDEFGHIJKLMNOPQRSTUV · SHT 2 · B3");  // 22 stay
    // The ellipsis counts towards the limit, so 23 characters become 21 and the mark, again 22.
    EXPECT_EQ(flagText("ABCDEFGHIJKLMNOPQRSTUVW", "R"), "ABCDEFGHIJKLMNOPQRSTU… · R");
    EXPECT_EQ(flagText("ÄBCDEFGHIJKLMNOPQRSTUVWXY", "R"), "ÄBCDEFGHIJKLMNOPQRSTU… · R");
    // Characters are what a reader counts: a letter with a combining accent is one.
    EXPECT_EQ(flagText("e\u0301BCDEFGHIJKLMNOPQRSTUVW", "R"), "e\u0301BCDEFGHIJKLMNOPQRSTU… · R");
    // A name's override ends with the name, and a bell shows as U+FFFD: the
    // reference reads as written.
    EXPECT_EQ(flagText("Amp\u202E01 pmA\a", "SHT 2 · B3"), "\u2068Amp\u202E01 pmA\uFFFD\u2069 · SHT 2 · B3");
}

TEST(NetMapSheet, ClipKeepsTheLeadingPartAndItsExit) {
    const MapRect sheet{0, 0, 100, 100};
    Clipped whole = clipRect({{10, 10}, {10, 100.005}}, sheet);  // on the edge counts as inside
    EXPECT_EQ(whole.pts.size(), 2u);
    EXPECT_FALSE(whole.exit);
    // A line that starts outside gives nothing, even though it enters the sheet later.
    EXPECT_TRUE(clipRect({{-5, 10}, {10, 10}}, sheet).pts.empty());

    Clipped right = clipRect({{10, 10}, {10, 50}, {150, 50}, {150, 80}}, sheet);
    // The segment from 10 to 150 is cut at x = 100, and the points after that exit are dropped.
    EXPECT_EQ(right.pts, (std::vector<MapPoint>{{10, 10}, {10, 50}, {100, 50}}));
    EXPECT_EQ(right.side, CutSide::right);
    Clipped left = clipRect({{10, 50}, {-30, 50}}, sheet);
    EXPECT_EQ(left.side, CutSide::left);
    EXPECT_EQ(left.pts.back(), (MapPoint{0, 50}));
    Clipped top = clipRect({{10, 50}, {10, -20}}, sheet);
    EXPECT_EQ(top.side, CutSide::top);
    EXPECT_EQ(top.pts.back(), (MapPoint{10, 0}));
    EXPECT_EQ(clipRect({{10, 50}, {10, 120}}, sheet).side, CutSide::bottom);
}
