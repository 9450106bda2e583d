#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../fixtures/network/HandMatch.h"
#include "diagrams/layout/FlowLayout.h"
#include "diagrams/render/DiagramText.h"
#include "diagrams/render/FlowRenderer.h"
#include "drawing/Plate.h"
#include "drawing/PdfCanvas.h"
#include "preset/PresetIndex.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

const std::string US = "\x1F";

void rx(Device& d, int64_t id, std::string name, std::string tx = {}, std::string label = {}) {
    d.rxChannels.emplace_back(id, "audio", std::move(name), std::move(tx), std::move(label));
}

// Desk takes two channels from Stage A, one from the absent "Ghost" and has
// a spare input; it feeds Mix L to both amps, Mix R to Amp 1, Aux to nobody.
std::unique_ptr<PresetIndex> smallRig(int extraStageChannels = 0) {
    Device desk;
    desk.name = "Desk";
    desk.manufacturerName = "Acme";
    desk.modelName = "Mixer 64";
    rx(desk, 1, "Kick", "Stage A", "Ch 1");
    rx(desk, 2, "Snare", "Stage A", "Ch 2");
    for (int i = 0; i < extraStageChannels; ++i) rx(desk, 10 + i, "Line " + std::to_string(i + 1), "Stage A", "Ch 3");
    rx(desk, 3, "Vox", "Ghost", "Lead");
    rx(desk, 4, "Spare");
    desk.txChannels.emplace_back(1, "audio", "Mix L");
    desk.txChannels.emplace_back(2, "audio", "Mix R");
    desk.txChannels.emplace_back(3, "audio", "Aux");
    Device stage;
    stage.name = "Stage A";
    for (int i = 1; i <= 3; ++i) stage.txChannels.emplace_back(i, "audio", "Ch " + std::to_string(i));
    Device amp1;
    amp1.name = "Amp 1";
    rx(amp1, 1, "In L", "Desk", "Mix L");
    rx(amp1, 2, "In R", "Desk", "Mix R");
    Device amp2;
    amp2.name = "Amp 2";
    rx(amp2, 1, "In L", "Desk", "Mix L");
    Preset p;
    p.devices = {desk, stage, amp1, amp2};
    return std::make_unique<PresetIndex>(std::move(p));
}

