// Every flag of a wire cut at a drafting sheet's edge, on every sheet of the
// patch report's signal-flow map and network map, reads whole: printed in
// full inside the sheet's window, cut neither by the window nor by the text
// routine, and covered by no other flag. Read from the positions of the
// texts the report's drawing paints, over the shipped rigs and generated
// rigs whose wires cross the sheets' edges in crowds.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../fixtures/network/PortolanGenerator.h"
#include "../fixtures/preset/PresetGenerator.h"
#include "../windows/sweep/TextOnlyPaintEngine.h"
#include "drawing/PdfRender.h"
#include "network/NetworkModel.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "reports/PatchReport.h"

using namespace rigmere;

namespace {

const std::string examples = std::string(RIGMERE_FIXTURES) + "/../../examples/";

// A line of text as the report painted it on a sheet of a map: its
// characters, its box on the page, and the part of the page it was clipped
// to when it was painted.
struct SheetLine {
    std::string sheet;  // "Map — sheet 2 of 5"
    QString text;
    QRectF box;
    QRectF clip;
    bool clipped = false;
};

// Keeps every text item painted on a sheet of a map, joining the items one
// line is painted in (its runs of one direction or font) back into the line.
class SheetTexts : public QPaintDevice {
public:
    SheetTexts() : engine_(std::make_unique<Engine>()) {}
    QPaintEngine* paintEngine() const override { return engine_.get(); }
    const std::vector<SheetLine>& lines() const { return engine_->lines; }

protected:
    int metric(PaintDeviceMetric metric) const override { return test::textOnlyMetric(metric, {20000, 20000}); }

private:
    class Engine final : public test::TextOnlyPaintEngine {
    public:
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            static const QRegularExpression band("^(Map|Network) \u2014 sheet \\d+ of \\d+$");
            static const QRegularExpression footer("^Page \\d+ of \\d+$");
            const QString text = item.text();
            if (footer.match(text).hasMatch()) sheet.clear();  // a page begins
            if (band.match(text).hasMatch()) {
                sheet = text.toStdString();
                return;
            }
            if (sheet.empty()) return;
            const QFontMetricsF metrics(item.font());
            const QTransform& t = painter()->deviceTransform();
            const QRectF box =
                t.mapRect(QRectF(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()));
            const bool clipped = painter()->hasClipping();
            const QRectF clip = clipped ? t.mapRect(painter()->clipBoundingRect()) : QRectF();
            lines.push_back({sheet, text, box, clip, clipped});
            // A line is painted run by run, not always from the left: each
            // run joins the runs just painted beside it on its baseline.
            for (size_t k = lines.size() - 1; k > 0 && k + 4 > lines.size();) {
                SheetLine &run = lines[k], &before = lines[k - 1];
                const bool beside = before.sheet == run.sheet && std::abs(before.box.top() - run.box.top()) < 0.01;
                const bool after = beside && std::abs(before.box.right() - run.box.left()) < 0.5;
                if (after || (beside && std::abs(run.box.right() - before.box.left()) < 0.5)) {
                    before.text = after ? before.text + run.text : run.text + before.text;
                    before.box = before.box.united(run.box);
                    lines.erase(lines.begin() + long(k));
                    k = lines.size() - 1;
                } else {
                    --k;
                }
            }
        }
        std::string sheet;
        std::vector<SheetLine> lines;
    };
    std::unique_ptr<Engine> engine_;
};

// The text as read: without the marks that set its direction.
QString read(QString text) {
    static const QRegularExpression marks("[\u200E\u200F\u202A-\u202E\u2066-\u2069]");
    return text.remove(marks);
}

const QRegularExpression flagText("^.+ \u00B7 SHT \\d+ \u00B7 [A-HJ-N]\\d+$");
const QRegularExpression flagLike(" \u00B7 SHT \\d");

struct Rig {
    std::string name;
    std::function<std::unique_ptr<PresetIndex>()> open;
};

