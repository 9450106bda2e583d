#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>

#include "../../fixtures/switches/EngageGenerator.h"
#include "ReadGate.h"
#include "switches/EngageReader.h"
#include "switches/model/SwitchModelData.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"
#include "windows/switches/EngageDrawingInk.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/EngageDrawingSheet.h"
#include "windows/switches/model/EngageDrawingChunks.h"
#include "windows/switches/model/EngageDrawingRecord.h"
#include "windows/switches/model/EngageDrawingSvg.h"

using namespace rigmere;

namespace {

std::shared_ptr<const EngageTopology> grid(int switches) {
    return std::make_shared<const EngageTopology>(EngageReader::read(engagetest::gridDrawing(switches)));
}

// A sheet on the offscreen platform, at the top of the drawing.
void place(EngageDrawingSheet& sheet, double scale) {
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.resize(600, 400);
    sheet.show();
    QCoreApplication::processEvents();
    sheet.setScale(scale, true);
}

bool settles(const EngageDrawingSheet& sheet) {
    return QTest::qWaitFor([&] { return sheet.settled(); }, 60000);
}

// The pixels of two pictures of one size that differ by more than the
// rounding of laying layers drawn on threads of their own over each other
// (an edge's blend a step or two apart, at the seams of tiles and runs).
int pixelsApart(const QImage& one, const QImage& other, int& worst) {
    int apart = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            const int most = std::max(
                {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (most > 3) ++apart;
            worst = std::max(worst, most);
        }
    return apart;
}

// The pixels dark enough to be a drawing's ink on its white page.
int inkedPixels(const QImage& picture) {
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 160) ++inked;
    return inked;
}

// The ink of every text as the runs measure it, each run parsed alone.
std::optional<EngageRect> inkOfRuns(const EngageDrawingChunks::Chunks& chunks) {
    std::optional<EngageRect> ink;
    for (size_t i = 0; i < chunks.documents.size(); ++i) {
        const QSvgRenderer renderer(QByteArray::fromStdString(chunks.documents[i]));
        EXPECT_TRUE(renderer.isValid());
        for (const auto& measure : chunks.measured[i])
            if (measure.text)
                if (const auto rect = EngageDrawingInk::measured(renderer, QString::fromStdString(measure.id)))
                    ink = ink ? ink->united(*rect) : *rect;
    }
    return ink;
}

void expectNear(const EngageRect& a, const EngageRect& b) {
    EXPECT_NEAR(a.minX(), b.minX(), 1e-9);
    EXPECT_NEAR(a.minY(), b.minY(), 1e-9);
    EXPECT_NEAR(a.maxX(), b.maxX(), 1e-9);
    EXPECT_NEAR(a.maxY(), b.maxY(), 1e-9);
}

QImage drawn(const std::vector<std::string>& documents, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const std::string& document : documents) {
        QSvgRenderer renderer(QByteArray::fromStdString(document));
        EXPECT_TRUE(renderer.isValid());
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    return image;
}

}  // namespace

// Drawn one over the other, the runs paint the very pixels of the whole
// drawing: what overlaps keeps its order, definitions reach every run.
TEST(EngageDrawingChunks, RunsDrawnInOrderPaintTheWholeDrawing) {
  for (const bool layered : {false, true}) {
    SCOPED_TRACE(layered);
    const std::string svg = engagetest::gridDrawing(60, layered);
    const auto cleaned = EngageDrawingSvg::withoutOutsideImages(svg);
    ASSERT_TRUE(cleaned);
    const auto chunks = EngageDrawingChunks::split(svg, 25);
    ASSERT_TRUE(chunks);
    ASSERT_GT(chunks->documents.size(), 3u);
    const QSize size(640, 320);
    const QImage whole = drawn({cleaned->svg}, size);
    EXPECT_EQ(drawn(chunks->documents, size), whole);
    ASSERT_EQ(chunks->measured.size(), chunks->documents.size());
    for (size_t i = 0; i < chunks->documents.size(); ++i) {
        const std::string& document = chunks->documents[i];
        const QSvgRenderer renderer(QByteArray::fromStdString(document));
        EXPECT_FALSE(chunks->measured[i].empty());
        for (const auto& measure : chunks->measured[i])
            EXPECT_TRUE(renderer.elementExists(QString::fromStdString(measure.id))) << measure.id;
        EXPECT_EQ(document.find("#switch\"/>"), std::string::npos);  // the images taken out
    }
    const auto one = EngageDrawingChunks::split(svg, 0);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->documents.size(), 1u);
    EXPECT_EQ(drawn(one->documents, size), whole);
  }
}

