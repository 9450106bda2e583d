#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "../fixtures/preset/PresetGenerator.h"
#include "FakeTextEngine.h"
#include "StoppingPaintDevice.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "drawing/PdfCanvas.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "preset/Query.h"
#include "util/WorkProgress.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

struct Link {
    std::string tx;
    std::string rx;
    int count = 1;
    std::string channel = "L";  // a channel label the transmitter lacks breaks the subscription
};

// A preset of these devices whose receivers subscribe `count` channels of
// each link's transmitter; a transmitter not among the names is absent.
Preset rig(const std::vector<std::string>& names, const std::vector<Link>& links) {
    Preset p;
    std::map<std::string, Device> byName;
    for (const std::string& n : names) {
        Device d;
        d.name = n;
        for (int i = 1; i <= 8; ++i) d.txChannels.emplace_back(i, "audio", "L" + std::to_string(i));
        byName.emplace(n, std::move(d));
    }
    for (const Link& l : links) {
        Device& rx = byName.at(l.rx);
        for (int i = 1; i <= l.count; ++i) {
            int64_t id = static_cast<int64_t>(rx.rxChannels.size()) + 1;
            rx.rxChannels.emplace_back(id, "audio", "", l.tx, l.channel + std::to_string(i));
        }
    }
    for (const std::string& n : names) p.devices.push_back(byName.at(n));
    return p;
}

struct Shown {
    std::unique_ptr<PresetIndex> index;
    std::unique_ptr<MapLayout> map;
};

Shown show(Preset preset, const MapMetrics& metrics) {
    Shown s;
    s.index = std::make_unique<PresetIndex>(std::move(preset));
    s.map = std::make_unique<MapLayout>(*s.index, metrics);
    return s;
}

Shown festival(const MapMetrics& metrics) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/../../examples/festival-stage.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return show(PresetParser::parse(std::string_view(xml), "festival-stage.xml", std::nullopt), metrics);
}

QImage canvas(const MapLayout& map, const FlowPalette& palette) {
    QImage image(static_cast<int>(std::ceil(map.size().width)), static_cast<int>(std::ceil(map.size().height)),
                 QImage::Format_ARGB32);
    image.fill(palette.paperLike());
    return image;
}

