/*
 * Renders patch reports and change reports from small presets and checks what lands on the pages,
 * mostly as recorded text and page sizes rather than as PDF bytes. Preset XML goes through the
 * parser into a PresetIndex or a PresetDiff, a section builder lays that out on a Composer, and
 * render() runs the builder in a measuring and a drawing pass, keeping a recording of both in a
 * Rendered. Checks on order rely on texts being recorded in the order they are drawn. The figure
 * hooks are state shared by the whole process, so a test that replaces them first takes a
 * HooksScope. A few tests call the Reports functions directly, for the finished PDF or for
 * cancelling.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "../drawing/FakeTextEngine.h"
#include "../fixtures/preset/PresetGenerator.h"
#include "../fixtures/preset/TwinPreset.h"
#include "network/NetworkMatch.h"
#include "drawing/PdfRender.h"
#include "preset/Fmt.h"
#include "preset/PresetParser.h"
#include "reports/PatchReport.h"
#include "reports/PatchReportSections.h"
#include "reports/MapFigures.h"
#include "util/WorkProgress.h"

using namespace rigmere;

namespace {

// Reads in binary so that line endings reach the parser as stored. A file that can't be opened
// gives an empty string, not an error, so a wrong name first shows up in the parse or in a later
// check.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/preset/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from fixture() is a temporary that lives until the end of the return statement, long
// enough for the parser to read through the view. Pass std::nullopt as `modified` to get a preset
// without a save date.
Preset smallRig(const std::string& name = "small-rig.xml", std::optional<Instant> modified = Instant{1710000000000000}) {
    return PresetParser::parse(std::string_view(fixture(name)), name, modified);
}

// `passes` holds pointers to `measured` and `drawn` in the same object, so a Rendered must stay
// where it was built: a copy or a move would leave the pointers aimed at the old one. That is why
// render() hands it out in a unique_ptr.
struct Rendered {
    ComposerRecording measured;
    ComposerRecording drawn;
    PDFRender::Passes passes;
    QByteArray bytes;

    std::vector<QString> texts() const { return drawn.texts(); }
    // The position of the first text equal to `text`, or -1.
    long indexOf(const QString& text) const {
        // texts() returns a fresh vector on each call, so one copy is kept here: begin and end
        // must come from the same vector, and the distance is counted within it.
        const auto all = texts();
        auto it = std::find(all.begin(), all.end(), text);
        return it == all.end() ? -1 : long(it - all.begin());
    }
    // Compares whole texts, not parts of them: "Map" is not found in "Map — sheet 1 of 3". The
    // checks that a text is absent depend on this.
    bool has(const QString& text) const { return indexOf(text) >= 0; }
    // One size per page item, in drawing order, so entry 0 is the first page and the last entry is
    // the final page.
    std::vector<QSizeF> pageSizes() const {
        std::vector<QSizeF> sizes;
        for (const auto& item : drawn.ofKind(RecordedItem::Kind::page)) sizes.push_back(item.rect.size());
        return sizes;
    }
};

// One engine serves all renders. It is static because each Rendered keeps a pointer to it in
// `passes`, which must stay valid after render() returns.
const fakes::FakeTextEngine& fakeEngine() {
    static fakes::FakeTextEngine engine;
    return engine;
}

// Leaves `revision` unset, which the title block prints as "NTS"; a test that wants a revision
// fills it in on its own copy. Subject, date and version are fixed so that the expected texts can
// be written out in full.
ReportMeta meta() {
    ReportMeta m;
    m.reportTitle = "Patch report";
    m.subject = "Small rig";
    m.fileName = "small-rig.xml";
    m.generated = "Mar 9, 2024 at 4:00 PM";
    m.appVersion = "0.1.0";
    return m;
}

// `build` is called once in each pass, so anything it counts or collects by reference is seen
// twice. The recordings must be hooked into `passes` before PDFRender::render runs.
std::unique_ptr<Rendered> render(const std::function<void(Composer&)>& build, ReportMeta m = meta()) {
    auto r = std::make_unique<Rendered>();
    r->passes.measuringRecording = &r->measured;
    r->passes.drawingRecording = &r->drawn;
    r->passes.engine = &fakeEngine();
    r->bytes = PDFRender::render(m, "test", false, build, &r->passes);
    return r;
}

// Goes straight to the section builder with a fixed date and the metadata of meta(), bypassing
// Reports::patchReport, so the title block's text doesn't depend on the day of the run.
std::unique_ptr<Rendered> report(const PresetIndex& index, const PatchReportOptions& options) {
    return render([&](Composer& c) { PatchSections::body(c, index, options, "Mar 9, 2024"); });
}

// Clears the section switches only; `allChannels` keeps its default. Tests start from here and
// switch on the one section they look at, which keeps page counts predictable.
PatchReportOptions allOff() {
    PatchReportOptions o;
    o.summary = o.map = o.networkMap = o.sourcesList = o.patchList = o.devicePages = o.flowDiagrams = false;
    return o;
}

// A figure of plain rectangles standing in for a map renderer.
class BoxFigure : public SheetFigure {
public:
    BoxFigure(double width, double height) : width_(width), height_(height) {}
    std::string bandTitle() const override { return "Map"; }
    std::string kind() const override { return "SIGNAL FLOW \u00B7 3 GROUPS"; }
    std::string titleDevices() const override { return "42 devices"; }
    SheetTiling::Tiling tiling() const override {
        SheetTiling::MapShape shape;
        shape.width = width_;
        shape.height = height_;
        // A node 150 wide every 200, as long as it fits whole. Width 2600 gives 13 nodes, the last
        // from 2400 to 2550; width 500 gives two, since a third would end at 550; width 0 gives
        // none.
        for (double x = 0; x + 150 <= width_; x += 200) shape.nodes.push_back({x, 0, 150, height_});
        return SheetTiling::tileMap(shape);
    }
    // `sheet` is null when the figure fits on a single sheet, so `draws` goes up while
    // `drawnSheets` stays empty. Otherwise the sheet's zero-based column is noted.
    void draw(QPainter& painter, const SheetTiling::Sheet* sheet, const SheetTiling::Tiling&) const override {
        ++draws;
        if (sheet) drawnSheets.push_back(sheet->xi);
        painter.drawRect(QRectF(0, 0, width_, height_));
    }
    // Mutable because draw() is const in the interface, yet the tests need to count its calls.
    mutable int draws = 0;
    mutable std::vector<int> drawnSheets;

private:
    double width_, height_;
};

}  // namespace

TEST(PatchReport, SectionsComeInOrderAndEachOptionRemovesItsOwn) {
    PresetIndex index(smallRig());
    const auto full = report(index, PatchReportOptions{});
    EXPECT_EQ(full->passes.measuredPages, full->passes.drawnPages);
    const std::vector<QString> order{"Small rig", "Devices", "Sources", "Patch list", "Receive"};
    // Starting at -1 makes the strict comparison below also catch a missing first title, because
    // indexOf() gives -1 for it and -1 is not greater than -1.
    long last = -1;
    for (const QString& title : order) {
        const long at = full->indexOf(title);
        EXPECT_GT(at, last) << title.toStdString();
        last = at;
    }
    EXPECT_TRUE(full->has("Receive"));
    EXPECT_GT(full->indexOf("Signal flow"), full->indexOf("Patch list"));
    // The footer on page 1 already names the total, so this holds only if the page count put into
    // the text agrees with the pages really drawn.
    EXPECT_TRUE(full->has("Page 1 of " + QString::number(full->passes.drawnPages)));

    // `turnOff` is a plain function pointer, so the lambdas in the table must not capture
    // anything. `gone` is a text that disappears together with the section.
    struct Case {
        const char* name;
        void (*turnOff)(PatchReportOptions&);
        QString gone;
    };
    const std::vector<Case> cases{
        {"summary", [](PatchReportOptions& o) { o.summary = false; }, "Devices"},
        {"sources", [](PatchReportOptions& o) { o.sourcesList = false; }, "Sources"},
        {"patch list", [](PatchReportOptions& o) { o.patchList = false; }, "Patch list"},
        {"device pages", [](PatchReportOptions& o) { o.devicePages = false; }, "Receive"},
        {"flow diagrams", [](PatchReportOptions& o) { o.flowDiagrams = false; }, "Signal flow"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so that exactly one section is off at a time and a missing
        // text can be put down to that switch.
        PatchReportOptions options;
        c.turnOff(options);
        const auto r = report(index, options);
        EXPECT_FALSE(r->has(c.gone)) << c.name;
        EXPECT_TRUE(r->has("Small rig")) << c.name;
    }

    // Every option off: the title block and the tiles, one page.
    const auto bare = report(index, allOff());
    EXPECT_EQ(bare->passes.drawnPages, 1);
    // The tiles have no switch of their own: they stay even though `summary` is off, while the
    // "Devices" heading goes with it.
    EXPECT_TRUE(bare->has("NEED ATTENTION"));
    EXPECT_FALSE(bare->has("Devices"));
}

TEST(PatchReport, TitleBlockNamesAnUntitledPresetAndTheSave) {
    std::string xml = fixture("small-rig.xml");
    const std::string named = "<name>Small rig</name>";
    // If the fixture no longer held this exact element, find() would give npos and replace() would
    // throw std::out_of_range, so the test fails loudly instead of checking a preset that still
    // has its name.
    xml.replace(xml.find(named), named.size(), "<name></name>");
    PresetIndex index(PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt));
    const auto r = report(index, allOff());
    EXPECT_TRUE(r->has("Untitled preset"));
    EXPECT_TRUE(r->has("Dante Controller preset \u00B7 rig.xml"));  // no date without one
}

// Two devices: one without any channel, one whose channels are all unused.
constexpr std::string_view quietRig = R"(<?xml version="1.0" encoding="UTF-8"?>
<preset version="2.1.0">
  <name>Quiet</name>
  <device><name>Bare</name><samplerate>48000</samplerate></device>
  <device><name>Idle</name><samplerate>48000</samplerate><model_version_string>4.1</model_version_string>
    <txchannel danteId="1" mediaType="audio"><label>Out 1</label></txchannel>
    <rxchannel danteId="1" mediaType="audio"><name>In 1</name></rxchannel>
  </device>
</preset>)";

TEST(PatchReport, DevicePagesExplainEmptyTablesAndBreakBetweenDevices) {
    PresetIndex index(PresetParser::parse(quietRig, "quiet.xml", std::nullopt));
    PatchReportOptions options = allOff();
    options.devicePages = true;
    const auto r = report(index, options);
    // The first device continues the page of the tiles; the second starts one.
    EXPECT_EQ(r->passes.drawnPages, 2);
    // The first two messages belong to Bare, which has no channels at all; the next two to Idle,
    // which has one of each kind but no subscription. Idle is also the one device here that
    // carries a version string.
    for (const char* t : {"No receive channels.", "No transmit channels.", "No receive channels are subscribed.",
                          "No transmit channels feed anybody.", "FIRMWARE"})
        EXPECT_TRUE(r->has(t)) << t;
    EXPECT_FALSE(r->has("Multicast flows"));
    EXPECT_FALSE(r->has("Signal flow"));  // neither device listens or feeds
    EXPECT_FALSE(r->has("CLOCK AT CAPTURE"));

    // Every channel listed: the unused ones appear, with a dash for no source and 0 feeds.
    options.allChannels = true;
    // Same index, other options: with `allChannels` on, Idle's two channels are listed, so its two
    // "nothing in use" messages must give way to rows.
    const auto all = report(index, options);
    EXPECT_FALSE(all->has("No receive channels are subscribed."));
    EXPECT_FALSE(all->has("No transmit channels feed anybody."));
    EXPECT_TRUE(all->has("In 1"));
    EXPECT_TRUE(all->has("Out 1"));
    EXPECT_TRUE(all->has("No receive channels."));  // a device without channels still says so
}

TEST(PatchReport, SheetFiguresOpenLandscapeSheetsWithBandFrameAndTitleBlock) {
    BoxFigure figure(2600, 300);  // wider than three sheets at 0.75
    // Text before and after the figure shows both edges: the sheets must not share the page in
    // front of them, nor may the paragraph behind them land on the last sheet.
    const auto r = render([&](Composer& c) {
        c.beginPage();
        c.titleBlock("Before");
        sheetFigure(c, figure, "42 devices", "Mar 9, 2024");
        c.breakUnlessNearTop();
        c.paragraph("After");
    });
    EXPECT_EQ(r->passes.measuredPages, r->passes.drawnPages);
    const auto sizes = r->pageSizes();
    const int sheets = figure.tiling().count();
    // Asserted, not expected, because the checks below speak of a sheet 2 and index into the page
    // sizes; with one sheet they would mean nothing.
    ASSERT_GE(sheets, 2);
    // One portrait page for "Before", the sheets, and one portrait page for "After". With 4 sheets
    // that would be 6 pages, with the landscape ones at indexes 1 to 4.
    ASSERT_EQ(int(sizes.size()), sheets + 2);
    for (int i = 1; i <= sheets; ++i) EXPECT_EQ(sizes[size_t(i)], QSizeF(792, 612)) << i;
    EXPECT_EQ(sizes.back(), QSizeF(612, 792));  // what follows starts a new portrait page
    const QString n = QString::number(sheets);
    EXPECT_TRUE(r->has("Map \u2014 sheet 1 of " + n));
    EXPECT_TRUE(r->has("SHEET 2 OF " + n));
    // The title block joins the figure's kind() with the device text handed to sheetFigure and
    // sets both in capitals, while the band above keeps its normal case.
    EXPECT_TRUE(r->has("SIGNAL FLOW \u00B7 3 GROUPS \u00B7 42 DEVICES"));
    EXPECT_TRUE(r->has("DRAWN MAR 9, 2024 \u00B7 RIGMERE 0.1.0"));
    EXPECT_TRUE(r->has("NTS"));  // no revision
    EXPECT_TRUE(r->has("SMALL RIG"));
    // The renderer runs in the drawing pass only, once per sheet, told which sheet it draws.
    EXPECT_EQ(figure.draws, sheets);
    EXPECT_EQ(figure.drawnSheets.front(), 0);

    // A sample prints only the sheets it takes, numbered as in the whole figure.
    BoxFigure sampled(2600, 300);
    std::vector<std::pair<int, int>> asked;
    const auto part = render([&](Composer& c) {
        // The callback gets the sheet number counted from 1 and the total, and returns whether to
        // print that sheet. It is asked in both passes, so it must give the same answer each time
        // or the measured and drawn pages would differ.
        sheetFigure(c, sampled, "42 devices", "Mar 9, 2024", [&](int sheet, int count) {
            asked.emplace_back(sheet, count);
            return sheet == 2;
        });
    });
    ASSERT_EQ(int(asked.size()), 2 * sheets);  // each sheet in each pass
    EXPECT_EQ(asked.back(), std::make_pair(sheets, sheets));
    // No beginPage() here: sheetFigure opens its own page, so the one sheet taken is also the one
    // page of the document.
    EXPECT_EQ(part->passes.drawnPages, 1);
    EXPECT_TRUE(part->has("Map \u2014 sheet 2 of " + n));
    EXPECT_TRUE(part->has("SHEET 2 OF " + n));
    EXPECT_FALSE(part->has("SHEET 1 OF " + n));
    // Sheet 2 as printed is column 1 as the renderer sees it, since the callback counts from 1 and
    // `xi` from 0.
    EXPECT_EQ(sampled.drawnSheets, std::vector<int>{1});

    // One sheet: the plain band, no sheet passed to the renderer.
    BoxFigure small(500, 200);
    const auto one = render([&](Composer& c) { sheetFigure(c, small, "3 devices", "Mar 9, 2024"); });
    EXPECT_TRUE(one->has("Map"));
    EXPECT_TRUE(one->has("SHEET 1 OF 1"));
    EXPECT_EQ(small.draws, 1);
    EXPECT_TRUE(small.drawnSheets.empty());

    // A figure without size prints nothing in either pass.
    BoxFigure none(0, 200);
    const auto empty = render([&](Composer& c) {
        c.beginPage();
        sheetFigure(c, none, "0 devices", "Mar 9, 2024");
    });
    // The single page comes from beginPage() above. With width 0 there are no nodes to tile, so
    // sheetFigure adds no page and does not call draw().
    EXPECT_EQ(empty->passes.measuredPages, 1);
    EXPECT_EQ(empty->passes.drawnPages, 1);
    EXPECT_EQ(none.draws, 0);
}

TEST(PatchReport, DraftingFrameZonesAndRevision) {
    ReportMeta m = meta();
    m.revision = "Mar 9, 2024";
    const auto r = render(
        [&](Composer& c) {
            c.beginPage(true);
            // The frame runs from 42 to 750 across and from 83 to 560 down, inside the 792 by 612
            // landscape page.
            drawDraftingFrame(c, QRectF(42, 83, 708, 477), 14);
            drawTitleBlock(c, QRectF(486, 502, 250, 44), 2, 4, "3 switches", "DANTE NETWORK", "Mar 9, 2024");
        },
        m);
    const auto texts = r->texts();
    auto count = [&](const QString& t) { return std::count(texts.begin(), texts.end(), t); };
    // 708 points: columns A to H (the last 36 wide), each twice.
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H"}) EXPECT_EQ(count(letter), 2) << letter;
    EXPECT_EQ(count("J"), 0);
    // 477 points: rows 1 to 5.
    for (const char* row : {"1", "2", "3", "4", "5"}) EXPECT_EQ(count(row), 2) << row;
    EXPECT_EQ(count("6"), 0);
    EXPECT_EQ(count("DANTE NETWORK \u00B7 3 SWITCHES"), 1);
    EXPECT_EQ(count("SHEET 2 OF 4"), 1);
    EXPECT_EQ(count("REV MAR 9, 2024"), 1);
    // Nothing of it in the measuring pass.
    EXPECT_EQ(r->measured.texts().size(), r->drawn.texts().size() - 16 - 10 - 5);
}

TEST(PatchReport, WholeReportIsAPdfWithTheVersion) {
    PresetIndex index(smallRig());
    // The public entry point, with neither fake engine nor recordings, so this also covers the
    // real text layout. Only the file signature is checked, because the content is covered through
    // the recordings.
    const QByteArray pdf = Reports::patchReport(index, PatchReportOptions{}, Instant{1710000000000000});
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(Reports::appVersion(), RIGMERE_VERSION);
}

TEST(PatchChangesReport, SameSaveGivesOnePageEndingInNoDifferences) {
    const Preset a = smallRig();
    // A save compared with itself gives a diff without changes, so the report falls back to its
    // closing sentence.
    const PresetDiff same = PresetDiff::compare(a, a);
    const auto r = render([&](Composer& c) { PatchSections::changes(c, same); });
    EXPECT_EQ(r->passes.drawnPages, 1);
    const auto texts = r->texts();
    ASSERT_FALSE(texts.empty());
    // The sentence must be the very last text recorded, so a section or a footer drawn after it
    // would fail here.
    EXPECT_EQ(texts.back(), "No differences. The two files describe the same patch.");
    EXPECT_TRUE(r->has("small-rig.xml \u00B7 saved " + QString::fromStdString(Fmt::date(a.fileModified))));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString("0")), 7);
    EXPECT_FALSE(r->has("Devices"));

    const QByteArray pdf = Reports::compareReport(same, Instant{1710000000000000});
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
}

TEST(PatchChangesReport, BandNotesCountInTheSingularForOneChange) {
    const Preset older = smallRig("small-rig-before.xml", std::nullopt);
    const PresetDiff whole = PresetDiff::compare(older, smallRig());
    ASSERT_GE(whole.changes.size(), 2u);
    for (size_t kept : {size_t(1), size_t(2)}) {
        // Cuts the real diff down to its first change and then repeats that one, so both rounds
        // have a single category and thus a single band: one pass of the inner loop for `kept` =
        // 2, none for 1.
        PresetDiff diff = whole;
        diff.changes.assign(whole.changes.begin(), whole.changes.begin() + 1);
        for (size_t k = 1; k < kept; ++k) diff.changes.push_back(diff.changes.front());
        const auto r = render([&](Composer& c) { PatchSections::changes(c, diff); });
        const QString band = QString::fromStdString(std::string(rawValue(diff.changes.front().category)) + "s");
        const long at = r->indexOf(band);
        ASSERT_GE(at, 0);
        // The note is drawn right after the band's title, so it is the next recorded text. A text
        // drawn between the two would break this lookup.
        EXPECT_EQ(r->drawn.texts()[size_t(at) + 1], kept == 1 ? QString("1 change") : QString("2 changes"));
    }
}

TEST(PatchChangesReport, ChangesAreBandedByCategoryInDeclarationOrder) {
    const Preset older = smallRig("small-rig-before.xml", std::nullopt);
    const Preset newer = smallRig();
    const PresetDiff diff = PresetDiff::compare(older, newer);
    ASSERT_FALSE(diff.changes.empty());
    const auto r = render([&](Composer& c) { PatchSections::changes(c, diff); });
    EXPECT_TRUE(r->has("small-rig-before.xml"));  // no date: the file name alone
    EXPECT_FALSE(r->has("No differences. The two files describe the same patch."));
    long last = -1;
    for (ChangeCategory category : allChangeCategories) {
        long count = 0;
        // The comparison adds 1 for a change of this category and 0 otherwise.
        for (const Change& change : diff.changes) count += change.category == category;
        const QString band = QString::fromStdString(std::string(rawValue(category)) + "s");
        const long at = r->indexOf(band);
        // Leaves `last` alone for a category without changes, whose band may be absent; taking
        // over its -1 would let a later band in the wrong order pass.
        if (count == 0) continue;
        ASSERT_GE(at, 0) << band.toStdString();
        EXPECT_GT(at, last) << band.toStdString();
        EXPECT_EQ(r->drawn.texts()[size_t(at) + 1], QString::number(count) + (count == 1 ? " change" : " changes"));
        last = at;
    }
    // A change with an empty side shows the muted dash.
    for (const Change& change : diff.changes)
        if (change.before.empty() || change.after.empty()) {
            // One dash anywhere satisfies this, so the first change with an empty side settles it
            // and the loop can stop.
            EXPECT_TRUE(r->has("\u2014"));
            break;
        }
}

// Sets the report's figure drawings for one test and puts the real ones back.
class HooksScope {
public:
    // Copies the hooks on entry and puts them back on any way out, including a failed ASSERT that
    // returns early. Without that, hooks capturing a test's locals by reference would stay
    // installed after those locals are gone.
    HooksScope() : saved_(figureHooks()) {}
    ~HooksScope() { figureHooks() = saved_; }

private:
    FigureHooks saved_;
};

TEST(PatchReport, EveryCallerGetsTheMapWithoutSettingUpRenderers) {
    PresetIndex index(smallRig());
    PatchReportOptions options;
    options.devicePages = false;
    // Takes no HooksScope and sets no hooks: the point is that the map comes out with the
    // renderers already in place.
    const auto withMap = report(index, options);
    options.map = false;
    const auto without = report(index, options);
    const auto sizes = withMap->pageSizes();
    EXPECT_GE(std::count(sizes.begin(), sizes.end(), QSizeF(792, 612)), 1);
    EXPECT_GT(withMap->indexOf("Map"), withMap->indexOf("Devices"));
    EXPECT_GT(sizes.size(), without->pageSizes().size());
}

TEST(PatchReport, MapSheetsFollowTheSummaryOnceAMapRendererIsSet) {
    HooksScope hooks;
    PresetIndex index(smallRig());
    int draws = 0;
    std::vector<bool> parts;
    figureHooks().signalFlowMap = {
        [](const std::string& text) { return 3.0 * double(text.size()); },
        [&](QPainter&, const MapLayout& layout, const std::optional<MapFigures::SheetPart>& part) {
            ++draws;
            parts.push_back(part.has_value());
            // `part` is empty when the whole map fits on one sheet, and only a split map has other
            // sheets to refer to.
            if (part) {
                EXPECT_EQ(part->refOf(part->x.lower, part->y.lower).substr(0, 4), "SHT ");
            }
        }};
    PatchReportOptions options;
    options.devicePages = false;
    const auto r = report(index, options);

    ASSERT_GE(draws, 1);
    const auto sizes = r->pageSizes();
    const long landscape = std::count(sizes.begin(), sizes.end(), QSizeF(792, 612));
    // The hook draws once per map sheet and in the drawing pass only, so its count equals the
    // landscape pages; a call while measuring would make it larger.
    EXPECT_EQ(landscape, draws);
    // Lays the map out again with the print metrics to learn which kind the title block should
    // name, instead of fixing it in the test.
    const QString kind = QString::fromStdString(MapFigures::mapKind(MapLayout(index, MapMetrics::print)));
    EXPECT_TRUE(r->has(kind + " \u00B7 4 DEVICES"));
    const QString band = draws == 1 ? QString("Map") : "Map \u2014 sheet 1 of " + QString::number(draws);
    EXPECT_GT(r->indexOf(band), r->indexOf("Devices"));
    EXPECT_LT(r->indexOf(band), r->indexOf("Sources"));
    EXPECT_EQ(parts.front(), draws > 1);

    // Without the map option nothing is drawn.
    draws = 0;
    options.map = false;
    // Replaces the drawing alone and keeps the text measure. The counter is reset first, so a
    // single stray call shows.
    figureHooks().signalFlowMap.draw = [&](QPainter&, const MapLayout&, const std::optional<MapFigures::SheetPart>&) {
        ++draws;
    };
    report(index, options);
    EXPECT_EQ(draws, 0);
}

// Before its first map sheet the drawing pass measures every sheet's flags
// to widen the windows for them: on a large map a long step, which a report
// asked to stop (Cancel, a quit) leaves at the next sheet.
TEST(PatchReport, MeasuringTheMapsFlagsHearsAStop) {
    HooksScope hooks;
    presetfixture::RigOptions rig;
    // Enough devices and subscriptions to split the map over several sheets; with fewer than two
    // the cancel below would not be reached.
    rig.devices = 40;
    rig.hears = 8;
    const std::string xml = presetfixture::makePreset(rig);
    const PresetIndex index(PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt));
    PatchReportOptions options;
    options.summary = options.sourcesList = options.patchList = options.devicePages = false;
    WorkProgress progress;
    int measured = 0;
    // Must be a copy: the replacement below calls it, and through a reference it would end up
    // calling itself without end.
    const auto measure = figureHooks().signalFlowMap.flagExtent;
    ASSERT_TRUE(measure);
    figureHooks().signalFlowMap.flagExtent = [&](const MapLayout& layout, const MapFigures::SheetPart& part) {
        // Cancels from inside the second measurement, which still finishes. The stop is noticed
        // before a third sheet is measured, so the count stays at 2.
        if (++measured == 2) progress.cancel();
        return measure(layout, part);
    };
    // Makes `progress` the one the report listens to for as long as this object lives; patchReport
    // isn't handed it as an argument.
    WorkProgress::Scope reporting(progress);
    EXPECT_THROW(Reports::patchReport(index, options), WorkCancelled);
    EXPECT_EQ(measured, 2);
}

// Two racks of one name and one model, the first placed by the network
// monitor: every section, line and row of the report that names one of
// them says which, as the window's sidebar does, and so does the changes
// report's row for the second rack's latency.
TEST(PatchReport, LikeDevicesAreToldApartInSectionsAndLines) {
    PresetIndex index(PresetParser::parse(std::string_view(twinpreset::presetXml()), "twin-racks.xml", std::nullopt));
    // The match needs the parsed preset, so the index is built first and the network is added to
    // it afterwards.
    index.setNetwork(NetworkSource::match(NetworkSource::read(twinpreset::systemJson(), "twin-system.json"), index.preset()));
    PatchReportOptions options = allOff();
    options.summary = options.networkMap = options.sourcesList = options.patchList = options.devicePages = true;
    const auto r = report(index, options);
    // Section titles carry maker, model and number. Rows and lines use the shorter form without
    // the maker, as in the list below.
    const QString first = "Stage-Rack-A \u2014 Northfield SB-32 \u00B7 1 of 2", second = "Stage-Rack-A \u2014 Northfield SB-32 \u00B7 2 of 2";
    const auto texts = r->texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), first), 2) << "its sources and its patch";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), second), 1) << "its patch";
    for (const QString& text : {QString("Not placed by Portolan: Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2, Spare-Box"),
                                QString("Ret@Stage-Rack-A \u00B7 SB-32 \u00B7 1 of 2, Cue@Talkback & Co"),
                                QString("Ret@Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2"),
                                QString("Stage-Rack-A \u00B7 SB-32 \u00B7 1 of 2"), QString("Northfield SB-32 \u00B7 2 of 2")})
        EXPECT_TRUE(r->has(text)) << text.toStdString();
    // has() compares whole texts, so the numbered titles don't count here; only a title left
    // without its number would.
    EXPECT_FALSE(r->has("Stage-Rack-A \u2014 Northfield SB-32"));

    const Preset newer = PresetParser::parse(std::string_view(twinpreset::presetXml("2000")), "twin-racks.xml", std::nullopt);
    const PresetDiff diff = PresetDiff::compare(index.preset(), newer);
    // Asserted so that the rows checked below can come only from the second rack's latency, the
    // one thing that differs between the two presets.
    ASSERT_EQ(diff.changes.size(), 1u);
    const auto changes = render([&](Composer& c) { PatchSections::changes(c, diff); });
    EXPECT_TRUE(changes->has("Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2"));
    EXPECT_FALSE(changes->has("Stage-Rack-A"));
}

// A report of two saves counts twins by the newer one and says so under its
// title: the rack that changed is the newer save's only rack of its name;
// the rack only the older save holds is numbered as the older save numbers
// it, and its row says so. Without a place to count, no such line.
TEST(PatchReport, TheChangesReportSaysByWhichSaveItCountsTwins) {
    const Preset older = PresetParser::parse(std::string_view(twinpreset::presetXml()), "monday.xml", std::nullopt);
    Preset newer = PresetParser::parse(std::string_view(twinpreset::presetXml("2000")), "tuesday.xml", std::nullopt);
    // Drops the first rack from the newer save, leaving its twin as the only one of that name
    // there, while the older save still holds both.
    newer.devices.erase(newer.devices.begin());
    const auto twins = render([&](Composer& c) { PatchSections::changes(c, PresetDiff::compare(older, newer)); });
    // Joins the texts with spaces so that a sentence laid out over several lines can still be
    // found as one.
    QString all;
    for (const QString& text : twins->texts()) all += text + ' ';
    EXPECT_TRUE(all.contains("Devices that share a name and a model are numbered as the newer save lists them; one "
                             "that only the older save holds, as the older save lists it."))
        << all.toStdString();
    EXPECT_TRUE(all.contains("Stage-Rack-A \u00B7 SB-32 \u00B7 1 of 2 in the older save")) << all.toStdString();
    EXPECT_TRUE(twins->has("Stage-Rack-A")) << "the rack that changed, the newer save's only one";
    // The remaining rack was second of two in the older save, but counting goes by the newer one,
    // where it stands alone and needs no number.
    EXPECT_FALSE(all.contains("2 of 2"));

    // Neither of these presets calls for numbering, so the explaining line must stay out even
    // though the saves differ.
    const auto plain = render([&](Composer& c) { PatchSections::changes(c, PresetDiff::compare(smallRig(), smallRig("small-rig-before.xml"))); });
    for (const QString& text : plain->texts()) EXPECT_FALSE(text.contains("numbered")) << text.toStdString();
}
