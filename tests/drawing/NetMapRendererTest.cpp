#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "../fixtures/network/NetMapRig.h"
#include "diagrams/layout/NetMapSheet.h"
#include "diagrams/render/DiagramText.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "diagrams/render/NetMapRenderer.h"
#include "drawing/PdfCanvas.h"
#include "preset/Query.h"
#include "util/Text.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

struct Shown {
    std::unique_ptr<PresetIndex> index;
    std::unique_ptr<NetMapLayout> map;
};

Shown show(const NetMapMetrics& metrics) {
    Shown s;
    s.index = netmapfixture::showRig().index();
    s.map = std::make_unique<NetMapLayout>(*s.index, *s.index->network(), metrics);
    return s;
}

std::string pdfText(const QByteArray& bytes) {
    const fs::path path = fs::temp_directory_path() / ("rigmere-netmap-" + std::to_string(::getpid()) + ".pdf");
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

// The colour a translucent paint leaves on an opaque ground.
QColor over(const QColor& paint, const QColor& ground) {
    const double a = paint.alphaF();
    auto mix = [&](double p, double g) { return p * a + g * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(paint.redF(), ground.redF())),
                            static_cast<float>(mix(paint.greenF(), ground.greenF())),
                            static_cast<float>(mix(paint.blueF(), ground.blueF())));
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

const NetLink& linkNamed(const NetMapLayout& map, std::string_view prefix) {
    for (const NetLink& l : map.links())
        if (l.id.rfind(prefix, 0) == 0) return l;
    throw std::runtime_error("no link " + std::string(prefix));
}

}  // namespace