std::string pdfText(const QByteArray& bytes) {
    const fs::path path = fs::temp_directory_path() / ("rigmere-map-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext -layout '" + path.string() + "' - 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    fs::remove(path);
    return out;
}

const MapEdge& edge(const MapLayout& map, const std::string& tx, const std::string& rx) {
    for (const MapEdge& e : map.edges())
        if (e.src == tx && e.dst == rx) return e;
    throw std::runtime_error("no wire " + tx + " → " + rx);
}

std::vector<std::string> wireOrder(const MapHits& hits) {
    std::vector<std::string> out;
    for (const MapWireHit& h : hits.edges) out.push_back(h.edge->src + ">" + h.edge->dst);
    return out;
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

}  // namespace

TEST(MapRenderer, HopRadius) {
    const MapMetrics& s = MapMetrics::screen;  // port pitch 15, arrow 6: m = 6.6
    struct Case {
        double zoom, radius;
    };
    for (const Case& c : {Case{1, 6.6}, Case{0.5, 7.5}, Case{2, 6.6}, Case{0.05, 7.5}, Case{0, 7.5}, Case{0.8, 6.6}})
        EXPECT_DOUBLE_EQ(MapRenderer::hopRadius(s, c.zoom), c.radius) << c.zoom;
    EXPECT_DOUBLE_EQ(MapRenderer::hopRadius(MapMetrics::print, 1), 4.25);
}

TEST(MapRenderer, HitOrder) {
    Shown s = show(rig({"A", "B", "C", "D", "E"}, {{"A", "B"}, {"B", "C"}, {"D", "B"}, {"C", "E"}, {"D", "E"}}),
                   MapMetrics::screen);
    const MapLayout& map = *s.map;
    QImage image = canvas(map, FlowPalette::screen(false));
    QPainter painter(&image);
    const FlowPalette palette = FlowPalette::screen(false);
    auto draw = [&](std::optional<std::string> selected) {
        return MapRenderer::draw(map, palette, std::nullopt, selected, Query(), 1, painter);
    };

    std::vector<std::string> layoutOrder;
    for (const MapEdge& e : map.edges()) layoutOrder.push_back(e.src + ">" + e.dst);

    // No selection, or one that names no box: boxes and wires in layout order.
    for (std::optional<std::string> selected : {std::optional<std::string>(), std::optional<std::string>("Nobody")}) {
        MapHits hits = draw(selected);
        ASSERT_EQ(hits.nodes.size(), map.nodes().size());
        for (size_t i = 0; i < hits.nodes.size(); ++i) {
            EXPECT_EQ(hits.nodes[i].second, map.nodes()[i].id);
            EXPECT_EQ(hits.nodes[i].first, map.nodes()[i].frame);
        }
        EXPECT_EQ(wireOrder(hits), layoutOrder);
        for (const MapWireHit& h : hits.edges) EXPECT_EQ(h.pts, map.path(*h.edge));
    }

    // Selecting B puts the wires touching it first, each group in layout order.
    std::vector<std::string> touching, others;
    for (const std::string& w : layoutOrder) (w.find('B') != std::string::npos ? touching : others).push_back(w);
    ASSERT_EQ(touching.size(), 3u);
    touching.insert(touching.end(), others.begin(), others.end());
    EXPECT_EQ(wireOrder(draw("B")), touching);
}

TEST(MapRenderer, FlagsOnASheetNameTheFarSheet) {
    // A feeds B and C in the next layer; the cut runs through the gap between them.
    Shown s = show(rig({"A", "B", "C"}, {{"A", "B", 2}, {"A", "C", 9}}), MapMetrics::print);
    const MapLayout& map = *s.map;
    const MapMetrics& m = map.metrics();
    const MapRect a = map.node("A")->frame, b = map.node("B")->frame;
    ASSERT_LT(a.maxX(), b.minX());
    const double cut = (a.maxX() + b.minX()) / 2, reach = 0.14 * m.layerGap;
    auto refOf = [&](MapPoint p) { return std::string(p.x < cut ? "SHT 1" : "SHT 2") + " \u00B7 A1"; };
    const MapRenderer::Range y{0, map.size().height};

    const FlowPalette& palette = FlowPalette::print();
    QImage image = canvas(map, palette);
    QPainter painter(&image);
    fakes::FakeTextEngine engine;
    MapHits first = MapRenderer::draw(map, palette, std::nullopt, std::nullopt, Query(), 1, painter,
                                      MapRenderer::Range{0, cut}, y, refOf, engine);
    MapHits second = MapRenderer::draw(map, palette, std::nullopt, std::nullopt, Query(), 1, painter,
                                       MapRenderer::Range{cut, map.size().width}, y, refOf, engine);
    ASSERT_EQ(first.nodes.size(), 1u);
    EXPECT_EQ(first.nodes[0].second, "A");
    ASSERT_EQ(second.nodes.size(), 2u);
    ASSERT_EQ(first.edges.size(), 2u);
    ASSERT_EQ(second.edges.size(), 2u);

    // The right-edge flags step down one below the other; a flag that had to
    // move gets a jog before its stub. The left-edge flags on sheet 2 do likewise.
    const MapEdge& ab = edge(map, "A", "B");
    const MapEdge& ac = edge(map, "A", "C");
    std::vector<MapPoint> ends;
    for (const MapWireHit& h : first.edges) {
        const std::vector<MapPoint> full = map.path(*h.edge);
        EXPECT_EQ(h.pts.front(), full.front());
        const MapPoint stubEnd = h.pts.back(), stubStart = h.pts[h.pts.size() - 2];
        EXPECT_DOUBLE_EQ(stubEnd.x, cut + reach);
        EXPECT_DOUBLE_EQ(stubStart.x, cut);
        EXPECT_DOUBLE_EQ(stubStart.y, stubEnd.y);
        ends.push_back(stubEnd);
    }
    const double upper = std::min(ends[0].y, ends[1].y), lower = std::max(ends[0].y, ends[1].y);
    EXPECT_GE(lower - upper, 1.8 * m.smallSize + 2 - 1e-9);
    for (const MapWireHit& h : second.edges) {
        EXPECT_DOUBLE_EQ(h.pts.front().x, cut - reach);
        EXPECT_EQ(h.pts.back(), h.edge == &ab ? ab.dstPort : ac.dstPort);
    }
}

TEST(MapRenderer, FestivalMapToPngLightAndDark) {
    Shown s = festival(MapMetrics::screen);
    const MapLayout& map = *s.map;
    ASSERT_GT(map.edges().size(), 10u);
    for (bool dark : {false, true}) {
        const FlowPalette palette = FlowPalette::screen(dark);
        QImage image = canvas(map, palette);
        QPainter painter(&image);
        MapHits hits = MapRenderer::draw(map, palette, std::nullopt, std::nullopt, Query(), 1, painter);
        painter.end();

        ASSERT_EQ(hits.nodes.size(), map.nodes().size());
        ASSERT_EQ(hits.edges.size(), map.edges().size());
        for (const MapWireHit& h : hits.edges) EXPECT_EQ(h.pts, map.path(*h.edge));

        // A box's header band is filled apart from the ground, and so is the
        // middle of a wire's first stretch out of its port.
        const MapNode& n = map.nodes().front();
        EXPECT_GT(distance(image.pixelColor(static_cast<int>(n.frame.x + 3), static_cast<int>(n.frame.y + 3)),
                           palette.paperLike()),
                  10);
        const MapEdge& e = map.edges().front();
        const std::vector<MapPoint> path = map.path(e);
        const QPoint mid(static_cast<int>((path[0].x + path[1].x) / 2), static_cast<int>(path[0].y));
        EXPECT_GT(distance(image.pixelColor(mid), palette.paperLike()), 60);

        const fs::path png = fs::temp_directory_path() /
                             ("rigmere-map-" + std::to_string(::getpid()) + (dark ? "-dark" : "-light") + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
        QImage back(QString::fromStdString(png.string()));
        EXPECT_EQ(back.size(), image.size());
        if (!std::getenv("RIGMERE_KEEP_PNG")) fs::remove(png);
    }
}

TEST(MapRenderer, TwoPrintSheetsFlagTheFarSheetInPdf) {
    Shown s = festival(MapMetrics::print);
    const MapLayout& map = *s.map;
    const FlowPalette& palette = FlowPalette::print();
    const double cut = map.size().width / 2;
    const std::vector<MapRenderer::Range> sheets{{0, cut}, {cut, map.size().width}};
    auto sheetOf = [&](MapPoint p) { return p.x < cut ? 1 : 2; };
    auto refOf = [&](MapPoint p) { return "SHT " + std::to_string(sheetOf(p)) + " \u00B7 B2"; };

    PdfCanvas pdf("Signal flow", "tests", QSizeF(612, 792));
    std::vector<MapHits> hits;
    for (const MapRenderer::Range& x : sheets) {
        // Each page holds its sheet and every flag round it.
        const MapRenderer::Range y{0, map.size().height};
        const std::optional<MapRect> flags = MapRenderer::flagExtent(map, palette, x, y, refOf);
        ASSERT_TRUE(flags);
        const double left = std::min(x.lo, flags->minX()), top = std::min(y.lo, flags->minY());
        const double right = std::max(x.hi, flags->maxX()), bottom = std::max(y.hi, flags->maxY());
        ASSERT_TRUE(pdf.beginPage(QSizeF(right - left, bottom - top)));
        hits.push_back(
            MapRenderer::drawOnPage(map, palette, pdf.painter(), QPointF(x.lo - left, y.lo - top), 1, x, y, refOf));
    }
    const std::string text = pdfText(pdf.finish());

    // Every box lands on exactly one sheet.
    EXPECT_EQ(hits[0].nodes.size() + hits[1].nodes.size(), map.nodes().size());
    // A wire from a box on sheet 1 to a box on sheet 2 is flagged on both,
    // each flag naming the far device and its sheet.
    int crossing = 0;
    for (const MapEdge& e : map.edges()) {
        const MapNode *from = map.node(e.src), *to = map.node(e.dst);
        if (!from || !to || e.isBack) continue;
        const MapPoint fc{from->frame.midX(), from->frame.y + from->frame.height / 2};
        const MapPoint tc{to->frame.midX(), to->frame.y + to->frame.height / 2};
        if (sheetOf(fc) != 1 || sheetOf(tc) != 2) continue;
        ++crossing;
        const std::string toFlag = MapRenderer::flagText(to->name, "SHT 2 \u00B7 B2");
        const std::string fromFlag = MapRenderer::flagText(from->name, "SHT 1 \u00B7 B2");
        EXPECT_NE(text.find(toFlag), std::string::npos) << toFlag;
        EXPECT_NE(text.find(fromFlag), std::string::npos) << fromFlag;
    }
    EXPECT_GT(crossing, 0);
    // The flags of wires cut at the right edge of sheet 1 end their polylines
    // past the cut, all as far out, at least the flag's reach (more where
    // some wires jog to their flags).
    std::vector<double> ends;
    for (const MapWireHit& h : hits[0].edges)
        if (h.pts.back().x > cut) ends.push_back(h.pts.back().x);
    ASSERT_FALSE(ends.empty());
    EXPECT_GE(ends.front(), cut + 0.14 * map.metrics().layerGap - 1e-9);
    for (double end : ends) EXPECT_DOUBLE_EQ(end, ends.front());
}

namespace {

// The quarter circles of a path (each 90° arc is one cubic) and how high it rises above y.
struct Shape {
    int quarters = 0;
    double top = 0;
};

Shape shape(const QPainterPath& path) {
    Shape s;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement) ++s.quarters;
    s.top = path.boundingRect().top();
    return s;
}

}  // namespace

TEST(MapRenderer, HopsOverOtherWiresVerticals) {
    const double r = 6, m = 6;  // bridges merge below 7.8 apart
    const std::vector<MapPoint> right{{0, 100}, {200, 100}}, left{{200, 100}, {0, 100}};
    auto down = [](double x) { return MapRenderer::VerticalRun{"other", x, 50, 150}; };
    struct Case {
        const char* what;
        std::vector<MapPoint> pts;
        std::vector<MapRenderer::VerticalRun> verticals;
        int quarters;
        double top;
    };
    const std::vector<Case> cases{
        {"one crossing: a half circle of radius r", right, {down(100)}, 2, 94},
        {"the same travelling left", left, {down(100)}, 2, 94},
        {"1 m apart: one bridge", right, {down(100), down(106)}, 2, 94},
        {"2 m apart: two bridges, radius 0.46 of the gap", right, {down(100), down(112)}, 4, 100 - 0.46 * 12},
        {"own vertical: no hop", right, {MapRenderer::VerticalRun{"self", 100, 50, 150}}, 0, 100},
        {"crossing within 1.2 r of an end: no hop", right, {down(7)}, 0, 100},
        {"vertical ending at the line: no hop", right, {MapRenderer::VerticalRun{"other", 100, 50, 100}}, 0, 100},
        {"segment no longer than 2.5 r: no hop", {{0, 100}, {15, 100}}, {down(7.5)}, 0, 100},
    };
    for (const Case& c : cases) {
        const QPainterPath path = MapRenderer::wirePath("self", c.pts, r, m, c.verticals);
        const Shape s = shape(path);
        EXPECT_EQ(s.quarters, c.quarters) << c.what;
        EXPECT_NEAR(s.top, c.top, 1e-6) << c.what;
        // Whatever it hops over, the path still ends where the segment does.
        EXPECT_EQ(path.currentPosition(), QPointF(c.pts.back().x, c.pts.back().y)) << c.what;
    }
}

TEST(MapRenderer, BrokenWiresAndAbsentDevices) {
    // Desk feeds Amp two channels it does not have; Ghost is named by Amp but not in the preset.
    Shown s = show(rig({"Desk", "Amp"}, {{"Desk", "Amp", 2, "Missing "}, {"Ghost", "Amp", 1}}), MapMetrics::screen);
    const MapLayout& map = *s.map;
    const MapNode* ghost = map.node("Ghost");
    ASSERT_NE(ghost, nullptr);
    ASSERT_FALSE(ghost->inFile);
    const MapEdge& broken = edge(map, "Desk", "Amp");
    ASSERT_TRUE(broken.allBroken());

    const FlowPalette palette = FlowPalette::screen(false);
    QImage image = canvas(map, palette);
    QPainter painter(&image);
    MapRenderer::draw(map, palette, std::nullopt, std::nullopt, Query(), 1, painter);
    painter.end();

    // An absent device's box is not filled; a present one is.
    auto inside = [&](const MapRect& f) { return image.pixelColor(static_cast<int>(f.midX()), static_cast<int>(f.maxY() - 4)); };
    EXPECT_EQ(inside(ghost->frame), palette.paperLike());
    EXPECT_NE(inside(map.node("Amp")->frame), palette.paperLike());

    // The broken wire is dashed in the warning colour: along its first stretch
    // both the warning colour and the bare ground show.
    const std::vector<MapPoint> path = map.path(broken);
    ASSERT_LT(std::abs(path[0].y - path[1].y), 0.01);
    int warn = 0, ground = 0;
    const int y = static_cast<int>(path[0].y);
    for (int x = static_cast<int>(path[0].x) + 6; x < static_cast<int>(path[1].x) - 14; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (distance(c, palette.warn) < 60) ++warn;
        if (c == palette.paperLike()) ++ground;
    }
    EXPECT_GT(warn, 3);
    EXPECT_GT(ground, 3);
}

TEST(MapRenderer, CaptionsAndBoxTexts) {
    auto textOf = [](const MapLayout& map) {
        PdfCanvas pdf("Signal flow", "tests", QSizeF(612, 792));
        if (!pdf.beginPage(QSizeF(map.size().width, map.size().height))) return std::string();
        MapRenderer::drawOnPage(map, FlowPalette::print(), pdf.painter(), QPointF(0, 0));
        return pdfText(pdf.finish());
    };
    // Two groups, an absent transmitter and a device wired to nothing.
    Shown two = show(rig({"Desk", "Amp", "Rack", "Spare"}, {{"Desk", "Amp", 2}, {"Ghost", "Rack", 3}}),
                     MapMetrics::print);
    ASSERT_EQ(two.map->groups().size(), 2u);
    const std::string text = textOf(*two.map);
    EXPECT_NE(text.find("2 GROUPS \u00B7 NO SUBSCRIPTION CROSSES A GROUP BOUNDARY"), std::string::npos) << text;
    EXPECT_NE(text.find("NOT PATCHED IN THIS SAVE"), std::string::npos) << text;
    EXPECT_NE(text.find("GHOST"), std::string::npos) << text;
    EXPECT_NE(text.find("ABSENT WHEN SAVED"), std::string::npos) << text;
    EXPECT_NE(text.find("3 OUT"), std::string::npos) << text;           // the absent device shows only what it feeds
    EXPECT_NE(text.find("0 IN \u00B7 2 OUT"), std::string::npos) << text;  // Desk
    EXPECT_NE(text.find("2 IN \u00B7 0 OUT"), std::string::npos) << text;  // Amp

    // One group: no groups note, and nothing unpatched to caption.
    Shown one = show(rig({"Desk", "Amp"}, {{"Desk", "Amp", 2}}), MapMetrics::print);
    ASSERT_EQ(one.map->groups().size(), 1u);
    const std::string single = textOf(*one.map);
    EXPECT_NE(single.find("DESK"), std::string::npos) << single;
    EXPECT_EQ(single.find("GROUPS"), std::string::npos) << single;
    EXPECT_EQ(single.find("NOT PATCHED"), std::string::npos) << single;
}

// A device name holding BEL and ESC draws as the window's sidebar shows it,
// each control as U+FFFD, in its box and in the maker's line below it.
TEST(MapRenderer, BoxTextsShowControlsAsReplacements) {
    Preset preset = rig({"Sub\aAmp\x1B[31m", "Amp"}, {{"Sub\aAmp\x1B[31m", "Amp", 2}});
    preset.devices[0].manufacturerName = "Hal\aden";
    preset.devices[0].modelName = "IO";
    Shown s = show(std::move(preset), MapMetrics::print);
    PdfCanvas pdf("Signal flow", "tests", QSizeF(612, 792));
    ASSERT_TRUE(pdf.beginPage(QSizeF(s.map->size().width, s.map->size().height)));
    MapRenderer::drawOnPage(*s.map, FlowPalette::print(), pdf.painter(), QPointF(0, 0));
    const std::string text = pdfText(pdf.finish());
    EXPECT_NE(text.find("SUB\uFFFDAMP\uFFFD[31M"), std::string::npos) << text;
    EXPECT_NE(text.find("Hal\uFFFDden IO"), std::string::npos) << text;
    EXPECT_EQ(text.find_first_of("\a\x1B"), std::string::npos) << text;
}

TEST(MapRenderer, SelectionLightsItsWiresAndFadesTheRest) {
    Shown s = show(rig({"A", "B", "C", "D"}, {{"A", "B", 9}, {"C", "D", 9}}), MapMetrics::screen);
    const MapLayout& map = *s.map;
    const FlowPalette palette = FlowPalette::screen(false);
    auto sample = [&](std::optional<std::string> selected, const MapEdge& e) {
        QImage image = canvas(map, palette);
        QPainter painter(&image);
        MapRenderer::draw(map, palette, std::nullopt, selected, Query(), 1, painter);
        painter.end();
        const std::vector<MapPoint> path = map.path(e);
        return image.pixelColor(static_cast<int>((path[0].x + path[1].x) / 2), static_cast<int>(path[0].y));
    };
    const MapEdge &ab = edge(map, "A", "B"), &cd = edge(map, "C", "D");
    const QColor plain = sample(std::nullopt, cd);
    EXPECT_GT(distance(plain, palette.paperLike()), 60);
    // A name that is no box changes nothing.
    EXPECT_EQ(sample(std::string("Nobody"), cd), plain);
    // Selecting A: its wire turns hot, the other fades to a trace of the ground.
    EXPECT_LT(distance(sample(std::string("A"), ab), palette.hot), distance(sample(std::nullopt, ab), palette.hot));
    const QColor faded = sample(std::string("A"), cd);
    EXPECT_GT(distance(faded, palette.paperLike()), 0);
    EXPECT_LT(distance(faded, palette.paperLike()) * 3, distance(plain, palette.paperLike()));
}

// A view keeps the map drawn without hover and lays the hovered item over
// it; the picture must be the one a whole drawing with that hover gives.
TEST(MapRenderer, HoverLaidOverAStillDrawingMatchesAWholeDrawing) {
    Shown s = festival(MapMetrics::screen);
    const MapLayout& map = *s.map;
    const double zoom = 0.5;
    const QSize size(static_cast<int>(std::ceil(map.size().width * zoom)),
                     static_cast<int>(std::ceil(map.size().height * zoom)));
    std::vector<std::string> hovers;
    for (const MapNode& n : map.nodes())
        if (n.inFile && hovers.size() < 2) hovers.push_back(n.id);
    for (size_t i = 0; i < map.edges().size(); i += std::max<size_t>(1, map.edges().size() / 4))
        hovers.push_back(map.edges()[i].id);
    const std::string console = map.nodes().front().id;
    const struct {
        std::optional<std::string> selected;
        bool dark;
    } looks[] = {{std::nullopt, false}, {console, true}};
    for (const auto& [selected, dark] : looks)
            for (const std::string& hovered : hovers) {
                const FlowPalette palette = FlowPalette::screen(dark);
                const Query query("stage");
                auto picture = [&](const std::function<void(QPainter&)>& draw) {
                    QImage image(size, QImage::Format_ARGB32_Premultiplied);
                    image.fill(palette.paperLike());
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.scale(zoom, zoom);
                    draw(painter);
                    return image;
                };
                const QImage whole = picture([&](QPainter& p) {
                    MapRenderer::draw(map, palette, hovered, selected, query, zoom, p);
                });
                const QImage laid = picture([&](QPainter& p) {
                    MapRenderer::draw(map, palette, std::nullopt, selected, query, zoom, p);
                    MapRenderer::drawHover(map, palette, hovered, selected, query, zoom, p);
                });
                const QImage still = picture([&](QPainter& p) {
                    MapRenderer::draw(map, palette, std::nullopt, selected, query, zoom, p);
                });
                // Edges drawn twice, or over another colour, differ in their
                // anti-aliasing; so a pixel of the whole drawing counts as
                // missing only when no pixel next to it in the laid one is alike.
                auto rgb = [](const QImage& image, int x, int y) {
                    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
                };
                auto apart = [](QRgb p, QRgb q, int by) {
                    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > by;
                };
                int missing = 0, changed = 0;
                for (int y = 1; y + 1 < size.height(); ++y)
                    for (int x = 1; x + 1 < size.width(); ++x) {
                        const QRgb want = rgb(whole, x, y);
                        if (apart(want, rgb(still, x, y), 60)) ++changed;
                        bool none = true;
                        for (int dy = -1; dy <= 1 && none; ++dy)
                            for (int dx = -1; dx <= 1 && none; ++dx) none = apart(want, rgb(laid, x + dx, y + dy), 120);
                        if (none) ++missing;
                    }
                EXPECT_GT(changed, 0) << hovered;  // the hover shows
                EXPECT_LE(missing, 2) << hovered << (dark ? " dark" : " light") << (selected ? " selected" : "");
            }
}

TEST(MapRenderer, DetailDrawnOnlyWhereADevicePixelShowsIt) {
    // Hops need half a device pixel of radius, text a device pixel of size;
    // a PDF page (no raster) counts as infinitely fine.
    struct Case {
        double size, pixels;
        bool hops, text;
    };
    for (const Case& c : {Case{7.5, 1, true, true}, Case{7.5, 0.0667, true, false}, Case{7.5, 0.066, false, false},
                          Case{1, 0.5, true, false}, Case{1, 1, true, true}, Case{10, 0.1, true, true},
                          Case{10, 0.0999, true, false}, Case{10, 0.0499, false, false},
                          Case{4.25, std::numeric_limits<double>::infinity(), true, true}}) {
        EXPECT_EQ(MapRenderer::hopsShown(c.size, c.pixels), c.hops) << c.size << " at " << c.pixels;
        EXPECT_EQ(MapRenderer::textShown(c.size, c.pixels), c.text) << c.size << " at " << c.pixels;
    }

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    painter.scale(0.25, 0.25);
    EXPECT_DOUBLE_EQ(MapRenderer::pixelsPerPoint(painter), 0.5);  // a quarter, twice over
    painter.end();
    PdfCanvas pdf("Signal flow", "tests", QSizeF(612, 792));
    ASSERT_TRUE(pdf.beginPage(QSizeF(612, 792)));
    pdf.painter().scale(0.01, 0.01);
    EXPECT_TRUE(std::isinf(MapRenderer::pixelsPerPoint(pdf.painter())));
}

TEST(MapRenderer, LinesTooThinToLeaveInkAreLeftOut) {
    // The rule against what Qt's raster engine paints: a line under a device
    // pixel wide goes on at its width in 256ths of full strength, so one
    // under a 256th leaves no ink, polyline, box, dashed or curved alike (nor, in
    // fact, one of a 256th: the rule stops short of Qt's rounding), and a
    // faint one of a few 256ths does.
    struct Case {
        double width, scale;
    };
    for (const Case& c : {Case{1, 0.0039}, Case{1, 0.0009}, Case{3.4, 0.001}, Case{1.3, 0.003}, Case{1, 0.02},
                          Case{3.4, 0.005}, Case{1.6, 0.01}}) {
        const bool shown = MapRenderer::strokeShown(c.width, c.scale);
        EXPECT_EQ(shown, std::floor(256 * c.width * c.scale) >= 1) << c.width << " at " << c.scale;
        enum Shape { polyline, curved, box };
        for (const bool dashed : {false, true})
            for (const Shape shape : {polyline, curved, box}) {
                QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(236, 236, 236));
                const QImage paper = image.copy();
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(c.scale, c.scale);
                QPen pen(QColor(20, 40, 60), c.width);
                if (dashed) pen.setDashPattern({4, 3});
                painter.setPen(pen);
                const double k = 1 / c.scale;  // a device pixel, in points
                const QPointF pts[] = {{3 * k, 2.3 * k}, {3 * k, 60 * k}, {50.6 * k, 60 * k}, {7.1 * k, 9.7 * k}};
                for (int i = 0; i < 40; ++i) {
                    painter.translate(0.37 * k, 0.21 * k);
                    if (shape == curved) {
                        QPainterPath path(pts[0]);
                        path.lineTo(pts[1]);
                        path.arcTo(QRectF(20 * k, 50 * k, 20 * k, 20 * k), 180, -90);
                        path.lineTo(pts[3]);
                        painter.drawPath(path);
                    } else if (shape == box) {
                        painter.drawRect(QRectF(pts[0], pts[2]));
                        painter.drawLine(pts[3], pts[2]);
                    } else {
                        painter.drawPolyline(pts, 4);
                    }
                }
                painter.end();
                EXPECT_EQ(image != paper, shown) << c.width << " at " << c.scale << (dashed ? " dashed" : "")
                                                 << " shape " << shape;
            }
    }

    // The scale is the device's, and only a plain scaled, anti-aliased raster
    // drawing is counted on.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    painter.scale(0.25, 0.125);
    EXPECT_TRUE(std::isinf(MapRenderer::lineScale(painter)));  // not anti-aliased
    painter.setRenderHint(QPainter::Antialiasing);
    EXPECT_DOUBLE_EQ(MapRenderer::lineScale(painter), 0.5);  // the larger scale, twice over
    painter.rotate(30);
    EXPECT_TRUE(std::isinf(MapRenderer::lineScale(painter)));
    painter.end();
    PdfCanvas pdf("Signal flow", "tests", QSizeF(612, 792));
    ASSERT_TRUE(pdf.beginPage(QSizeF(612, 792)));
    pdf.painter().setRenderHint(QPainter::Antialiasing);
    pdf.painter().scale(0.001, 0.001);
    EXPECT_TRUE(std::isinf(MapRenderer::lineScale(pdf.painter())));
}

