/*
 * Checks what happens to Engage's SVG drawing between the file and the page. The first tests feed
 * text to EngageDrawingSvg::withoutOutsideImages, whose result is empty when the drawing is
 * refused and otherwise holds the rewritten SVG with a count of the images taken out. The others
 * give an EngageTopology to SwitchTopologyPageModel and compare its caption, the part of the
 * drawing shown and the sheet size. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "SwitchModelData.h"
#include "windows/switches/model/EngageDrawingSvg.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

using namespace rigmere;

TEST(EngageDrawingSvg, DropsEveryImageThatIsNotADataURL) {
    // Five images, one of them kept: a plain path, an xlink:href with a child element, a prefixed
    // svg:image pointing inside the document, one with no reference, and a data URL. The data URL
    // has a leading space and a capital scheme, so matching must allow for both. Five less one
    // gives the 4 dropped.
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\">"
        "<image href=\"/home/user/.ssh/id_rsa\"/>"
        "<image xlink:href=\"file:///etc/passwd\"><title>t</title></image>"
        "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" href=\"#switch\"/>"
        "<image/>"
        "<image href=\" DATA:image/png;base64,AAAA\"/>"
        "<text x=\"1\" y=\"2\" title=\"a&amp;b&quot;&#9;c\">R&amp;D &lt;1&gt;</text>"
        "</svg>";
    const auto cleaned = EngageDrawingSvg::withoutOutsideImages(svg);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->imagesDropped, 4u);
    EXPECT_EQ(cleaned->svg.find("passwd"), std::string::npos);
    EXPECT_EQ(cleaned->svg.find("id_rsa"), std::string::npos);
    EXPECT_EQ(cleaned->svg.find("#switch"), std::string::npos);
    EXPECT_NE(cleaned->svg.find("DATA:image/png"), std::string::npos);
    // The tab has to be written back as a character reference: an XML reader turns a raw tab in an
    // attribute into a space, and the second pass would then differ from the first.
    EXPECT_NE(cleaned->svg.find("title=\"a&amp;b&quot;&#9;c\""), std::string::npos);
    EXPECT_NE(cleaned->svg.find(">R&amp;D &lt;1&gt;</text>"), std::string::npos);
    // What it writes reads again, the same.
    const auto again = EngageDrawingSvg::withoutOutsideImages(cleaned->svg);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->svg, cleaned->svg);
    EXPECT_EQ(again->imagesDropped, 0u);
}

TEST(EngageDrawingSvg, RefusesWhatItCannotReadSafely) {
    // The tags balance, so depth is the one reason to refuse this: 600 groups inside the svg
    // element make 601 levels.
    std::string nested;
    for (int i = 0; i < 600; ++i) nested += "<g>";
    for (int i = 0; i < 600; ++i) nested += "</g>";
    const char* bad[] = {
        "<svg><image></svg>",
        "",
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><svg>&b;</svg>",
    };
    // In turn: a tag closed out of order, no root element, and entities declared in the document
    // itself, where b expands to four times the ten letters of a.
    for (const char* svg : bad) EXPECT_FALSE(EngageDrawingSvg::withoutOutsideImages(svg)) << svg;
    EXPECT_FALSE(EngageDrawingSvg::withoutOutsideImages("<svg>" + nested + "</svg>"));
    // An outside document type is never read: the drawing is written without it.
    const auto outside = EngageDrawingSvg::withoutOutsideImages("<!DOCTYPE svg SYSTEM \"file:///etc/passwd\"><svg/>");
    ASSERT_TRUE(outside);
    // The rewritten drawing loses its document type, and an empty element comes out as a start and
    // end tag.
    EXPECT_EQ(outside->svg, "<svg></svg>");
    EXPECT_TRUE(EngageDrawingSvg::isDataReference("data:,x"));
    EXPECT_FALSE(EngageDrawingSvg::isDataReference("dat"));
    EXPECT_FALSE(EngageDrawingSvg::isDataReference("http://data:"));
}

TEST(EngageDrawingSvg, TheShippedDrawingKeepsItsFramesAndLabels) {
    // The rig stays in a variable because engage is a reference, and this shared pointer keeps the
    // rig alive.
    const auto rig = switchtest::engageAlone();
    const EngageTopology& engage = *rig->engage();
    const auto cleaned = EngageDrawingSvg::withoutOutsideImages(engage.svg);
    ASSERT_TRUE(cleaned);
    // The shipped drawing has one outside image for each switch, so the two counts must agree.
    EXPECT_EQ(cleaned->imagesDropped, engage.switches.size());
    EXPECT_NE(cleaned->svg.find("FOH Core"), std::string::npos);
    EXPECT_NE(cleaned->svg.find("node-frame"), std::string::npos);
}

TEST(SwitchTopologyPageModel, CaptionAndSheetSize) {
    const auto rig = switchtest::engageAlone();
    const EngageTopology& engage = *rig->engage();
    EXPECT_EQ(SwitchTopologyPageModel::caption(engage).text(),
              "Engage's drawing of Riverside Arena, " + engage.drawn + " \u00B7 5 switches \u00B7 " +
                  std::to_string(engage.links.size()) + " links \u00B7 1 greyed out");
    // Changes go into a copy, as the sheet size checks below still need the shipped drawing whole.
    EngageTopology none = engage;
    // Keeps the first switch alone, so the caption must say "1 switch" but "0 links".
    none.switches.erase(none.switches.begin() + 1, none.switches.end());
    none.links.clear();
    for (auto& sw : none.switches) sw.greyed = false;
    EXPECT_EQ(SwitchTopologyPageModel::caption(none).text(), "Engage's drawing of Riverside Arena, " + engage.drawn +
                                                          " \u00B7 1 switch \u00B7 0 links \u00B7 0 greyed out");
    // A drawing that leaves out its site or date leaves out the words and separators around them.
    const struct {
        std::string site, drawn, opening;
    } partial[] = {
        {"Arena", "", "Engage's drawing of Arena \u00B7 "},
        {"", "2024-05-17", "Engage's drawing, 2024-05-17 \u00B7 "},
        {"", "", "Engage's drawing \u00B7 "},
    };
    for (const auto& c : partial) {
        EngageTopology bare = none;
        bare.site = c.site;
        bare.drawn = c.drawn;
        EXPECT_EQ(SwitchTopologyPageModel::caption(bare).text(), c.opening + "1 switch \u00B7 0 links \u00B7 0 greyed out")
            << c.site << "|" << c.drawn;
        // The place gives way in a short row; the counts stay whole after it.
        EXPECT_EQ(SwitchTopologyPageModel::captionPlace(bare).text() + SwitchTopologyPageModel::captionSeparator, c.opening)
            << c.site << "|" << c.drawn;
        EXPECT_EQ(SwitchTopologyPageModel::captionCounts(bare).text(), "1 switch \u00B7 0 links \u00B7 0 greyed out");
    }
    const auto size = SwitchTopologyPageModel::sheetSize(engage);
    // The sheet is three times the content rectangle in both directions.
    EXPECT_DOUBLE_EQ(size.width, engage.content.spanX() * 3);
    EXPECT_DOUBLE_EQ(size.height, engage.content.spanY() * 3);
    EXPECT_TRUE(SwitchTopologyPageModel::drawable(engage));
    // The copy still has its content rectangle; a view box of zero width makes it undrawable.
    none.viewBox.width = 0;
    EXPECT_FALSE(SwitchTopologyPageModel::drawable(none));
}

// The sheet shows the content rectangle, grown to hold every text's ink
// (with the content's margin) once that is measured; never shrunk by it.
TEST(SwitchTopologyPageModel, TheShownPartHoldsEveryTextsInk) {
    EngageTopology engage;
    engage.content = {100, 50, 400, 300};
    // The margin is 8. Ink starting at x 30 moves the left edge to 22 while the right edge stays
    // at 500, so the width is 478. Ink ending at 520 and 357 moves the right edge to 528 and the
    // foot to 365, giving 428 by 315 from the corner at 100, 50.
    const struct {
        std::optional<EngageRect> ink;
        EngageRect shown;
    } cases[] = {
        {std::nullopt, {100, 50, 400, 300}},                  // not measured yet
        {EngageRect{120, 60, 50, 10}, {100, 50, 400, 300}},   // well inside
        {EngageRect{30, 200, 90, 12}, {22, 50, 478, 300}},    // a name left of the leftmost switch
        {EngageRect{480, 345, 40, 12}, {100, 50, 428, 315}},  // a port label past the foot and the right
    };
    for (const auto& c : cases) {
        const EngageRect shown = SwitchTopologyPageModel::shownRect(engage, c.ink);
        EXPECT_EQ(shown, c.shown) << shown.x << " " << shown.y << " " << shown.width << " " << shown.height;
        const auto size = SwitchTopologyPageModel::sheetSize(shown);
        EXPECT_DOUBLE_EQ(size.width, c.shown.width * 3);
    }
    // With no content rectangle there is nothing to grow, so measured ink alone does not produce a
    // shown part.
    EXPECT_EQ(SwitchTopologyPageModel::shownRect(EngageTopology{}, EngageRect{0, 0, 10, 10}), EngageRect{});
}