std::unique_ptr<PresetIndex> parsed(const std::string& bytes, const std::string& fileName) {
    return std::make_unique<PresetIndex>(PresetParser::parse(std::string_view(bytes), fileName, std::nullopt));
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::unique_ptr<PresetIndex> withNetwork(std::unique_ptr<PresetIndex> index, const std::string& systemPath) {
    index->setNetwork(NetworkSource::match(NetworkSource::open(systemPath), index->preset()));
    return index;
}

// A rig where every device hears one channel of every other: wires cross
// every cut between the map's sheets in crowds. One device's name is
// right-to-left, another's holds an override, so that a flag naming it must
// keep the reference after the name reading as written.
std::string everyoneHearsEveryone(int devices) {
    auto name = [](int i) -> std::string {
        if (i == 2) return "\u05D1\u05DE\u05D4-02";
        if (i == 4) return "Desk\u202E40 kseD";
        return "Desk-" + std::to_string(100 + i).substr(1);
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<preset version=\"2.1.0\">\n<name>Crowd</name>\n";
    for (int i = 0; i < devices; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "001DC1FFFE02%04X", i);
        xml += "<device><name>" + name(i) + "</name><instance_id><device_id>" + id +
               "</device_id><process_id>0</process_id></instance_id><manufacturer_name>Maker</manufacturer_name>"
               "<model_name>Box</model_name><samplerate>48000</samplerate><encoding>24</encoding>"
               "<unicast_latency>1000</unicast_latency>\n";
        for (int c = 1; c <= devices; ++c)
            xml += "<txchannel danteId=\"" + std::to_string(c) + "\" mediaType=\"audio\"><label>T" +
                   std::to_string(c) + "</label></txchannel>\n";
        int rx = 1;
        for (int j = 0; j < devices; ++j) {
            if (j == i) continue;
            xml += "<rxchannel danteId=\"" + std::to_string(rx) + "\" mediaType=\"audio\"><name>R" +
                   std::to_string(rx) + "</name><subscribed_channel>T" + std::to_string(i + 1) +
                   "</subscribed_channel><subscribed_device>" + name(j) + "</subscribed_device></rxchannel>\n";
            ++rx;
        }
        xml += "</device>\n";
    }
    return xml + "</preset>\n";
}

// The patch report's map sheets, as the report paints them.
std::vector<SheetLine> sheetLines(const PresetIndex& index) {
    PatchReportOptions options;
    options.summary = options.sourcesList = options.patchList = options.devicePages = false;
    SheetTexts painted;
    PDFRender::Passes passes;
    passes.tracing = &painted;
    Reports::patchReport(index, options, Instant{1710000000000000}, &passes);
    return painted.lines();
}

}  // namespace

TEST(MapSheetFlags, EveryFlagReadsWholeAndNothingCoversIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string site = dir.filePath("site.json").toStdString();
    std::ofstream(site, std::ios::binary)
        << portolanfixture::systemFile(portolanfixture::largeSite(12, 12, 48, 48));

    const Rig rigs[] = {
        {"festival-stage.xml with its network",
         [] {
             return withNetwork(parsed(fileBytes(examples + "festival-stage.xml"), "festival-stage.xml"),
                                examples + "festival-stage-network.json");
         }},
        {"DanteControllerSupport-20240305-140709.zip",
         [] {
             return parsed(fileBytes(examples + "DanteControllerSupport-20240305-140709.zip"),
                           "DanteControllerSupport-20240305-140709.zip");
         }},
        {"a generated rig of 48 devices on a site of 12 switches",
         [&] {
             presetfixture::RigOptions rig;
             rig.devices = 48;
             rig.hears = 4;
             return withNetwork(parsed(presetfixture::makePreset(rig), "rig.xml"), site);
         }},
        {"14 devices each hearing all the others", [] { return parsed(everyoneHearsEveryone(14), "crowd.xml"); }},
    };
    for (const Rig& rig : rigs) {
        SCOPED_TRACE(rig.name);
        const std::vector<SheetLine> lines = sheetLines(*rig.open());
        std::map<std::string, std::vector<const SheetLine*>> sheets;
        for (const SheetLine& line : lines) sheets[line.sheet].push_back(&line);
        size_t flags = 0, faults = 0;
        for (const auto& [sheet, shown] : sheets)
            for (const SheetLine* flag : shown) {
                const QString text = read(flag->text);
                if (!flagLike.match(text).hasMatch()) continue;
                ++flags;
                const std::string where = sheet + ": \"" + text.toStdString() + "\"";
                // Whole: the far end's reference is not cut away with "…".
                // Printed: inside the window its sheet is clipped to.
                if (!flagText.match(text).hasMatch() && ++faults <= 10) ADD_FAILURE() << where << " is cut";
                if ((!flag->clipped || !flag->clip.adjusted(-0.01, -0.01, 0.01, 0.01).contains(flag->box)) &&
                    ++faults <= 10)
                    ADD_FAILURE() << where << " is cut away by its sheet's window";
                // Covered by no other flag nor any text of the sheet, nor covering one.
                for (const SheetLine* other : shown) {
                    // Each pair of flags once.
                    if (other == flag || (flagLike.match(read(other->text)).hasMatch() && other < flag)) continue;
                    const QRectF both = flag->box.intersected(other->box);
                    if (both.width() > 0.5 && both.height() > 0.5 && ++faults <= 10)
                        ADD_FAILURE() << where << " and \"" << read(other->text).toStdString()
                                      << "\" cover one another";
                }
            }
        EXPECT_GE(flags, 8u);
        EXPECT_EQ(faults, 0u);
    }
}