TEST(NetMapRenderer, PensAndRoom) {
    const NetMapMetrics& m = NetMapMetrics::screen;
    struct Case {
        NetLinkKind kind;
        int64_t speed;
        double width;
    };
    for (const Case& c : {Case{NetLinkKind::primary, 0, 1.3}, Case{NetLinkKind::primary, 100, 0.9},
                          Case{NetLinkKind::secondary, 1000, 1.5}, Case{NetLinkKind::uplink, 10000, 2.6},
                          Case{NetLinkKind::other, 10000, 1.1}, Case{NetLinkKind::beyond, 100, 1.3}}) {
        NetLink l{"x", "a", "b", c.kind};
        l.speedMb = c.speed;
        EXPECT_DOUBLE_EQ(NetMapRenderer::weight(l, m), c.width);
    }
    // Three rows of flags standing 0.6 of the flag reach off the edge.
    EXPECT_NEAR(NetMapRenderer::flagBand(NetMapMetrics::screen), 64 + 0.6 * 18, 1e-9);
    EXPECT_NEAR(NetMapRenderer::flagBand(NetMapMetrics::print), 38.4 + 0.6 * 7.2, 1e-9);
    EXPECT_DOUBLE_EQ(NetMapRenderer::keyHeight(NetMapMetrics::screen), 78);
    EXPECT_NEAR(NetMapRenderer::keyHeight(NetMapMetrics::print), 46.8, 1e-9);

    // drawKey gives the box's bottom edge, and the box is 610 by 78 (366 by 46.8 in print):
    // the key alone, drawn on white, covers exactly that rectangle.
    for (const NetMapMetrics* metrics : {&NetMapMetrics::screen, &NetMapMetrics::print}) {
        Shown s = show(*metrics);
        QImage image(800, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const double bottom = NetMapRenderer::drawKey(*s.map, FlowPalette::print(), QPointF(20, 50), painter);
        painter.end();
        EXPECT_NEAR(bottom, 50 + NetMapRenderer::keyHeight(*metrics), 1e-9);
        const double width = 61 * metrics->smallSize;
        EXPECT_NE(image.pixelColor(20 + static_cast<int>(width) - 3, 60).alpha(), 0);  // paper inside the box
        EXPECT_EQ(image.pixelColor(20 + static_cast<int>(width) + 3, 60).alpha(), 0);  // nothing right of it
    }
}

TEST(NetMapRenderer, WholeMapToPng) {
    Shown s = show(NetMapMetrics::screen);
    const NetMapLayout& map = *s.map;
    QImage image(static_cast<int>(map.size().width), static_cast<int>(map.size().height), QImage::Format_ARGB32);
    const FlowPalette palette = FlowPalette::screen(false);
    image.fill(palette.paperLike());
    QPainter painter(&image);
    NetMapHits hits = NetMapRenderer::draw(map, palette, std::nullopt, Query(""), painter);
    painter.end();

    ASSERT_EQ(hits.nodes.size(), map.nodes().size());
    for (size_t i = 0; i < hits.nodes.size(); ++i) EXPECT_EQ(hits.nodes[i].second, map.nodes()[i].id);
    ASSERT_EQ(hits.links.size(), map.links().size());
    for (size_t i = 0; i < hits.links.size(); ++i) EXPECT_EQ(hits.links[i].second, map.links()[i].path());

    // A switch's title band is filled, a device box too, and the ground between columns is not.
    const MapRect& sw = map.switchNode("SW-A")->frame;
    const QColor box = over(palette.boxFill, palette.paperLike());
    EXPECT_TRUE(near(image.pixelColor(static_cast<int>(sw.x + 3), static_cast<int>(sw.y + 3)), over(palette.centerFill, box)));
    EXPECT_EQ(image.pixelColor(static_cast<int>(sw.maxX() + 30), static_cast<int>(sw.y + 30)), palette.paperLike());

    const fs::path png = fs::temp_directory_path() / ("rigmere-netmap-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    QImage back(QString::fromStdString(png.string()));
    EXPECT_EQ(back.size(), image.size());
    fs::remove(png);
}

TEST(NetMapRenderer, HoverAndQuery) {
    Shown s = show(NetMapMetrics::screen);
    const NetMapLayout& map = *s.map;
    const FlowPalette palette = FlowPalette::screen(false);
    auto render = [&](std::optional<std::string> hovered, const Query& query) {
        QImage image(static_cast<int>(map.size().width), static_cast<int>(map.size().height), QImage::Format_ARGB32);
        image.fill(palette.paperLike());
        QPainter painter(&image);
        NetMapRenderer::draw(map, palette, hovered, query, painter);
        return image;
    };
    // The amp's link runs left from its box to the bus; sample it half way.
    const NetLink& amp = linkNamed(map, "dev:Amp 1|p");
    const QPoint mid(static_cast<int>((amp.fromPt.x + amp.toPt.x) / 2), static_cast<int>(amp.fromPt.y));
    const QColor ground = palette.paperLike();
    auto distance = [&](const QColor& c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue());
    };
    const QColor plain = render(std::nullopt, Query("")).pixelColor(mid);
    EXPECT_GT(distance(plain), 60);
    // Under the pointer the device's links turn hot.
    EXPECT_FALSE(near(render(std::string("dev:Amp 1"), Query("")).pixelColor(mid), plain));
    // Hovering its switch lights the switch, not the links that end there.
    EXPECT_TRUE(near(render(std::string("sw:SW-B"), Query("")).pixelColor(mid), plain));
    // Hovering the link lights the bus it runs on too.
    const NetBus& bus = map.buses()[2];
    ASSERT_EQ(bus.id, "bus:sw:SW-B");
    const QPoint onBus(static_cast<int>(bus.x), static_cast<int>((bus.junctions[0].y + bus.junctions[1].y) / 2));
    const QColor busPlain = render(std::nullopt, Query("")).pixelColor(onBus);
    EXPECT_GT(distance(busPlain), 60);
    EXPECT_FALSE(near(render(amp.id, Query("")).pixelColor(onBus), busPlain));
    EXPECT_TRUE(near(render(std::string("dev:Console|p"), Query("")).pixelColor(onBus), busPlain));
    // A query that matches the amp keeps its link; one matching nothing fades it to a trace.
    EXPECT_TRUE(near(render(std::nullopt, Query("amp")).pixelColor(mid), plain));
    const QColor dimmed = render(std::nullopt, Query("nothing like it")).pixelColor(mid);
    EXPECT_GT(distance(dimmed), 0);
    EXPECT_LT(distance(dimmed) * 3, distance(plain));
}

TEST(NetMapRenderer, SheetCutsFlagTheFarSwitch) {
    Shown s = show(NetMapMetrics::print);
    const NetMapLayout& map = *s.map;
    ASSERT_EQ(map.groups().size(), 3u);
    // Two sheets: the first column, and the rest.
    const double cut = (map.groups()[0].x1 + map.groups()[1].x0) / 2;
    std::vector<NetMapRenderer::Range> sheets{{0, cut}, {cut, map.size().width}};
    auto refOf = [&](MapPoint p) { return std::string(p.x <= cut ? "SHT 1" : "SHT 2") + " · A1"; };
    const double band = NetMapRenderer::flagBand(map.metrics());
    const double zone = NetMapRenderer::flagZone(map, FlowPalette::print(), 2);

    PdfCanvas canvas("Network map", "tests", QSizeF(612, 792));
    std::vector<NetMapHits> hits;
    for (const NetMapRenderer::Range& x : sheets) {
        ASSERT_TRUE(canvas.beginPage(QSizeF(x.hi - x.lo + 2 * zone, map.size().height + 2 * band)));
        QPainter& painter = canvas.painter();
        painter.save();
        painter.translate(zone - x.lo, band);
        hits.push_back(NetMapRenderer::draw(map, FlowPalette::print(), std::nullopt, Query(""), painter, x,
                                            std::nullopt, refOf));
        painter.restore();
    }
    const std::string text = pdfText(canvas.finish());

    // The SW-B uplink reaches Core-1 on sheet 1 from the right edge, flagged with SW-B's sheet,
    // and leaves SW-B on sheet 2 by the left edge, flagged with Core-1's.
    const NetLink& up = linkNamed(map, "up:Core-1\x1F" "2");
    auto stroked = [&](const NetMapHits& h) -> std::vector<MapPoint> {
        for (const auto& [l, pts] : h.links)
            if (l.id == up.id) return pts;
        return {};
    };
    std::vector<MapPoint> first = stroked(hits[0]), second = stroked(hits[1]);
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(second.size(), 2u);
    const double reach = 0.3 * map.metrics().groupGap;
    EXPECT_NEAR(first.front().x, cut + reach, 1e-9);  // the flag's stub beyond the right edge
    EXPECT_EQ(first.back(), up.toPt);
    EXPECT_EQ(second.front(), up.fromPt);
    EXPECT_NEAR(second.back().x, cut - reach, 1e-9);
    EXPECT_NE(text.find("SW-B · SHT 2 · A1"), std::string::npos) << text;
    EXPECT_NE(text.find("CORE-1"), std::string::npos);
    EXPECT_NE(text.find("Core-1 · SHT 1 · A1"), std::string::npos) << text;
    // Device links stay whole on their device's sheet; the foot is on the first sheet only.
    EXPECT_NE(text.find("NOT PLACED IN THIS SYSTEM: Spare"), std::string::npos) << text;
    EXPECT_EQ(text.find("NOT PLACED"), text.rfind("NOT PLACED"));
}

TEST(NetMapRenderer, FootLinesThatDoNotFitEndWithHowManyMoreThereAre) {
    const QFont font = FlowPalette::print().font(NetMapMetrics::print.tagSize, false);
    const std::string head = "NOT DRAWN (A LINK TO A SWITCH OUTSIDE THE DEVICE'S COLUMN): ";
    std::vector<std::string> items;
    for (int i = 1; i <= 40; ++i) items.push_back("STAGE-BOX-" + std::to_string(i) + " \u2192 STAGE-SEC");
    const std::string line = head + text::join(items, ", ");
    const double width = 400;
    const std::string fitted = NetMapRenderer::fitFootLine(line, font, width);
    EXPECT_LE(MapRenderer::measure(std::string_view(fitted), font), width);
    // The items kept come whole and first; the count tells the rest.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(fitted, m, std::regex("(.*) \u2026 AND (\\d+) MORE")));
    const std::string kept = m[1];
    ASSERT_EQ(kept.rfind(head, 0), 0u);
    const size_t shown = size_t(std::count(kept.begin(), kept.end(), ',')) + 1;
    EXPECT_EQ(kept, head + text::join(std::vector<std::string>(items.begin(), items.begin() + long(shown)), ", "));
    EXPECT_EQ(shown + std::stoul(m[2]), items.size());
    // A line that fits, and a sentence that is no list, stay as they are.
    EXPECT_EQ(NetMapRenderer::fitFootLine(head + items[0], font, 1000), head + items[0]);
    const std::string sentence = "THIS SYSTEM FILE CARRIES NO SWITCH PORT TABLES, SO UPLINKS ARE NOT DRAWN.";
    EXPECT_EQ(NetMapRenderer::fitFootLine(sentence, font, 100), sentence);
}

TEST(NetMapRenderer, ALongSentenceUnderTheMapTakesASecondLine) {
    const QFont font = FlowPalette::print().font(NetMapMetrics::screen.tagSize, false);
    const std::string sentence =
        "THIS SYSTEM FILE CARRIES NO SWITCH PORT TABLES, SO UPLINKS AND SECONDARY PORTS ARE NOT DRAWN; A PORTOLAN "
        "JSON REPORT HAS THEM.";
    const double whole = MapRenderer::measure(std::string_view(sentence), font);
    const struct {
        const char* what;
        double width;
        int most;
        size_t lines;
    } cases[] = {
        {"fits: one line", whole + 1, 2, 1},
        {"a little short: broken in two", whole * 0.9, 2, 2},
        {"half: still two, the second cut where drawn", whole * 0.4, 2, 2},
        {"one line allowed: left to be cut", whole * 0.6, 1, 1},
    };
    for (const auto& c : cases) {
        const auto lines = NetMapRenderer::footLines(sentence, font, c.width, c.most);
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        // Broken only at spaces, nothing lost, and every line but the last fits.
        EXPECT_EQ(text::join(lines, " "), sentence) << c.what;
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_LE(MapRenderer::measure(std::string_view(lines[i]), font), c.width) << c.what;
    }
    // A list keeps its own fitting, on one line.
    const std::string list = "NOT PLACED IN THIS SYSTEM: " + std::string(300, 'X') + ", Y";
    EXPECT_EQ(NetMapRenderer::footLines(list, font, 400, 2).size(), 1u);
}

// The key reads whole: each row's text fits beside its swatch in the report
// fonts, and a map of two switches, narrower than the key, is drawn on a
// sheet that holds the key's right edge and the room beyond it.
TEST(NetMapRenderer, TheKeyIsWholeOnANarrowMap) {
    const std::pair<const NetMapMetrics*, FlowPalette> uses[] = {{&NetMapMetrics::screen, FlowPalette::screen(false)},
                                                                {&NetMapMetrics::print, FlowPalette::print()}};
    for (const auto& [metrics, palette] : uses) {
        const QFont regular = palette.font(metrics->tagSize, false);
        for (std::string_view label : NetMapSheet::keyLabels())
            EXPECT_LE(MapRenderer::measure(label, regular), NetMapSheet::keyTextWidth(*metrics)) << label;
    }

    netmapfixture::Rig r;
    r.addSwitch("SW-A");
    r.addSwitch("SW-B");
    r.addDevice("Console");
    r.addDevice("Amp");
    r.seen("Console", netmapfixture::port("SW-A", 1));
    r.seen("Amp", netmapfixture::port("SW-B", 1));
    auto index = r.index();
    const NetMapLayout map(*index, *index->network(), NetMapMetrics::print);
    const NetMapMetrics& m = map.metrics();
    const double zoom = 4;
    QImage image(static_cast<int>(std::ceil(map.size().width * zoom)), static_cast<int>(std::ceil(map.size().height * zoom)),
                 QImage::Format_ARGB32);
    const FlowPalette palette = FlowPalette::print();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(zoom, zoom);
    NetMapRenderer::draw(map, palette, std::nullopt, Query(""), painter);
    painter.end();

    // The box's right edge is drawn inside the picture, with paper beyond it.
    const int edge = static_cast<int>((m.margin + NetMapSheet::keyWidth(m)) * zoom);
    const int middle = static_cast<int>((map.footTop() + NetMapSheet::keyHeight(m) / 2) * zoom);
    ASSERT_LT(edge + 4, image.width());
    bool stroked = false;
    for (int x = edge - 2; x <= edge + 2; ++x) stroked = stroked || image.pixelColor(x, middle) != QColor(Qt::white);
    EXPECT_TRUE(stroked);
    EXPECT_EQ(image.pixelColor(edge + 4, middle), QColor(Qt::white));
}