// Cutting cleans as the cleaning alone does: the same images go, the same
// bytes are refused.
TEST(EngageDrawingChunks, CleansAsItCuts) {
    std::string nested;
    for (int i = 0; i < 600; ++i) nested += "<g>";
    for (int i = 0; i < 600; ++i) nested += "</g>";
    const std::string refused[] = {
        "<svg><image></svg>",
        "",
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><svg>&b;</svg>",
        "<svg>" + nested + "</svg>",
        "<svg><g><rect/><rect/><rect/><rect/><rect/>",
    };
    for (const std::string& svg : refused) {
        EXPECT_FALSE(EngageDrawingSvg::withoutOutsideImages(svg)) << svg;
        EXPECT_FALSE(EngageDrawingChunks::split(svg, 2)) << svg;
    }
    const std::string images =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\"><g>"
        "<image href=\"/home/user/.ssh/id_rsa\"/>"
        "<g><image xlink:href=\"file:///etc/passwd\"><title>t</title></image></g>"
        "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" href=\"#switch\"/>"
        "<image/><rect/><rect/>"
        "<image href=\" DATA:image/png;base64,AAAA\"/>"
        "<text x=\"1\" y=\"2\">R&amp;D &lt;1&gt;</text>"
        "</g></svg>";
    for (const size_t per : {size_t(0), size_t(1)}) {
        const auto chunks = EngageDrawingChunks::split(images, per);
        ASSERT_TRUE(chunks);
        EXPECT_EQ(chunks->documents.size(), per ? 5u : 1u);
        std::string all;
        for (const std::string& document : chunks->documents) all += document;
        SCOPED_TRACE(all);
        EXPECT_EQ(all.find("passwd"), std::string::npos);
        EXPECT_EQ(all.find("id_rsa"), std::string::npos);
        EXPECT_EQ(all.find("#switch"), std::string::npos);
        EXPECT_EQ(all.find("<image/>"), std::string::npos);
        EXPECT_NE(all.find("DATA:image/png"), std::string::npos);
        EXPECT_NE(all.find("<text x=\"1\" y=\"2\" id=\"rigmere-text-0\">R&amp;D &lt;1&gt;"), std::string::npos);
        // Each text is listed with the document that draws it, to measure its ink.
        std::vector<std::string> texts;
        for (const auto& some : chunks->measured)
            for (const auto& measure : some)
                if (measure.text) texts.push_back(measure.id);
        EXPECT_EQ(texts, std::vector<std::string>{"rigmere-text-0"});
        EXPECT_EQ(all.find("<?xml"), std::string::npos);
    }
}