QImage sheet(const FlowLayout& layout, bool dark, const std::optional<std::string>& hovered, FlowHits* hits = nullptr) {
    const FlowMetrics& m = FlowMetrics::screen;
    const FlowChunk chunk = layout.singleChunk(m);
    QImage image(int(2 * m.pad + m.totalWidth()), int(2 * m.pad + chunk.height), QImage::Format_ARGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Plate::forAppearance(dark).ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    FlowHits h = FlowRenderer::draw(p, layout, chunk, QPointF(m.pad, m.pad), m, FlowPalette::screen(dark), hovered);
    if (hits) *hits = std::move(h);
    return image;
}

// Whether a pixel is within a small distance of a colour.
bool near(QRgb pixel, const QColor& c, int tolerance = 12) {
    return std::abs(qRed(pixel) - c.red()) <= tolerance && std::abs(qGreen(pixel) - c.green()) <= tolerance &&
           std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

std::string pdftotext(const QByteArray& pdf) {
    static int n = 0;
    const fs::path path =
        fs::temp_directory_path() / ("rigmere-flow-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".pdf");
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext '" + path.string() + "' - 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    fs::remove(path);
    return out;
}

}  // namespace

TEST(FlowRenderer, HitsFollowTheSlotsInDrawingOrder) {
    auto index = smallRig();
    FlowLayout layout(*index->device("Desk"), *index, true);
    FlowHits hits;
    sheet(layout, false, std::nullopt, &hits);
    // x: source 9, source ports 259, centre 343 (middle 503), destination 747.
    ASSERT_EQ(hits.devices.size(), 5u);  // the absent Ghost gets no device hit
    EXPECT_EQ(hits.devices[0], std::make_pair(QRectF(343, 9, 320, 34), FlowDevice{"Desk"}));
    // Stage A: caption at 43 and two rows, down to 109.
    EXPECT_EQ(hits.devices[1], std::make_pair(QRectF(9, 43, 250, 66), FlowDevice{"Stage A"}));
    EXPECT_EQ(hits.devices[2], std::make_pair(QRectF(747, 43, 250, 20), FlowDevice{"Amp 1"}));
    EXPECT_EQ(hits.devices[3], std::make_pair(QRectF(747, 71, 250, 20), FlowDevice{"Amp 2"}));
    EXPECT_EQ(hits.devices[4], std::make_pair(QRectF(747, 99, 250, 20), FlowDevice{"Amp 1"}));

    std::vector<std::pair<QRectF, std::string>> rows;
    for (const auto& [rect, link] : hits.rows) rows.emplace_back(rect, link.id);
    const QRectF inner(343 + 9 + 3.2, 0, 160 - 18, 20);
    const QRectF lane(503 + 4.5, 0, 160 - 13.5 - 3.2, 20);
    const std::vector<std::pair<QRectF, std::string>> expected{
        {QRectF(9, 69, 250, 20), "s" + US + "1"},
        {inner.translated(0, 69), "s" + US + "1"},
        {QRectF(9, 89, 250, 20), "s" + US + "2"},
        {inner.translated(0, 89), "s" + US + "2"},
        {QRectF(9, 117, 250, 20), "s" + US + "3"},  // after the spacer
        {inner.translated(0, 117), "s" + US + "3"},
        {inner.translated(0, 137), "s" + US + "4"},  // unused: inner label only
        {QRectF(747, 43, 250, 20), "d" + US + "Amp 1" + US + "1"},
        {QRectF(747, 71, 250, 20), "d" + US + "Amp 2" + US + "1"},
        {QRectF(747, 99, 250, 20), "d" + US + "Amp 1" + US + "2"},
        // Mix L spans rows at 43 and 71: its label is centred at 67.
        {lane.translated(0, 57), "d" + US + "Amp 1" + US + "1"},
        {lane.translated(0, 57), "d" + US + "Amp 2" + US + "1"},
        {lane.translated(0, 99), "d" + US + "Amp 1" + US + "2"},
        {lane.translated(0, 119), "d" + US + "unused" + US + "3"},  // Aux: label only
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].second, expected[i].second) << i;
        EXPECT_NEAR(rows[i].first.x(), expected[i].first.x(), 1e-9) << i;
        EXPECT_NEAR(rows[i].first.y(), expected[i].first.y(), 1e-9) << i;
        EXPECT_NEAR(rows[i].first.width(), expected[i].first.width(), 1e-9) << i;
        EXPECT_NEAR(rows[i].first.height(), expected[i].first.height(), 1e-9) << i;
    }
}

TEST(FlowRenderer, SlotTopsAndContinuedRows) {
    const FlowMetrics& m = FlowMetrics::print;  // row 12, header 15, spacer 4
    const std::vector<FlowSlot> slots{FlowSlot::header(0), FlowSlot::row(0), FlowSlot::row(1), FlowSlot::row(2),
                                      FlowSlot::spacer(),  FlowSlot::row(3), FlowSlot::spacer(), FlowSlot::header(2),
                                      FlowSlot::row(4),    FlowSlot::row(5)};
    const std::vector<FlowGroup> groups{{"A", true, "", {0, 3}}, {"B", true, "", {3, 4}}, {"C", true, "", {4, 6}}};
    EXPECT_EQ(FlowRenderer::slotTops(slots, {0, 4}, m, 100),
              (std::map<size_t, double>{{0, 100}, {1, 115}, {2, 127}, {3, 139}}));
    // A range starting with a spacer starts its first row right at the top.
    EXPECT_EQ(FlowRenderer::slotTops(slots, {4, 7}, m, 100),
              (std::map<size_t, double>{{5, 100}, {6, 112}}));
    EXPECT_TRUE(FlowRenderer::slotTops(slots, {4, 5}, m, 100).empty());
    EXPECT_TRUE(FlowRenderer::slotTops(slots, {3, 3}, m, 100).empty());

    EXPECT_TRUE(FlowRenderer::continuedRows(slots, {0, 10}, groups).empty());
    // A's caption fell in an earlier chunk: its first row here carries the name;
    // B has one row and stands inline anyway.
    EXPECT_EQ(FlowRenderer::continuedRows(slots, {2, 6}, groups), (std::set<size_t>{1}));
    EXPECT_EQ(FlowRenderer::continuedRows(slots, {9, 10}, groups), (std::set<size_t>{5}));
}

