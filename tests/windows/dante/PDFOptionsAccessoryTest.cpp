#include "windows/dante/PDFOptionsAccessory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "PatchRig.h"
#include "windows/dante/DanteExporter.h"
#include "windows/dante/model/PDFOptionsModel.h"

using namespace rigmere;

namespace {

std::shared_ptr<const PresetIndex> rig() {
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B"}});
    preset.name = "Show";
    return std::make_shared<const PresetIndex>(std::move(preset));
}

// A save panel in which the user ticks boxes of the accessory before
// answering: each entry of `clicks` is a row to click.
class ClickingPanels : public Panels {
public:
    // Cleared after use, so a set of clicks applies to the next panel only.
    std::vector<int> clicks;
    std::vector<std::vector<bool>> seen;  // the boxes as each panel opened
    // Paths to answer with, first in, first out. An empty queue means the user cancels.
    std::deque<std::optional<QString>> pathReplies;

    // The order matters: the boxes are recorded first, then clicked, then the accessory is
    // deleted, and only then does done() run. The exporter thus gets its answer when the boxes are
    // already gone.
    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        if (auto* accessory = dynamic_cast<PDFOptionsAccessory*>(request.accessory)) {
            std::vector<bool> boxes;
            for (int i = 0; i < 8; ++i) boxes.push_back(accessory->box(i)->isChecked());
            seen.push_back(boxes);
            for (int row : clicks) accessory->box(row)->click();
            clicks.clear();
        }
        // The panel owns the accessory it was handed. Deleting null does nothing, so requests
        // without one need no check.
        delete request.accessory;
        std::optional<QString> path;
        if (!pathReplies.empty()) {
            path = pathReplies.front();
            pathReplies.pop_front();
        }
        done(path);
    }
    void open(QWidget*, OpenPanelRequest, PathChosen done) override { done(std::nullopt); }
    // Answers with button 0 at once; the callback may be empty, so it is tested first.
    void alert(QWidget*, AlertRequest, ButtonChosen done) override {
        if (done) done(0);
    }
};

// In row order: summary, map, network map, sources list, patch list, device pages, flow diagrams,
// all channels. Only the last starts off.
std::vector<bool> defaults() { return {true, true, true, true, true, true, true, false}; }

}  // namespace

TEST(PDFOptionsAccessory, EachBoxWritesItsOwnFlag) {
    auto index = rig();
    CompareModel compare(index);
    DanteExporter exporter(index, compare);
    PDFOptionsAccessory accessory(exporter);
    accessory.setAttribute(Qt::WA_DontShowOnScreen);
    accessory.show();
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(accessory.label(row)->text().toStdString(), PDFOptionsModel::rows[size_t(row)].label);
        // A copy of the whole set, so the comparisons below show that a click changed its own flag
        // and no neighbour's.
        const PatchReportOptions before = exporter.pdfOptions;
        accessory.box(row)->click();
        PatchReportOptions expected = before;
        // flag() returns a reference into the options it is given, so it can stand on both sides
        // of the assignment.
        PDFOptionsAccessory::flag(expected, row) = !PDFOptionsAccessory::flag(expected, row);
        EXPECT_EQ(exporter.pdfOptions, expected) << "row " << row + 1;
        // The second click restores the flag. For row 5 this also matters to the next rows,
        // because 6 and 7 are greyed out while it is off.
        accessory.box(row)->click();
        EXPECT_EQ(exporter.pdfOptions, before);
    }
    // Indented rows sit 20 points further in.
    EXPECT_EQ(accessory.box(6)->x() - accessory.box(5)->x(), 20);
    EXPECT_EQ(accessory.box(7)->x() - accessory.box(0)->x(), 20);
    EXPECT_EQ(accessory.width(), 460);
    // The longest label wraps inside the width instead of being cut.
    EXPECT_LE(accessory.label(2)->geometry().right(), 460 - 20);
    EXPECT_GT(accessory.label(2)->height(), accessory.label(0)->height());
    // Clicking the words clicks the box, unless the row is greyed out.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event sent is a release, whatever the variable is called, and the label acts on it
    // without a press before it. Row 3 is the sources list, on until now.
    QApplication::sendEvent(accessory.label(3), &press);
    EXPECT_FALSE(exporter.pdfOptions.sourcesList);
    // The network diagram can be asked for without a Portolan system.
    EXPECT_TRUE(accessory.box(2)->isEnabled());
}