// Every group holding more than a run is opened in every document, and what
// it holds is dealt out in runs of siblings, each element with an id to be
// measured by; definitions go everywhere, everything drawn once.
TEST(EngageDrawingChunks, DealsOutWhatEachLargeGroupHoldsAndKeepsDefinitionsEverywhere) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
        "<defs><linearGradient id=\"g\"/></defs><style>.a{fill:red}</style>"
        "<rect id=\"before\" width=\"1\" height=\"1\"/>"
        "<g transform=\"translate(5,5)\"><g class=\"site\">"
        "<circle r=\"1\"/><circle r=\"2\"/><circle r=\"3\"/><circle r=\"4\"/><circle r=\"5\"/>"
        "</g></g><text id=\"after\">a &amp; b</text></svg>";
    const auto split = EngageDrawingChunks::split(svg, 2);
    ASSERT_TRUE(split);
    const auto& chunks = *split;
    ASSERT_EQ(chunks.documents.size(), 5u);
    auto circle = [](int r) {
        return "<circle r=\"" + std::to_string(r) + "\" id=\"rigmere-run-element-" + std::to_string(r + 6) + "\"/>";
    };
    const std::string runs[] = {
        "<rect id=\"before\" width=\"1\" height=\"1\"/>",
        circle(1) + circle(2),
        circle(3) + circle(4),
        circle(5),
        "<text id=\"after\">a &amp; b</text>",
    };
    using M = EngageDrawingChunks::Measured;
    const std::vector<M> measured[] = {
        {{"before", true, false}},
        {{"rigmere-run-element-7", true, false}, {"rigmere-run-element-8", true, false}},
        {{"rigmere-run-element-9", true, false}, {"rigmere-run-element-10", true, false}},
        {{"rigmere-run-element-11", true, false}},
        {{"after", true, true}},
    };
    const std::string opening = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                                "<defs><linearGradient id=\"g\"/></defs><style>.a{fill:red}</style>";
    const std::string site = "<g transform=\"translate(5,5)\"><g class=\"site\">";
    for (size_t i = 0; i < 5; ++i) {
        const std::string& d = chunks.documents[i];
        SCOPED_TRACE(d);
        const std::string expected = opening + (i == 0 ? runs[0] : "") + site + (i >= 1 && i <= 3 ? runs[i] : "") +
                                     "</g></g>" + (i == 4 ? runs[4] : "") + "</svg>";
        EXPECT_EQ(d, expected);
        EXPECT_EQ(chunks.measured[i], measured[i]);
    }
    // The first run of each layer (the rectangle, the circles, the text
    // after them), then those further into their layers.
    EXPECT_EQ(chunks.order, (std::vector<size_t>{0, 1, 4, 2, 3}));
}

// Switches, then the cables between them, in one group: the runs of each
// name are parsed in step, so the cables over the first switches come early,
// as they do where each is a group of its own.
TEST(EngageDrawingChunks, ParsesTheRunsOfEachLayerInStep) {
    auto drawing = [](bool grouped) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><g>";
        svg += grouped ? "<g>" : "";
        for (int i = 0; i < 6; ++i) svg += "<g><rect width=\"1\" height=\"1\"/></g>";
        svg += grouped ? "</g><g>" : "";
        for (int i = 0; i < 3; ++i) svg += "<path d=\"M0 0L1 1\"/><svg:text xmlns:svg=\"http://www.w3.org/2000/svg\">1</svg:text>";
        svg += grouped ? "</g>" : "";
        return svg + "</g></svg>";
    };
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        const auto chunks = EngageDrawingChunks::split(drawing(grouped), 2);
        ASSERT_TRUE(chunks);
        ASSERT_EQ(chunks->documents.size(), 6u);
        EXPECT_EQ(chunks->order, (std::vector<size_t>{0, 3, 1, 4, 2, 5}));
    }
}

// What a run cut apart could break stays whole.
TEST(EngageDrawingChunks, LeavesWholeWhatItCannotCutSafely) {
    const std::string many = "<rect/><rect/><rect/><rect/>";
    const std::string cases[] = {
        "<svg><g>" + many + "</g></svg>",                                          // few enough
        "<svg><defs><g id=\"s\"><rect/></g></defs><g>" + many + many + "<use href=\"#s\"/></g></svg>",
        "<svg><defs>" + many + many + "</defs><rect/></svg>",                       // one run drawn
    };
    for (const std::string& svg : cases) {
        const auto chunks = EngageDrawingChunks::split(svg, 4);
        ASSERT_TRUE(chunks) << svg;
        ASSERT_EQ(chunks->documents.size(), 1u) << svg;
        EXPECT_EQ(chunks->documents.front(), svg);
        EXPECT_EQ(chunks->order, std::vector<size_t>{0});
        EXPECT_EQ(chunks->measured, std::vector<std::vector<EngageDrawingChunks::Measured>>(1));
    }
}

