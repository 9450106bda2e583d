/*
 * Checks the bundled icons by counting the pixels of a wanted colour in what they paint. Glyphs
 * are drawn in a fixed colour or in a tone looked up at each painting, so one icon can follow the
 * appearance. The application icon has colours of its own and is checked by its sizes and one
 * pixel of its tile.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "Grab.h"
#include "windows/common/Icons.h"

using namespace rigmere;

namespace {

// Counts nearly opaque pixels only, because the half-covered ones along a glyph's edge are no
// reliable sign of its colour.
int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && test::near(c, colour, 4)) ++count;
        }
    return count;
}

}  // namespace

TEST(Icons, EveryGlyphDrawsInTheColourAsked) {
    ASSERT_TRUE(Icons::exists(QStringLiteral("doc.text")));
    const QStringList names = QDir(QStringLiteral(":/icons")).entryList();
    EXPECT_GE(names.size(), 40);
    // Taken by value, since the suffix is cut off to get the name the icons are asked for by.
    for (QString name : names) {
        name.chop(4);  // ".svg"
        const QPixmap pixmap = Icons::pixmap(name, 16, QColor(200, 53, 28), 2.0);
        ASSERT_FALSE(pixmap.isNull()) << name.toStdString();
        // A size of 16 at a ratio of 2.0 gives 32 device pixels a side.
        EXPECT_EQ(pixmap.size(), QSize(32, 32));
        // This one is held to its size only, not to the colour asked for.
        if (name != QStringLiteral("rigmere")) {
            EXPECT_GT(pixelsOf(pixmap.toImage(), QColor(200, 53, 28)), 10) << name.toStdString();
        }
    }
    EXPECT_FALSE(Icons::exists(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(Icons::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::black).isNull());
}

TEST(Icons, ToneIconsFollowTheAppearanceWhenPainted) {
    // The tone is handed over as a function, not as a colour, and the icon is made once, before
    // both switches. A colour fixed here would make the dark picture equal the light one.
    const QIcon icon = Icons::icon(QStringLiteral("magnifyingglass"), Tone::selection);
    Appearance::setDark(false);
    const QImage light = icon.pixmap(32, 32).toImage();
    Appearance::setDark(true);
    const QImage dark = icon.pixmap(32, 32).toImage();
    Appearance::setDark(false);
    EXPECT_GT(pixelsOf(light, Plate::day().selection), 10);
    EXPECT_GT(pixelsOf(dark, Plate::night().selection), 10);
    // Shows that the two tones are far enough apart for the counts above to tell them from each
    // other.
    EXPECT_EQ(pixelsOf(light, Plate::night().selection), 0);
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    EXPECT_EQ(pixelsOf(disabled, Plate::day().selection), 0);
}

TEST(Icons, ApplicationIconHasEveryUsualSize) {
    const QIcon app = Icons::applicationIcon();
    ASSERT_FALSE(app.isNull());
    EXPECT_EQ(app.availableSizes().size(), 7);
    const QImage big = app.pixmap(64, 64).toImage();
    EXPECT_TRUE(test::near(big.pixelColor(26, 10), QColor(0x10, 0x1C, 0x30), 4));  // the tile, inside its rim
    big.save(QStringLiteral(RIGMERE_UI_SHOTS "/application-icon.png"));
}
