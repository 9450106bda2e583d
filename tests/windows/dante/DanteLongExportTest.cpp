// A long report is made away from the window: its pages stay in use, a sheet
// shows how far the report is, and Cancel, Escape, a closed window and a
// quit each end it as the user expects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "HeldReport.h"
#include "WindowWaits.h"
#include "PatchRig.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/Quitting.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DanteWindow.h"

using namespace rigmere;
using C = SidebarItem::Case;

namespace {

std::shared_ptr<const PresetIndex> rig() {
    Preset preset = patchrig::preset({"Stage Box 1", "Stage Box 2", "FOH Console", "Monitor Desk"},
                                     {{"Stage Box 1", "FOH Console", 6}, {"Stage Box 2", "Monitor Desk", 4}});
    preset.name = "Main rig";
    preset.fileName = "main-rig.xml";
    return std::make_shared<const PresetIndex>(std::move(preset));
}

QStringList sheetTexts(QWidget& window) {
    QStringList texts;
    if (ExportProgressSheet* sheet = ExportProgressSheet::of(&window))
        for (QWidget* card : sheet->shownCards())
            for (QLabel* label : card->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

bool sheetShows(QWidget& window, const QString& text) {
    return QTest::qWaitFor([&] { return sheetTexts(window).contains(text); }, 20000);
}

QStringList leftIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void show(DanteWindow& window) {
    window.resize(1280, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(test::waitActive(&window));
}

}  // namespace

TEST(DanteLongExport, ThePagesStayInUseAndCancelOrEscapeLeavesTheFolderAsItWas) {
    QTemporaryDir dir;
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    DanteWindow window(rig(), SidebarItem::of(C::overview));
    show(window);
    test::HeldReport report;
    window.exporter().makeReport = report.maker();

    panels.pathReplies.push_back(dir.filePath(QStringLiteral("Main rig - Patch Report.pdf")));
    window.perform({shell::MenuCommand::danteExportPDF, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, 20000));
    ASSERT_TRUE(sheetShows(window, QStringLiteral("Page 12 of 40")));
    EXPECT_TRUE(sheetTexts(window).contains(QStringLiteral("Exporting \u201CMain rig - Patch Report.pdf\u201D")));
    for (bool dark : {false, true}) test::grabIn(window, QStringLiteral("dante-window-exporting"), dark);

    // The window answers while the report is made: a key changes its page.
    QTest::keyClick(window.sidebar(), Qt::Key_Down);
    EXPECT_NE(window.selection(), SidebarItem::of(C::overview));

    // Cancel, then the same again stopped with Escape: no file, no
    // temporary file, no alert.
    auto* cancel = ExportProgressSheet::of(&window)->shownCards().front()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(leftIn(dir), QStringList());
    EXPECT_TRUE(sheetTexts(window).isEmpty());

    panels.pathReplies.push_back(dir.filePath(QStringLiteral("again.pdf")));
    window.perform({shell::MenuCommand::danteExportPDF, 0});
    ASSERT_TRUE(sheetShows(window, QStringLiteral("Page 12 of 40")));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(leftIn(dir), QStringList());
    EXPECT_TRUE(panels.alerts.empty());
}

TEST(DanteLongExport, AClosedWindowStaysUntilItsExportIsWrittenThenTheApplicationEnds) {
    QTemporaryDir dir;
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    test::HeldReport report;
    // It deletes itself once closed: held through a guard.
    QPointer<DanteWindow> window(new DanteWindow(rig(), SidebarItem::of(C::overview)));
    window->setAttribute(Qt::WA_DeleteOnClose);
    show(*window);
    ASSERT_TRUE(window);
    window->exporter().makeReport = report.maker();
    const QString target = dir.filePath(QStringLiteral("report.pdf"));
    panels.pathReplies.push_back(target);
    window->perform({shell::MenuCommand::danteExportPDF, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, 20000));
    ASSERT_TRUE(window);

    // The last window is closed while the report is made: it stays, and two
    // turns of the loop later the report goes on. Once it is written the
    // window goes, and the application ends with it.
    QApplication::setQuitOnLastWindowClosed(true);
    bool stayed = false;
    QTimer::singleShot(0, window, [&window] { window->close(); });
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, [&] {
            stayed = window && window->isVisible();
            report.release();
        });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "the application did not end with its last window";
    EXPECT_TRUE(stayed) << "the window went while its export ran";
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(ExportJob::running(), 0);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 held"));
    EXPECT_TRUE(panels.alerts.empty());
}

// Ctrl+Q stops the export at once, also once the window was asked to close.
TEST(DanteLongExport, QuittingStopsAnExportAndLeavesNothing) {
    QTemporaryDir dir;
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    test::HeldReport report;
    DanteWindow window(rig(), SidebarItem::of(C::overview));
    show(window);
    window.exporter().makeReport = report.maker();
    panels.pathReplies.push_back(dir.filePath(QStringLiteral("report.pdf")));
    window.perform({shell::MenuCommand::danteExportPDF, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, 20000));
    window.close();
    ASSERT_TRUE(window.isVisible());

    QTimer::singleShot(0, qApp, &Quitting::request);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "the quit did not end the run";
    EXPECT_EQ(ExportJob::running(), 0) << "quitting waited for the export to stop";
    EXPECT_EQ(leftIn(dir), QStringList());
    EXPECT_TRUE(panels.alerts.empty());
}