TEST(MapRenderer, APartOfTheMapDrawnAloneMatchesTheWholeDrawing) {
    // The window draws into tiles: only what reaches the tile is drawn, yet
    // its pixels are the whole drawing's and the hits hold every box.
    Shown s = festival(MapMetrics::screen);
    const MapLayout& map = *s.map;
    const FlowPalette palette = FlowPalette::screen(false);
    const std::string selected = map.nodes()[map.nodes().size() / 2].id;
    const QSize size(static_cast<int>(std::ceil(map.size().width)), static_cast<int>(std::ceil(map.size().height)));
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(palette.paperLike());
    MapHits wholeHits;
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        wholeHits = MapRenderer::draw(map, palette, std::nullopt, selected, Query(), 1, painter);
    }
    const QRect part(size.width() / 3, size.height() / 4, 300, 200);
    QImage tile(part.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(palette.paperLike());
    MapHits tileHits;
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-part.topLeft());
        tileHits = MapRenderer::draw(map, palette, std::nullopt, selected, Query(), 1, painter);
    }
    // Qt's dasher cuts dashed lines at the device's edge, which moves their
    // anti-aliasing by a few levels; anything left out would differ by far more.
    const QImage expected = whole.copy(part);
    int apart = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb a = tile.pixel(x, y), b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 16 || std::abs(qGreen(a) - qGreen(b)) > 16 ||
                std::abs(qBlue(a) - qBlue(b)) > 16 || std::abs(qAlpha(a) - qAlpha(b)) > 16)
                ++apart;
        }
    EXPECT_EQ(apart, 0);
    ASSERT_EQ(tileHits.nodes.size(), wholeHits.nodes.size());
    // The tile lists the wires near it alone, in the whole drawing's order,
    // every wire crossing it among them.
    size_t at = 0;
    for (const MapWireHit& h : tileHits.edges) {
        while (at < wholeHits.edges.size() && wholeHits.edges[at].edge != h.edge) ++at;
        ASSERT_LT(at, wholeHits.edges.size());
        EXPECT_EQ(h.pts, wholeHits.edges[at].pts);
    }
    EXPECT_LT(tileHits.edges.size(), wholeHits.edges.size());
    for (const MapWireHit& h : wholeHits.edges) {
        bool crosses = false;
        for (size_t k = 1; k < h.pts.size(); ++k)
            crosses = crosses || QRectF(QPointF(h.pts[k - 1].x, h.pts[k - 1].y), QPointF(h.pts[k].x, h.pts[k].y))
                                     .normalized()
                                     .adjusted(-0.5, -0.5, 0.5, 0.5)
                                     .intersects(QRectF(part));
        if (crosses) {
            EXPECT_TRUE(std::any_of(tileHits.edges.begin(), tileHits.edges.end(),
                                    [&](const MapWireHit& t) { return t.edge == h.edge; }));
        }
    }
}