// Measured apart from the runs, each distinct text once, the texts hold the
// very ink the runs measure: translations taken off and put back, any
// other transform, style or font kept as the drawing writes it.
TEST(EngageTextProbes, TheTextsMeasuredApartHoldTheInkTheRunsMeasure) {
    const std::string crafted =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 300\">"
        "<defs><style>.label { font: 9px sans-serif; } .big { font: bold 30px serif; }</style></defs>"
        "<g class=\"site\" transform=\"translate(5,7)\">"
        "<g transform=\"translate(10 20)\"><rect width=\"4\" height=\"4\"/>"
        "<text class=\"label\" transform=\"translate(-6,2)\" text-anchor=\"end\">A long name at the left</text></g>"
        "<g transform=\"translate(200,20)\"><rect width=\"4\" height=\"4\"/>"
        "<text class=\"label\" transform=\"translate(-6,2)\" text-anchor=\"end\">Right</text></g>"
        "<text class=\"label\" transform=\"translate(40,60)\"><tspan>49</tspan></text>"
        "<text class=\"label\" transform=\"translate(140,90)\"><tspan>49</tspan></text>"
        "<text class=\"label\" transform=\" translate( 390 , 295 ) \"><tspan>49</tspan></text>"
        "<g style=\"font-size:20px\" transform=\"translate(30,150)\"><text x=\"3\" y=\"4\" "
        "text-anchor=\"middle\">Middle</text></g>"
        "<g transform=\"scale(2) translate(10,10)\"><text class=\"big\" transform=\"translate(5)\">Scaled</text></g>"
        "<g transform=\"rotate(30)\"><text class=\"label\" transform=\"translate(60,0)\">Turned</text></g>"
        "<a href=\"#x\"><text class=\"label\" transform=\"translate(100,250)\">Linked</text></a>"
        "<text id=\"own\" class=\"big\" x=\"300\" y=\"280\">Own id</text>"
        "<text class=\"label\" transform=\"translate(300,10) scale(3)\">Both</text>"
        "<text class=\"label\" transform=\"translate(1e1,-2.5e1)\">Exponent</text>"
        "<text class=\"label\" transform=\"translate(-40,2)\"><tspan>49</tspan></text>"
        "</g></svg>";
    struct Case {
        std::string name, svg;
        size_t perRun, texts, probes;
    };
    // The grid's port labels ("49", "1", "50", "2") are measured once each.
    const Case cases[] = {
        {"crafted", crafted, 2, 13, 10},
        {"flat grid", engagetest::gridDrawing(120), 20, 120 + 2 * 132, 120 + 4},
        {"layered grid", engagetest::gridDrawing(120, true), 20, 120 + 2 * 132, 120 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = EngageDrawingChunks::split(c.svg, c.perRun);
        ASSERT_TRUE(chunks);
        ASSERT_GT(chunks->documents.size(), 3u);
        ASSERT_TRUE(chunks->ink);
        size_t texts = 0, probes = 0;
        for (const auto& some : chunks->measured)
            texts += size_t(std::count_if(some.begin(), some.end(), [](const auto& m) { return m.text; }));
        for (const auto& some : chunks->ink->probes) probes += some.size();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(probes, c.probes);
        for (const std::string& document : chunks->ink->documents)
            EXPECT_EQ(document.find("#switch\""), std::string::npos);  // cleaned as the runs are
        const std::atomic<bool> stop{false};
        const auto probed = EngageDrawingInk::ofProbes(*chunks->ink, 3, stop);
        const auto runs = inkOfRuns(*chunks);
        ASSERT_TRUE(probed && *probed && runs);
        expectNear(**probed, *runs);
    }
}

// Where a text could be styled otherwise alone than in its run, it is not
// measured apart; the runs measure it, and the ink is known with the last.
TEST(EngageTextProbes, TextsThatCouldBeStyledOtherwiseAreLeftToTheRuns) {
    const std::string many = "<rect width=\"1\" height=\"1\"/><rect width=\"1\" height=\"1\"/>";
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><g>";
    const std::string cases[] = {
        // a style sheet after the first text
        open + many + "<text x=\"5\" y=\"9\">a</text>" + many + "</g><style>text { font-size: 40px; }</style></svg>",
        // a style sheet inside a part of the drawing
        open + many + "<g><style>text { font-size: 40px; }</style><text x=\"5\" y=\"9\">a</text></g>" + many +
            "</g></svg>",
        // two texts of one id
        open + many + "<text id=\"t\" x=\"5\" y=\"9\">a</text>" + many + "<text id=\"t\" x=\"5\" y=\"9\">bb</text></g></svg>",
        // a style sheet that transforms
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><style>g { transform: scale(2); }</style><g>" +
            many + "<text x=\"5\" y=\"9\">a</text>" + many + "</g></svg>",
    };
    for (const std::string& svg : cases) {
        SCOPED_TRACE(svg);
        const auto chunks = EngageDrawingChunks::split(svg, 2);
        ASSERT_TRUE(chunks);
        ASSERT_GT(chunks->documents.size(), 1u);
        EXPECT_FALSE(chunks->ink);
        auto topology = std::make_shared<EngageTopology>();
        topology->viewBox = {0, 0, 100, 100};
        topology->content = {0, 0, 100, 100};
        topology->svg = svg;
        EngageDrawingRuns runs(topology, 2, 2);
        runs.finish();
        EXPECT_TRUE(runs.inkKnown());
        const auto measured = inkOfRuns(*chunks);
        ASSERT_TRUE(runs.textInk() && measured);
        expectNear(*runs.textInk(), *measured);
    }
}

// The translations the probes take off are only those written plainly.
TEST(EngageDrawingRecord, TakesOffOnlyAPlainTranslation) {
    using T = std::optional<std::pair<double, double>>;
    const std::pair<std::string, T> cases[] = {
        {"translate(10,20)", T{{10, 20}}},
        {" translate( -1.5e1 2 ) ", T{{-15, 2}}},
        {"translate(7)", T{{7, 0}}},
        {"translate(1,)", std::nullopt},
        {"translate(+1,2)", std::nullopt},
        {"translate(1,2) scale(2)", std::nullopt},
        {"translate(1px,2)", std::nullopt},
        {"rotate(0)", std::nullopt},
        {"translate(1,2,3)", std::nullopt},
        {"translate(nan,2)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(EngageDrawingRecord::translation(written), expected) << written;
}

// The sheet takes its final size from the texts measured apart, before any
// run arrives: the fitted view is final from the first run drawn, and the
// last run changes neither its size nor its zoom.
TEST(EngageDrawingSheet, KnowsItsSizeBeforeAnyRunArrives) {
    const auto topology =
        std::make_shared<const EngageTopology>(EngageReader::read(engagetest::gridDrawing(1500, true)));
    // Measured whole, in one document, as a drawing left whole is.
    auto whole = std::make_shared<EngageDrawingRuns>(topology, 1, 0);
    whole->finish();
    ASSERT_TRUE(whole->inkKnown() && whole->textInk());
    const EngageRect expected = SwitchTopologyPageModel::shownRect(*topology, whole->textInk());
    ASSERT_LT(expected.minX(), topology->content.minX());  // the names at the left reach past the estimate

    auto runs = std::make_shared<EngageDrawingRuns>(topology, 1);
    EngageDrawingSheet sheet;
    sheet.setTopology(topology, runs);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.resize(600, 400);
    sheet.show();
    QCoreApplication::processEvents();
    sheet.fit(false);
    std::optional<size_t> arrivedThen;
    EngageRect shownThen;
    double scaleThen = 0;
    QObject::connect(runs.get(), &EngageDrawingRuns::measured, &sheet, [&] {
        if (arrivedThen) return;
        arrivedThen = runs->progress().arrivedCount();
        shownThen = sheet.shown();
        scaleThen = sheet.scale();
    });
    ASSERT_TRUE(settles(sheet));
    QCoreApplication::processEvents();
    ASSERT_TRUE(arrivedThen);
    EXPECT_EQ(*arrivedThen, 0u);
    expectNear(shownThen, expected);
    EXPECT_EQ(sheet.shown(), shownThen);
    EXPECT_EQ(sheet.scale(), scaleThen);
    EXPECT_LT(scaleThen, 1.0);  // fitted to the grown sheet
}

// Zoomed into one corner of a large site, a pass draws only the runs that
// reach into the tiles it lacks.
TEST(EngageDrawingSheet, AZoomedInPassDrawsOnlyTheRunsInView) {
    EngageDrawingSheet sheet;
    sheet.setTopology(grid(2000));
    place(sheet, 1);
    ASSERT_TRUE(settles(sheet));
    (void)sheet.grab();
    ASSERT_TRUE(sheet.drawable());
    ASSERT_GT(sheet.runCount(), 8u);
    EXPECT_GT(sheet.runsDrawn(), 0u);
    EXPECT_LT(sheet.runsDrawn(), sheet.runCount() / 2);
}

// Engage layers its drawing: every cable, every cable label, every switch.
// Cut into runs and drawn only where each run reaches, it paints what the
// same drawing drawn whole paints, wherever the view lies and at every zoom:
// every switch and every cable, at the top of the site and at its foot.
TEST(EngageDrawingSheet, ALayeredDrawingCutIntoRunsPaintsWhatItPaintsWhole) {
    const auto topology =
        std::make_shared<const EngageTopology>(EngageReader::read(engagetest::gridDrawing(300, true)));
    struct View {
        double scale;
        QPointF at;  // the drawing's point at the view's centre, as a part of the sheet
    };
    const View views[] = {{0.2, {0, 0}}, {0.2, {0.5, 1}}, {1, {0.3, 0.5}}, {0.5, {1, 0.9}}, {2, {0.1, 0.05}}};
    auto pictures = [&](size_t perRun, size_t& runs) {
        auto prepared = std::make_shared<EngageDrawingRuns>(topology, 2, perRun);
        prepared->finish();
        EXPECT_TRUE(prepared->progress().complete());
        runs = prepared->runs().size();
        EngageDrawingSheet sheet;
        sheet.setTopology(topology, prepared);
        place(sheet, 1);
        std::vector<QImage> out;
        for (const View& view : views) {
            sheet.setScale(view.scale, true);
            const QSizeF size = sheet.sheetSize();
            const QPointF centre = sheet.viewRect(QRectF(view.at.x() * size.width(), view.at.y() * size.height(), 0, 0))
                                       .topLeft();
            const QSize clip = sheet.viewport()->size();
            sheet.horizontalScrollBar()->setValue(int(centre.x() - clip.width() / 2.0));
            sheet.verticalScrollBar()->setValue(int(centre.y() - clip.height() / 2.0));
            out.push_back(sheet.viewport()->grab().toImage());
        }
        return out;
    };
    size_t wholeRuns = 0;
    const std::vector<QImage> whole = pictures(0, wholeRuns);
    ASSERT_EQ(wholeRuns, 1u);
    for (const size_t perRun : {EngageDrawingRuns::elementsPerRun, size_t(40)}) {
        size_t runs = 0;
        const std::vector<QImage> cut = pictures(perRun, runs);
        EXPECT_GT(runs, perRun == 40 ? 20u : 2u);
        for (size_t v = 0; v < whole.size(); ++v) {
            SCOPED_TRACE(testing::Message() << perRun << " per run, view " << v);
            ASSERT_EQ(cut[v].size(), whole[v].size());
            int inked = 0, worst = 0;
            for (int y = 0; y < whole[v].height(); ++y)
                for (int x = 0; x < whole[v].width(); ++x)
                    if (qGray(whole[v].pixel(x, y)) < 160) ++inked;
            EXPECT_GT(inked, 200);
            EXPECT_EQ(pixelsApart(cut[v], whole[v], worst), 0) << "worst " << worst;
        }
    }
}

// The reader only estimates how far a switch's name reaches left of its
// box; once the drawing is parsed the sheet holds the ink of every text, the
// names at the drawing's left edge included, with a margin of white around.
TEST(EngageDrawingSheet, HoldsTheWholeOfEveryText) {
    const auto rig = switchtest::engageAlone();
    ASSERT_TRUE(rig->engage());
    const auto topology = std::make_shared<const EngageTopology>(*rig->engage());
    EngageDrawingSheet sheet;
    sheet.setTopology(topology);
    place(sheet, 1);
    ASSERT_TRUE(settles(sheet));
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet.drawing()->textInk());
    const EngageRect ink = *sheet.drawing()->textInk();
    const EngageRect& shown = sheet.shown();
    EXPECT_LT(shown.minX(), topology->content.minX());  // "Stage Left SW..." reaches past the estimate
    EXPECT_LT(shown.minX(), ink.minX());
    EXPECT_LT(shown.minY(), ink.minY());
    EXPECT_GT(shown.maxX(), ink.maxX());
    EXPECT_GT(shown.maxY(), ink.maxY());
    EXPECT_DOUBLE_EQ(sheet.sheetSize().width(), shown.spanX() * SwitchTopologyPageModel::magnify);

    // On the page, no ink touches its left edge.
    sheet.setScale(0.5, true);
    sheet.home();
    const QImage picture = sheet.grab().toImage();
    const QRect page = sheet.viewRect(QRectF(QPointF(0, 0), sheet.sheetSize()))
                           .translated(-sheet.origin())
                           .toAlignedRect()
                           .intersected(QRect(QPoint(0, 0), sheet.viewport()->size()));
    int leftmostInk = page.right();
    for (int y = page.top() + 1; y < page.bottom(); ++y)
        for (int x = page.left() + 1; x < page.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 200) leftmostInk = std::min(leftmostInk, x);
    EXPECT_GT(leftmostInk, page.left() + 2);
}

// Spread over threads, the runs paint what they paint one after the other,
// but for the rounding of laying the layers over each other.
TEST(EngageDrawingSheet, RunsDrawnInLanesMatchRunsDrawnInTurn) {
    const auto chunks = EngageDrawingChunks::split(engagetest::gridDrawing(120), 20);
    ASSERT_TRUE(chunks);
    std::vector<std::unique_ptr<QSvgRenderer>> owned;
    std::vector<QSvgRenderer*> runs;
    for (const std::string& document : chunks->documents) {
        owned.push_back(std::make_unique<QSvgRenderer>(QByteArray::fromStdString(document)));
        runs.push_back(owned.back().get());
    }
    ASSERT_GT(runs.size(), 8u);
    auto picture = [&](size_t lanes) {
        QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-30, 12);
        painter.setClipRect(QRectF(40, 0, 600, 420));
        EngageDrawingSheet::drawRuns(painter, QRectF(0, 0, 800, 480), runs, lanes);
        return image;
    };
    const QImage inTurn = picture(1), inLanes = picture(4);
    int inked = 0, apart = 0, worst = 0;
    for (int y = 0; y < inTurn.height(); ++y)
        for (int x = 0; x < inTurn.width(); ++x) {
            const QRgb a = inTurn.pixel(x, y), b = inLanes.pixel(x, y);
            if (qGray(a) < 128) ++inked;
            const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            if (most > 3) ++apart;
            worst = std::max(worst, most);
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(apart, 0) << "worst " << worst;
}

// Shown while its runs are still being parsed, and painted again and again
// as they arrive, the sheet ends with the very picture of the same drawing
// parsed before it was shown: nothing drawn while a run was missing stays.
TEST(EngageDrawingSheet, DrawnAsItsRunsArriveItEndsWithTheWholePicture) {
    const auto topology = grid(1500);
    auto prepared = std::make_shared<EngageDrawingRuns>(topology);
    prepared->finish();
    ASSERT_TRUE(prepared->progress().complete());
    ASSERT_GT(prepared->runs().size(), 8u);
    EngageDrawingSheet whole;
    whole.setTopology(topology, prepared);
    EXPECT_EQ(whole.drawing(), prepared.get());
    place(whole, 0.25);
    ASSERT_TRUE(whole.settled());
    // The sheet grows to hold every text once the drawing is parsed; both
    // are compared at their home.
    whole.home();
    const QImage expected = whole.grab().toImage();

    EngageDrawingSheet growing;
    growing.setTopology(topology, std::make_shared<EngageDrawingRuns>(topology, 1));
    place(growing, 0.25);
    ASSERT_TRUE(growing.drawable());  // while parsing, the page is drawn
    int paintsWhileParsing = 0;
    while (!growing.settled()) {
        (void)growing.grab();
        ++paintsWhileParsing;
        ASSERT_TRUE(QTest::qWaitFor([&] { return growing.drawing()->progress().arrivedCount() > 0 || growing.settled(); },
                                    60000));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_GT(paintsWhileParsing, 0);
    EXPECT_GT(growing.runsDrawn(), 0u);
    growing.home();
    const QImage picture = growing.grab().toImage();
    ASSERT_EQ(picture.size(), expected.size());
    int worst = 0;
    EXPECT_EQ(pixelsApart(picture, expected, worst), 0) << "worst " << worst;
}

// A drawing large enough to hold the window has the tiles it lacks drawn
// away from it, while its runs arrive and after: until a picture comes the
// sheet shows the white page and has drawn nothing on the window's thread;
// it ends with the very picture it draws at once.
TEST(EngageDrawingSheet, TilesDrawnAwayFromTheWindowPaintWhatTheyPaintAtOnce) {
    const auto topology = grid(300);
    auto parsed = std::make_shared<EngageDrawingRuns>(topology);
    parsed->finish();
    EngageDrawingSheet atOnce;
    atOnce.setTopology(topology, parsed);
    place(atOnce, 0.25);
    atOnce.home();
    const QImage expected = atOnce.viewport()->grab().toImage();
    EXPECT_FALSE(atOnce.drawingAway());
    EXPECT_GT(inkedPixels(expected), 200);

    // The pictures wait behind the gate, so the sheet is seen as it is while
    // they are drawn, however fast the machine; the runs go on arriving.
    test::Gate gate;
    EngageDrawingSheet away(nullptr, 0);
    away.setTopology(topology, std::make_shared<EngageDrawingRuns>(topology, 1));
    place(away, 0.25);
    away.home();
    const QImage waiting = away.viewport()->grab().toImage();
    EXPECT_TRUE(away.drawingAway());
    EXPECT_EQ(away.tiles().tileCount(), 0u);
    EXPECT_EQ(inkedPixels(waiting), 0);

    gate.release();
    ASSERT_TRUE(settles(away));
    // The sheet grows to hold every text once the drawing is parsed; both
    // are compared at their home. Each look at the view asks for what it
    // lacks: it is whole once one asks for nothing.
    away.home();
    QImage picture;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picture = away.viewport()->grab().toImage();
            return !away.drawingAway();
        },
        60000));
    EXPECT_GT(away.tiles().tileCount(), 0u);
    ASSERT_EQ(picture.size(), expected.size());
    int worst = 0;
    EXPECT_EQ(pixelsApart(picture, expected, worst), 0) << "worst " << worst;
}