TEST(FlowRenderer, ColoursProblemsAndTheHoveredRow) {
    auto index = smallRig();
    FlowLayout layout(*index->device("Desk"), *index, true);
    const FlowPalette light = FlowPalette::screen(false);
    const QImage idle = sheet(layout, false, std::nullopt);
    // Port marks, sampled 2 points below their centres, clear of the wires
    // drawn over them: Kick's source port in the port colour, the absent
    // Ghost's in warn.
    EXPECT_TRUE(near(idle.pixel(259, 81), light.port));
    EXPECT_TRUE(near(idle.pixel(259, 129), light.warn));
    // Mix L's lane port on the centre box's right edge, and Amp 1's row port.
    EXPECT_TRUE(near(idle.pixel(663, 69), light.port));
    EXPECT_TRUE(near(idle.pixel(747, 55), light.port));

    const QImage hovered = sheet(layout, false, "d" + US + "Amp 1" + US + "1");
    EXPECT_TRUE(near(hovered.pixel(663, 69), light.hot));
    EXPECT_TRUE(near(hovered.pixel(747, 55), light.hot));
    EXPECT_TRUE(near(hovered.pixel(747, 111), light.port));  // Mix R's row stays as it was
    const QImage ghost = sheet(layout, false, "s" + US + "3");
    EXPECT_TRUE(near(ghost.pixel(259, 129), light.hot));
    EXPECT_TRUE(near(ghost.pixel(343, 129), light.hot));
    EXPECT_TRUE(near(ghost.pixel(300, 127), light.hot));  // the hot wire, 2.2 times as thick
    EXPECT_FALSE(near(idle.pixel(300, 125), light.warn));
    EXPECT_TRUE(near(ghost.pixel(300, 126), light.hot));
}

TEST(FlowRenderer, RendersLightAndDarkPng) {
    auto index = smallRig();
    FlowLayout layout(*index->device("Desk"), *index, true);
    const fs::path folder = fs::temp_directory_path() / ("rigmere-flow-png-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (bool dark : {false, true}) {
        const QImage image = sheet(layout, dark, std::nullopt);
        EXPECT_EQ(image.width(), 1006);
        // The taller source side: caption 26, four rows 80, one spacer 8.
        EXPECT_EQ(image.height(), 18 + 34 + 9 + 114);
        const fs::path file = folder / (std::string("flow-") + (dark ? "dark" : "light") + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
        QImage back(QString::fromStdString(file.string()));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), image.size());
        // The centre box's ground, clear of any text: light on light, dark on dark.
        const QColor centre = QColor(back.pixel(348, image.height() - 20));
        const QColor ground = Plate::forAppearance(dark).ground;
        EXPECT_NE(centre.rgb(), ground.rgb());
        EXPECT_EQ(centre.lightnessF() > 0.5, !dark);
    }
    fs::remove_all(folder);
}