TEST(PDFOptionsAccessory, DevicePagesOffGreysOutTheirRefinementsKeepingTheirValues) {
    auto index = rig();
    CompareModel compare(index);
    DanteExporter exporter(index, compare);
    // Set before the accessory is built, so that box 7 opens ticked and there is a value other
    // than the default to keep.
    exporter.pdfOptions.allChannels = true;
    PDFOptionsAccessory accessory(exporter);
    // Row 5 is the device pages, on which rows 6 and 7 depend.
    accessory.box(5)->click();
    EXPECT_FALSE(accessory.box(6)->isEnabled());
    EXPECT_FALSE(accessory.box(7)->isEnabled());
    EXPECT_TRUE(accessory.box(6)->isChecked());
    EXPECT_TRUE(accessory.box(7)->isChecked());
    EXPECT_FALSE(accessory.label(6)->isEnabled());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(accessory.label(6), &release);
    EXPECT_TRUE(exporter.pdfOptions.flowDiagrams) << "a greyed-out row cannot be changed";
    test::grabIn(accessory, QStringLiteral("dante-pdf-options-off"), false);
    test::grabIn(accessory, QStringLiteral("dante-pdf-options-off"), true);
    // Ticking the device pages again brings the two rows back with the values they had, since
    // greying them out never wrote to the options.
    accessory.box(5)->click();
    EXPECT_TRUE(accessory.box(6)->isEnabled());
    EXPECT_TRUE(exporter.pdfOptions.flowDiagrams);
    EXPECT_TRUE(exporter.pdfOptions.allChannels);

    // Options set elsewhere show when the accessory refreshes.
    exporter.pdfOptions.summary = false;
    // Writing to pdfOptions directly does not tell the accessory, so its boxes follow only after
    // this call.
    accessory.refresh();
    EXPECT_FALSE(accessory.box(0)->isChecked());
}

TEST(PDFOptionsAccessory, ChoicesOutliveACancelledPanelAndReachTheReport) {
    QTemporaryDir dir;
    ClickingPanels panels;
    test::PanelsScope scope(panels);
    auto index = rig();
    CompareModel compare(index);
    DanteExporter exporter(index, compare);
    std::vector<PatchReportOptions> built;
    // Replaces the real report maker and notes the options it was called with. The bytes must not
    // be empty, because an empty result counts as a failure.
    exporter.makeReport = [&](const PresetIndex&, const PatchReportOptions& options) {
        built.push_back(options);
        return QByteArray("%PDF-1.4 fake");
    };

    // First export: the defaults; the user unticks the map, then cancels.
    panels.clicks = {1};
    exporter.exportPDF(nullptr);
    ASSERT_EQ(panels.seen.size(), 1u);
    EXPECT_EQ(panels.seen[0], defaults());
    EXPECT_TRUE(built.empty()) << "nothing is built for a cancelled panel";

    // Next export shows the choice; untick everything and confirm.
    panels.clicks = {0, 2, 3, 4, 5};
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    panels.pathReplies.push_back(path);
    exporter.exportPDF(nullptr);
    // The export may still be running when exportPDF() returns, so the report and its file are
    // looked at only after this wait.
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(panels.seen.size(), 2u);
    std::vector<bool> expected = defaults();
    expected[1] = false;
    EXPECT_EQ(panels.seen[1], expected);
    ASSERT_EQ(built.size(), 1u);
    // Starts from the defaults and turns off rows 0 to 5, which leaves flow diagrams on and all
    // channels off.
    PatchReportOptions none;
    none.summary = none.map = none.networkMap = none.sourcesList = none.patchList = none.devicePages = false;
    EXPECT_EQ(built[0], none) << "the greyed-out refinements keep their values";
    EXPECT_TRUE(QFile::exists(path)) << "a report with nothing ticked is still written";
}

TEST(PDFOptionsAccessory, EmptyReportsAreFailuresNotFiles) {
    QTemporaryDir dir;
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    auto index = rig();
    CompareModel compare(index);
    // The comparison report needs a second preset to compare with; one of equal content is enough,
    // as its maker is replaced below.
    compare.setOther(rig());
    DanteExporter exporter(index, compare);
    std::vector<QString> failures;
    // Takes the message and then clears it, so each entry in failures comes from a new error.
    exporter.failed = [&] {
        failures.push_back(QString::fromStdString(exporter.errorMessage()->text()));
        exporter.clearError();
    };
    exporter.makeReport = [](const PresetIndex&, const PatchReportOptions&) { return QByteArray(); };
    exporter.makeChangesReport = [](const PresetDiff&) { return QByteArray(); };

    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    const QString changes = dir.filePath(QStringLiteral("changes.pdf"));
    // One path for each export, taken in this order, so the two exports below must not change
    // places.
    panels.pathReplies = {report, changes};
    // One after the other, so the failures come in a known order.
    exporter.exportPDF(nullptr);
    ASSERT_TRUE(test::finishExports());
    exporter.exportComparePDF(nullptr);
    ASSERT_TRUE(test::finishExports());
    // The path was chosen and confirmed, yet no file may be left behind when the maker returned no
    // bytes.
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_FALSE(QFile::exists(changes));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], QStringLiteral("Could not write report.pdf: the export came out empty, so nothing was written."));
    EXPECT_EQ(failures[1], QStringLiteral("Could not write changes.pdf: the export came out empty, so nothing was written."));
}