// Dropped or replaced while its runs are being parsed, a drawing stops: no
// run reaches the sheet or an object that is gone (the sanitizer build
// proves it), and the sheet ends with the drawing it was last given.
TEST(EngageDrawingRuns, StopsWhenDroppedOrReplacedWhileParsing) {
    const auto large = grid(3000);
    { EngageDrawingRuns dropped(large); }
    {
        auto dropped = std::make_unique<EngageDrawingRuns>(large, 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropped->progress().arrivedCount() > 0; }, 60000));
        dropped.reset();
        QCoreApplication::processEvents();  // a take already posted for it is not delivered
    }
    const auto small = grid(100);
    EngageDrawingSheet sheet;
    sheet.setTopology(large);
    place(sheet, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.drawing()->progress().arrivedCount() > 0; }, 60000));
    sheet.setTopology(small);
    ASSERT_TRUE(settles(sheet));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.topology(), small.get());
    EXPECT_TRUE(sheet.drawing()->progress().complete());
    EXPECT_TRUE(sheet.drawable());
}

// A drawing its SVG cannot be parsed from settles as failed: nothing is drawn
// and nothing more arrives, never a crash or a wait without end.
TEST(EngageDrawingRuns, ADrawingThatCannotBeParsedSettlesAsFailed) {
    const std::string large = engagetest::gridDrawing(300);
    const std::string cases[] = {
        "",
        "<svg><g></svg>",
        large.substr(0, large.size() / 2),
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">]><svg>&a;</svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>" + std::string(2000, '<') + "</g></svg>",
        "<html><body><p>not a drawing</p></body></html>",  // well formed, but no SVG
    };
    for (const std::string& svg : cases) {
        SCOPED_TRACE(svg.substr(0, 60));
        auto topology = std::make_shared<EngageTopology>();
        topology->viewBox = {0, 0, 100, 100};
        topology->content = {0, 0, 100, 100};
        topology->svg = svg;
        EngageDrawingSheet sheet;
        sheet.setTopology(topology);
        place(sheet, 1);
        ASSERT_TRUE(settles(sheet));
        EXPECT_TRUE(sheet.drawing()->failed());
        EXPECT_FALSE(sheet.drawable());
        EXPECT_TRUE(sheet.drawing()->runs().empty());
        (void)sheet.grab();
        EXPECT_EQ(sheet.runsDrawn(), 0u);
    }
}
