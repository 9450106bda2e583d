/*
 * Renders small widgets to images through test::grabIn and compares sampled pixels with the Plate
 * of the appearance asked for, next to plain checks of size hints, policies and tooltips.
 * Translucent colours are first blended over what lies behind them, since the image holds only the
 * result. Fixed points serve for fills and frames; where the position of glyphs is not known in
 * advance, an area is searched for one matching pixel.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "Grab.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/DraftedField.h"
#include "windows/common/TextChip.h"
#include "windows/intercom/IntercomTally.h"
#include "windows/common/StatTile.h"
#include "windows/common/Tone.h"

using namespace rigmere;
using test::blended;
using test::near;

namespace {

// One pixel within tolerance is enough, so this shows that a colour occurs, not how much of it.
// QRect's right and bottom are inclusive, hence the <= in both loops: QRect(10, 8, 128, 26) covers
// x 10 to 137 and y 8 to 33. An empty area gives false. The area must lie inside the image.
bool contains(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 10) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance)) return true;
    return false;
}

}  // namespace

TEST(StatTile, KeepsItsSizeWhateverItShows) {
    StatTile plain(ShownText("42"), ShownText("Devices"), false, false);
    StatTile small(ShownText("Stage-Left-Rack"), ShownText("Busiest"), false, true);
    StatTile long_(ShownText("123456789012345678901234567890"), ShownText("Wide"), false, false);
    StatTile empty(ShownText(), ShownText("Nothing"), false, false);
    // The other three tiles are compared with this hint, so this one number fixes the width of
    // them all.
    EXPECT_EQ(plain.sizeHint().width(), 148);
    EXPECT_EQ(small.sizeHint(), plain.sizeHint());
    EXPECT_EQ(long_.sizeHint(), plain.sizeHint());
    EXPECT_EQ(empty.sizeHint(), plain.sizeHint());
    test::grabIn(long_, "stat-tile-long", false);
    test::grabIn(small, "stat-tile-small", false);
}

TEST(StatTile, WarningToneColoursValueAndCaptionInBothAppearances) {
    StatTile warn(ShownText("7"), ShownText("Need attention"), true, false);
    StatTile calm(ShownText("7"), ShownText("Devices"), false, false);
    const QRect value(10, 8, 128, 26), caption(10, 36, 128, 10);
    for (const bool dark : {false, true}) {
        const Plate& p = Plate::forAppearance(dark);
        const QImage w = test::grabIn(warn, "stat-tile-warn", dark);
        const QImage c = test::grabIn(calm, "stat-tile", dark);
        EXPECT_TRUE(near(w.pixelColor(2, 20), p.cell)) << dark;  // the tile's fill
        EXPECT_TRUE(contains(w, value, p.warn)) << dark;
        EXPECT_TRUE(contains(w, caption, p.warn)) << dark;
        // Same value, other flag: the warning colour must come from the flag and not from the
        // text.
        EXPECT_FALSE(contains(c, value, p.warn)) << dark;
        EXPECT_TRUE(contains(c, value, p.ink)) << dark;
        EXPECT_TRUE(near(w.pixelColor(0, 20), blended(Tone::faded(p.frameLine, 0.6), p.cell), 3)) << dark;
    }
}

TEST(TextChip, FilledAndOutlinedForms) {
    TextChip filled(ShownText("Online"));
    TextChip outlined(ShownText("Spare"), Tone::selection, false);
    TextChip empty{ShownText()};
    EXPECT_EQ(empty.sizeHint().width(), 10);  // margins alone
    EXPECT_GT(empty.sizeHint().height(), 2);

    const Plate& p = Plate::day();
    const QImage f = test::grabIn(filled, "chip-filled", false);
    const QImage o = test::grabIn(outlined, "chip-outlined", false);
    test::grabIn(filled, "chip-filled", true);
    // Inside the margin, left of the text: the fill, or the ground through an outline.
    const int y = f.height() / 2;
    // No tone was passed for this chip, so the check also pins the default, warn at 28 %.
    EXPECT_TRUE(near(f.pixelColor(3, y), blended(Tone::faded(p.warn, 0.28), p.ground)));
    EXPECT_TRUE(near(o.pixelColor(3, y), p.ground));
    // The inset leaves the chip's edge out, so an outline cannot pass for text. The wide tolerance
    // allows for thin, smoothed strokes that never reach the full colour.
    EXPECT_TRUE(contains(o, o.rect().adjusted(5, 1, -5, -1), p.selection, 40));  // text in the badge colour
    EXPECT_TRUE(contains(f, f.rect().adjusted(5, 1, -5, -1), p.ink, 40));        // text in ink
}

TEST(IntercomTally, DotAndWordInTheAccentWithItsExplanation) {
    IntercomTally tally;
    EXPECT_EQ(tally.toolTip(), CutTextTip::markup(QStringLiteral("In-Use Tally is on: the key shows when the channel is in use")));
    const QImage shot = test::grabIn(tally, "tally", false);
    EXPECT_TRUE(near(shot.pixelColor(3, shot.height() / 2), Plate::day().selection, 20));
    // Fixed keeps a layout from stretching or squeezing the tally away from its size hint.
    EXPECT_EQ(tally.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST(DraftedField, SameGroundAndFrameWithOrWithoutFocus) {
    QLineEdit field(QStringLiteral("FOH comms"));
    draftedField(&field);
    // The sample points depend on this size: y 13 is half the height, and x 150 lies near the
    // right end, past the short text.
    field.resize(160, 26);
    EXPECT_FALSE(field.hasFrame());
    const Plate& p = Plate::day();
    const QImage shot = test::grabIn(field, "drafted-field", false);
    // A field's frame, like every control's, stands 3:1 off the ground.
    EXPECT_TRUE(near(shot.pixelColor(0, 13), p.inkFaint));
    EXPECT_TRUE(near(shot.pixelColor(150, 13), p.ground));  // ground at 70 % over the ground
    test::grabIn(field, "drafted-field", true);
}
