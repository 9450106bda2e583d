// A window whose export runs keeps it, and its card, on screen: no export
// runs unseen, with its failure shown nowhere. Closing the window closes it
// once the export has ended: when the file is in place, once a failure has
// been shown and answered, or at once when the user cancels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "HeldReport.h"
#include "ShellTestSupport.h"
#include "WindowWaits.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/dante/DanteWindow.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The two ways a user closes a window: Ctrl+W (the Close item) and the
// window manager's close button.
enum class Close { controlW, closeButton };

class ClosingWhileExporting : public ShellFixture {
protected:
    QPointer<shell::DocumentWindow> window;
    QPointer<DanteWindow> page;

    QString target() const { return dir.filePath(QStringLiteral("out/report.pdf")); }

    // The preset's window, its report held at page 12 on its way to
    // `target()`, then closed as `how` closes it: it stays, with its card.
    void exportHeldThenClose(test::HeldReport& report, Close how) {
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        QFile::remove(target());
        if (!controller) {
            parts = shell::builtInParts(CLI::windowDispatch());
            make();
        }
        controller->openDocument(example("festival-stage.xml"));
        ASSERT_TRUE(test::finishReads());
        ASSERT_EQ(controller->documentWindows().size(), 1u);
        window = controller->documentWindows()[0];
        page = dynamic_cast<DanteWindow*>(window->page());
        ASSERT_TRUE(page);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(test::waitActive(window));
        page->exporter().makeReport = report.maker();
        fakePanels.pathReplies.push_back(target());
        // Time stands still: an export that has only just begun shows no
        // card of itself, so a card is the close's doing.
        ExportProgressSheet::useClock([] { return int64_t(0); });
        page->perform({shell::MenuCommand::danteExportPDF, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, 20000));
        ASSERT_TRUE(shownCards().empty()) << "a card before its time";

        if (how == Close::controlW)
            QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        else
            window->windowHandle()->close();
        // Still on screen with its card some turns of the loop later.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        ASSERT_TRUE(window && window->isVisible() && shownCards().size() == 1u)
            << "the window went while its export ran, or its card did not say why it stays";
        // The close was heard: the card says at once what the window waits for.
        auto* closing = shownCards().front()->findChild<QLabel*>(QStringLiteral("closing"));
        ASSERT_TRUE(closing);
        EXPECT_TRUE(closing->isVisible());
        EXPECT_EQ(closing->text(), QStringLiteral("The window closes once the file is in place."));
        EXPECT_FALSE(QFile::exists(target()));
    }

    void TearDown() override {
        ExportProgressSheet::useClock({});
        ShellFixture::TearDown();
    }

    std::vector<QWidget*> shownCards() const {
        ExportProgressSheet* sheet = page ? ExportProgressSheet::of(page) : nullptr;
        return sheet ? sheet->shownCards() : std::vector<QWidget*>{};
    }

    bool gone() const {
        return QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 20000);
    }

    QStringList leftIn() const {
        return QDir(dir.filePath(QStringLiteral("out")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

}  // namespace

TEST_F(ClosingWhileExporting, TheWindowGoesOnceTheFileIsInPlace) {
    for (const Close how : {Close::controlW, Close::closeButton}) {
        SCOPED_TRACE(how == Close::controlW ? "Ctrl+W" : "the close button");
        test::HeldReport report;
        exportHeldThenClose(report, how);
        report.release();
        EXPECT_TRUE(gone()) << "the window stayed once its export had ended";
        QFile written(target());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 held"));
        EXPECT_TRUE(fakePanels.alerts.empty());
    }
}

// A failure is shown on the window, and the window goes once the user has
// answered it.
TEST_F(ClosingWhileExporting, AFailureIsShownAndAnsweredBeforeTheWindowGoes) {
    test::HeldReport report;
    exportHeldThenClose(report, Close::closeButton);

    // The alert as the application shows it, over the window.
    setPanels(nullptr);
    report.giveUp();
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (window)
                for (QMessageBox* box : window->findChildren<QMessageBox*>())
                    if (box->isVisible()) alert = box;
            return !alert.isNull();
        },
        20000))
        << "the failure was shown nowhere";
    EXPECT_EQ(alert->text(), QStringLiteral("Export failed"));
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(window && window->isVisible()) << "the window went under its alert";
    EXPECT_EQ(leftIn(), QStringList());

    ASSERT_TRUE(alert && !alert->buttons().isEmpty()) << "the alert went unanswered";
    alert->buttons().front()->click();
    EXPECT_TRUE(gone()) << "the window stayed once its failure was answered";
}

// Cancelling the export the user closed the window on closes it at once,
// and nothing is written.
TEST_F(ClosingWhileExporting, CancellingClosesTheWindowAtOnce) {
    test::HeldReport report;
    exportHeldThenClose(report, Close::controlW);
    auto* cancel = shownCards().front()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(gone());
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(leftIn(), QStringList());
    EXPECT_TRUE(fakePanels.alerts.empty());
}