TEST(FlowRenderer, PrintsAMultiPagePdfWithLabelsAndContinuation) {
    auto index = smallRig(60);
    FlowLayout layout(*index->device("Desk"), *index, false);
    const FlowMetrics& m = FlowMetrics::print;
    const auto chunks = layout.chunks(m, 792 - 84 - 200, 792 - 84);
    ASSERT_GE(chunks.size(), 2u);
    PdfCanvas canvas(QStringLiteral("Flow"), QStringLiteral("test"), QSizeF(612, 792));
    for (const FlowChunk& chunk : chunks) {
        ASSERT_TRUE(canvas.beginPage(QSizeF(612, 792)));
        QPainter& p = canvas.painter();
        p.save();
        FlowHits hits = FlowRenderer::draw(p, layout, chunk, QPointF(42 + (612 - 84 - m.totalWidth()) / 2, 42), m,
                                           FlowPalette::print(), std::nullopt);
        p.restore();
        // Nothing is hot on paper, and the drawing stays in its rectangle.
        for (const auto& [rect, link] : hits.rows) {
            EXPECT_GE(rect.top(), 42);
            EXPECT_LE(rect.bottom(), 42 + chunk.height + 1e-9);
        }
    }
    const std::string text = pdftotext(canvas.finish());
    for (const char* label : {"Desk", "Acme Mixer 64", "Stage A", "Kick", "Snare", "Line 60", "Ch 1", "Mix L",
                              "Mix R", "Amp 1", "In L", "Lead", "Ghost", "(continued)"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // The title of every later page is continued.
    size_t continued = 0;
    for (size_t at = text.find("(continued)"); at != std::string::npos; at = text.find("(continued)", at + 1))
        ++continued;
    EXPECT_EQ(continued, chunks.size() - 1);
    // Stage A's caption is on the first page; on the second its first row
    // carries the device's name instead.
    const size_t secondPage = text.find('\f');
    ASSERT_NE(secondPage, std::string::npos);
    EXPECT_EQ(text.find("Stage A", secondPage), text.rfind("Stage A"));
    EXPECT_GT(text.rfind("Stage A"), secondPage);
}

TEST(FlowRenderer, FileTextIsDrawnAsPlainText) {
    Device desk;
    desk.name = "<b>Desk</b> &amp;";
    rx(desk, 1, "<i>in</i>", "Src", "L1");
    Device src;
    src.name = "Src";
    src.txChannels.emplace_back(1, "audio", "L1");
    Preset p;
    p.devices = {desk, src};
    PresetIndex index(std::move(p));
    FlowLayout layout(*index.device("<b>Desk</b> &amp;"), index, false);
    PdfCanvas canvas(QStringLiteral("Flow"), QStringLiteral("test"), QSizeF(612, 792));
    ASSERT_TRUE(canvas.beginPage(QSizeF(612, 792)));
    FlowRenderer::draw(canvas.painter(), layout, layout.singleChunk(FlowMetrics::print), QPointF(42, 42),
                       FlowMetrics::print, FlowPalette::print(), std::nullopt);
    const std::string text = pdftotext(canvas.finish());
    EXPECT_NE(text.find("<b>Desk</b> &amp;"), std::string::npos) << text;
    EXPECT_NE(text.find("<i>in</i>"), std::string::npos) << text;
}

// Device names holding controls draw as the window's sidebar shows them,
// each control as U+FFFD: the centre's title and maker, a source's box and a
// destination's box.
TEST(FlowRenderer, DeviceNamesShowControlsAsReplacements) {
    Device centre;
    centre.name = "Sub\aAmp\x1B[31m";
    centre.manufacturerName = "Hal\aden";
    centre.modelName = "IO";
    rx(centre, 1, "In", "Src\x1B", "L1");
    centre.txChannels.emplace_back(1, "audio", "Out");
    Device src;
    src.name = "Src\x1B";
    src.txChannels.emplace_back(1, "audio", "L1");
    Device dst;
    dst.name = "Dst\a";
    rx(dst, 1, "In", "Sub\aAmp\x1B[31m", "Out");
    Preset p;
    p.devices = {centre, src, dst};
    PresetIndex index(std::move(p));
    FlowLayout layout(*index.device("Sub\aAmp\x1B[31m"), index, false);
    PdfCanvas canvas(QStringLiteral("Flow"), QStringLiteral("test"), QSizeF(612, 792));
    ASSERT_TRUE(canvas.beginPage(QSizeF(612, 792)));
    FlowRenderer::draw(canvas.painter(), layout, layout.singleChunk(FlowMetrics::print), QPointF(42, 42),
                       FlowMetrics::print, FlowPalette::print(), std::nullopt);
    const std::string text = pdftotext(canvas.finish());
    for (const char* shown : {"Sub\uFFFDAmp\uFFFD[31m", "Hal\uFFFDden IO", "Src\uFFFD", "Dst\uFFFD"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    EXPECT_EQ(text.find_first_of("\a\x1B"), std::string::npos) << text;
}

TEST(FlowRenderer, PathTagsStandInTheGapOnlyWhenTheyFit) {
    const FlowPalette dark = FlowPalette::screen(true);
    const QFont tagFont = dark.mono(10.5 * 0.82, false);
    struct Case {
        std::string stageSwitch;
        std::string tag;
        bool drawn;
    } cases[] = {{"Edge B", "Edge \u203A Core", true},
                 {"Stage-left-rack-switch-07 B", "Stage-left-rack-switch-07 \u203A Core", false}};
    for (const Case& c : cases) {
        auto index = smallRig();
        NetworkMatch match;
        for (auto [name, sw] : {std::pair<std::string, std::string>{"Desk", "Core 1"}, {"Stage A", c.stageSwitch}}) {
            NetworkInfo info;
            info.ports.push_back(PortInfo{sw});
            handmatch::put(match, index->preset(), name, info);
        }
        index->setNetwork(match);
        FlowLayout layout(*index->device("Desk"), *index, true);
        ASSERT_EQ(layout.sourceLinks()[0].path, c.tag);
        const QImage image = sheet(layout, true, std::nullopt);
        // Kick's row: top 69, wire at 79, the gap from 259 to 343 (middle
        // 301); sampled just inside the short tag's left end, before its text.
        const double w = MapRenderer::measure(cases[0].tag, tagFont) + 4;
        ASSERT_LE(w, 84 - 2 * 3.2 - 4);
        const QRgb left = image.pixel(int(301 - w / 2) + 1, 71);
        EXPECT_EQ(near(left, dark.paperLike()), c.drawn) << c.tag;
        EXPECT_EQ(near(left, Plate::night().ground), !c.drawn) << c.tag;
    }
}

TEST(FlowRenderer, NamelessDeviceStillHasItsHit) {
    Device d;
    rx(d, 1, "in", "Src", "L1");
    Device src;
    src.name = "Src";
    src.txChannels.emplace_back(1, "audio", "L1");
    Preset p;
    p.devices = {d, src};
    PresetIndex index(std::move(p));
    FlowLayout layout(*index.device(""), index, false);
    FlowHits hits;
    sheet(layout, false, std::nullopt, &hits);
    ASSERT_FALSE(hits.devices.empty());
    EXPECT_EQ(hits.devices[0].second.name, "");
    EXPECT_EQ(hits.devices[0].first, QRectF(343, 9, 320, 34));
}

TEST(FlowRenderer, LongNamesGiveWayToTheChannelNumbers) {
    // One receiver of a long name takes one channel: its row carries the name
    // inline, before the channel it is for. The transmit label is long too.
    const std::string receiver = "Stage-Rack-A-Downstage-Left-Wireless-Receivers-Unit-Number-One-Of-Four";
    Device desk;
    desk.name = "Desk";
    desk.txChannels.emplace_back(5, "audio", "FOH Out 5 \u2014 Left-Hang-Array-Main-Long-Throw");
    Device rack;
    rack.name = receiver;
    rx(rack, 7, "Ret 7", "Desk", "FOH Out 5 \u2014 Left-Hang-Array-Main-Long-Throw");
    Preset p;
    p.devices = {desk, rack};
    PresetIndex index(std::move(p));
    FlowLayout layout(*index.device("Desk"), index, false);
    ASSERT_EQ(layout.destInline().size(), 1u);
    for (const FlowMetrics* m : {&FlowMetrics::print, &FlowMetrics::screen}) {
        PdfCanvas canvas(QStringLiteral("Flow"), QStringLiteral("test"), QSizeF(1200, 792));
        ASSERT_TRUE(canvas.beginPage(QSizeF(1200, 792)));
        FlowRenderer::draw(canvas.painter(), layout, layout.singleChunk(*m), QPointF(42, 42), *m, FlowPalette::print(),
                           std::nullopt);
        const std::string text = pdftotext(canvas.finish());
        std::vector<std::string> lines;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            if (end > at) lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        const auto has = [&](auto&& test) { return std::any_of(lines.begin(), lines.end(), test); };
        const auto cutStart = [](const std::string& line, const std::string& start) {
            return line.rfind(start, 0) == 0 && line.size() > 3 && line.compare(line.size() - 3, 3, "\u2026") == 0;
        };
        // The name is cut, the channel after it whole.
        EXPECT_EQ(text.find(receiver), std::string::npos) << text;
        EXPECT_TRUE(has([&](const std::string& l) { return cutStart(l, "Stage-Rack-A"); })) << text;
        EXPECT_TRUE(has([](const std::string& l) { return l == "7 Ret 7"; })) << text;
        // The lane's label is cut before its number, which stays.
        EXPECT_TRUE(has([&](const std::string& l) { return cutStart(l, "FOH Out 5"); })) << text;
        EXPECT_TRUE(has([](const std::string& l) { return l == "5"; })) << text;
    }
}