TEST(MapRenderer, TilesOfACrowdedMapAndTheirHoverMatchTheWholeDrawing) {
    // Long stretches cross many wires, most of their hops far outside a tile:
    // a tile makes only the hops near it, and those must be the whole
    // drawing's, as must the hover laid over it.
    presetfixture::RigOptions options;
    options.devices = 24;
    options.channels = 16;
    options.hears = 6;
    const std::string xml = presetfixture::makePreset(options);
    Shown s = show(PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt), MapMetrics::screen);
    const MapLayout& map = *s.map;
    const FlowPalette palette = FlowPalette::screen(false);
    const double zoom = std::min(1.0, 2400 / std::max(map.size().width, map.size().height));
    const QSize size(static_cast<int>(std::ceil(map.size().width * zoom)),
                     static_cast<int>(std::ceil(map.size().height * zoom)));
    // The wire with the longest horizontal stretch, hovered.
    const MapEdge* longest = nullptr;
    double length = 0;
    for (const MapEdge& e : map.edges()) {
        const std::vector<MapPoint> pts = map.path(e);
        for (size_t k = 1; k < pts.size(); ++k)
            if (std::fabs(pts[k].y - pts[k - 1].y) < 0.01 && std::fabs(pts[k].x - pts[k - 1].x) > length)
                length = std::fabs(pts[k].x - pts[k - 1].x), longest = &e;
    }
    ASSERT_TRUE(longest);
    auto drawInto = [&](QImage& image, QPoint at, const std::optional<std::string>& hovered) {
        image.fill(palette.paperLike());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-at);
        painter.scale(zoom, zoom);
        MapRenderer::draw(map, palette, std::nullopt, std::nullopt, Query(), zoom, painter);
        if (hovered) MapRenderer::drawHover(map, palette, *hovered, std::nullopt, Query(), zoom, painter);
    };
    auto apart = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                    std::abs(qBlue(p) - qBlue(q)) > 16 || std::abs(qAlpha(p) - qAlpha(q)) > 16)
                    ++n;
            }
        return n;
    };
    const std::vector<MapPoint> hot = map.path(*longest);
    // Small tiles stepped along the hovered wire, so that their edges fall
    // among its crossings, where a group of close hops straddles an edge.
    std::vector<QRect> parts;
    for (size_t k = 1; k < hot.size(); ++k) {
        const QPointF a(hot[k - 1].x * zoom, hot[k - 1].y * zoom), b(hot[k].x * zoom, hot[k].y * zoom);
        const double along = std::hypot(b.x() - a.x(), b.y() - a.y());
        for (double d = 0; d < along; d += 29) {
            const QPointF p = a + (b - a) * (d / along);
            parts.push_back(QRect(p.toPoint() - QPoint(20, 12), QSize(40, 24)).intersected(QRect(QPoint(0, 0), size)));
        }
    }
    parts.push_back(QRect(size.width() / 2, size.height() / 3, 256, 256).intersected(QRect(QPoint(0, 0), size)));
    for (const std::optional<std::string>& hovered : {std::optional<std::string>(), std::optional(longest->id)}) {
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        drawInto(whole, QPoint(0, 0), hovered);
        for (const QRect& part : parts) {
            if (part.isEmpty()) continue;
            QImage tile(part.size(), QImage::Format_ARGB32_Premultiplied);
            drawInto(tile, part.topLeft(), hovered);
            EXPECT_EQ(apart(tile, whole.copy(part)), 0)
                << "part " << part.x() << "," << part.y() << (hovered ? " hovered" : "");
        }
    }
}

