/*
 * Pins the colours and fonts of the light screen, dark screen and print palettes. Each palette is
 * flattened into a list of strings, so one comparison covers its colours and a failure prints them
 * legibly. Further tests change a copied palette to see what paperLike() depends on, and compare
 * the weight a font asks for with the face Qt resolves.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "diagrams/render/FlowPalette.h"
#include "drawing/Fonts.h"
#include "drawing/Ink.h"

using namespace rigmere;

namespace {

// "#RRGGBB alpha" with the alpha to two places, for readable comparisons.
std::string hex(const QColor& c) {
    // The text takes 12 characters and a terminator, as in "#26291F 0.85", so 32 bytes leave room
    // to spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X %.2f", c.red(), c.green(), c.blue(), c.alphaF());
    return buf;
}

// Order matters, since the expected lists match by position: the third entry is line, which on
// print is the ink's #26291F at alpha 0.55.
std::vector<std::string> colours(const FlowPalette& p) {
    return {hex(p.ink),        hex(p.muted),     hex(p.line),         hex(p.hot),  hex(p.boxFill),
            hex(p.boxStroke),  hex(p.centerFill), hex(p.centerStroke), hex(p.warn), hex(p.port)};
}

}  // namespace

TEST(FlowPalette, ScreenAndPrintColours) {
    EXPECT_EQ(colours(FlowPalette::screen(false)),
              (std::vector<std::string>{"#26291F 1.00", "#7A7D6E 1.00", "#4C4F42 0.85", "#2456A6 1.00", "#FAF8F1 1.00",
                                        "#26291F 0.80", "#2456A6 0.10", "#2456A6 0.70", "#96600F 1.00",
                                        "#26291F 1.00"}));
    EXPECT_EQ(colours(FlowPalette::screen(true)),
              (std::vector<std::string>{"#D7E8F4 1.00", "#6D90AD 1.00", "#9DBDD6 0.85", "#6FB1E8 1.00", "#101C30 1.00",
                                        "#3E6A94 0.80", "#6FB1E8 0.16", "#6FB1E8 0.70", "#F0A94E 1.00",
                                        "#D7E8F4 1.00"}));
    EXPECT_EQ(colours(FlowPalette::print()),
              (std::vector<std::string>{"#26291F 1.00", "#6B6E60 1.00", "#26291F 0.55", "#26291F 1.00", "#F5F3EC 1.00",
                                        "#26291F 0.35", "#ECE8DC 1.00", "#26291F 0.35", "#96600F 1.00",
                                        "#26291F 1.00"}));
    for (bool dark : {false, true}) EXPECT_EQ(FlowPalette::screen(dark).port, FlowPalette::screen(dark).ink);
    const FlowPalette& print = FlowPalette::print();
    EXPECT_EQ(print.hot, print.ink);
    EXPECT_EQ(print.port, print.ink);
    EXPECT_EQ(print.ink, Ink::ink());
}

TEST(FlowPalette, PaperLikeFollowsTheFlagNotTheInk) {
    EXPECT_EQ(FlowPalette::print().paperLike(), Ink::paper());
    const FlowPalette light = FlowPalette::screen(false);
    const FlowPalette dark = FlowPalette::screen(true);
    EXPECT_FALSE(light.onPaper);
    EXPECT_EQ(light.paperLike(), light.windowBackground);
    EXPECT_EQ(dark.paperLike(), dark.windowBackground);
    EXPECT_NE(light.paperLike(), dark.paperLike());
    EXPECT_LT(dark.paperLike().lightnessF(), 0.5);
    // The light screen ink equals the report ink, yet the screen is no paper.
    EXPECT_EQ(light.ink, Ink::ink());
    EXPECT_NE(light.paperLike(), Ink::paper());
    // Keeps the print ink but clears the flag, so getting 0x123456 back shows that the ink has no
    // say in the choice.
    FlowPalette inkOnScreen = FlowPalette::print();
    inkOnScreen.onPaper = false;
    inkOnScreen.windowBackground = Ink::rgb(0x123456);
    EXPECT_EQ(inkOnScreen.paperLike(), Ink::rgb(0x123456));
}

TEST(FlowPalette, FontsAreSemiboldWhenBold) {
    const FlowPalette& p = FlowPalette::print();
    const QFont bold = p.font(7.2, true);
    EXPECT_DOUBLE_EQ(bold.pointSizeF(), 7.2);
    EXPECT_EQ(bold.weight(), QFont::DemiBold);
    EXPECT_EQ(p.font(7.2, false).weight(), QFont::Normal);
    EXPECT_EQ(p.mono(10, true).weight(), QFont::DemiBold);
    // QFont holds what was requested, while QFontInfo reports the face actually found. Without
    // Plex installed or registered that would be a substitute, so names are compared only when it
    // is available; the weights above hold either way.
    if (Fonts::plexAvailable()) {
        EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("IBM Plex Sans"));
        EXPECT_EQ(QFontInfo(bold).styleName(), QStringLiteral("SemiBold"));
        EXPECT_EQ(QFontInfo(p.mono(10, false)).family(), QStringLiteral("IBM Plex Mono"));
    }
}