// A report draws each map sheet as one of its steps: thousands of wires,
// boxes, tags and flags on a dense one. Asked to stop (Cancel, a quit) at
// any moment of a sheet's drawing, it stops within the item it is drawing.
TEST(MapRenderer, DrawingASheetHearsAStopInEveryPass) {
    presetfixture::RigOptions options;
    options.devices = 60;
    options.channels = 16;
    options.hears = 8;
    const std::string xml = presetfixture::makePreset(options);
    Shown s = show(PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt), MapMetrics::print);
    const MapLayout& map = *s.map;
    // A sheet in the middle of the map, so that it cuts wires on every edge and flags them.
    const MapRenderer::Range x{0.25 * map.size().width, 0.75 * map.size().width};
    const MapRenderer::Range y{0.2 * map.size().height, 0.8 * map.size().height};
    const auto refOf = [](MapPoint) { return std::string("SHT 2 \u00B7 B3"); };
    fakes::FakeTextEngine engine;
    struct Drawn {
        bool stopped = false;
        int64_t painted = 0, paintedAfterTheStop = 0;
    };
    auto drawStoppedAt = [&](int64_t stopAt) {
        WorkProgress progress;
        WorkProgress::Scope reporting(progress);
        fakes::StoppingPaintDevice page(progress, stopAt, int(map.size().width), int(map.size().height));
        Drawn drawn;
        {
            QPainter painter(&page);
            try {
                MapRenderer::draw(map, FlowPalette::print(), std::nullopt, std::nullopt, Query(), 1, painter, x, y,
                                  refOf, engine);
            } catch (const WorkCancelled&) {
                drawn.stopped = true;
            }
        }
        drawn.painted = page.painted();
        drawn.paintedAfterTheStop = page.paintedAfterTheStop();
        return drawn;
    };
    const Drawn whole = drawStoppedAt(0);
    ASSERT_FALSE(whole.stopped);
    // What one item paints at most: a box with its port ticks and texts.
    const int64_t oneItem = 16;
    ASSERT_GT(whole.painted, 40 * oneItem);
    for (int64_t at = 1; at < whole.painted; at += whole.painted / 40) {
        const Drawn stopped = drawStoppedAt(at);
        EXPECT_LE(stopped.paintedAfterTheStop, oneItem) << "stopped at " << at << " of " << whole.painted;
        // Only a stop at the last item's last strokes may find the drawing done.
        if (whole.painted - at > oneItem) EXPECT_TRUE(stopped.stopped) << "stopped at " << at;
    }
}
