// Escape goes to what has the keyboard while exports run: a text field keeps
// it, a card's Cancel is reached with Tab and Escape there stops that card's
// export, and the page itself, having no use for Escape, stops the newest.
// The cards show only for exports that last, stacked, each long enough to
// be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Grab.h"
#include "HeldExport.h"
#include "ShellTestSupport.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/GrowingTextField.h"
#include "windows/common/model/ExportCardTiming.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/ShellParts.h"
#include "windows/switches/SwitchWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The cards' clock, moved by the test.
class ExportKeysTest : public ShellFixture {
protected:
    int64_t now = 0;

    void SetUp() override {
        ShellFixture::SetUp();
        ExportProgressSheet::useClock([this] { return now; });
    }
    void TearDown() override {
        ExportProgressSheet::useClock({});
        ShellFixture::TearDown();
    }

    shell::DocumentWindow* open(const char* name) {
        if (!controller) {
            parts = shell::builtInParts(CLI::windowDispatch());
            make();
        }
        controller->openDocument(example(name));
        shell::DocumentWindow* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (auto* window : controller->documentWindows())
                    if (window->windowTitle() == QString::fromUtf8(name)) found = window;
                return found != nullptr;
            },
            20000);
        if (found) {
            QApplication::setActiveWindow(found);
            EXPECT_TRUE(QTest::qWaitForWindowActive(found));
        }
        return found;
    }

    QString target(const char* name) {
        const QString path = dir.filePath(QStringLiteral("out/") + QString::fromUtf8(name));
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        fakePanels.pathReplies.push_back(path);
        return path;
    }

    QStringList leftInOut() const {
        return QDir(dir.filePath(QStringLiteral("out")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Starts a held export from `page` and waits until its card shows.
    ExportJob* startHeld(test::HeldExport& held, QWidget* page, const char* name) {
        const int before = held.held();
        target(name);
        held.start(page, QString::fromUtf8(name));
        EXPECT_TRUE(QTest::qWaitFor([&] { return held.held() > before; }, 20000));
        ExportJob* job = ExportJob::unfinished().back();
        now += ExportCardTiming::showAfterMs;
        if (auto* sheet = ExportProgressSheet::of(page)) sheet->refresh();
        return job;
    }

    static std::vector<QWidget*> cards(QWidget* page) {
        auto* sheet = ExportProgressSheet::of(page);
        return sheet ? sheet->shownCards() : std::vector<QWidget*>{};
    }
};

// A key as the user's keyboard gives it: to what has the keyboard.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    if (!to) to = QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key, modifiers);
}

}  // namespace

TEST_F(ExportKeysTest, EscapeInASearchFieldClearsThenLeavesItAndOnlyThenStopsTheExport) {
    const struct {
        const char* file;
        std::function<QLineEdit*(shell::DocumentPage*)> search;
    } kinds[] = {
        {"festival-stage.xml", [](auto* page) { return dynamic_cast<DanteWindow*>(page)->searchField(); }},
        {"riverside-arena_2024-05-01_14-30.cca",
         [](auto* page) { return dynamic_cast<IntercomWindow*>(page)->searchField(); }},
        {"tour-show.ses", [](auto* page) { return dynamic_cast<ConsoleWindow*>(page)->searchField(); }},
        {"switch-stage-managed.cfg", [](auto* page) { return dynamic_cast<SwitchWindow*>(page)->searchField(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        shell::DocumentWindow* window = open(kind.file);
        ASSERT_NE(window, nullptr);
        QLineEdit* search = kind.search(window->page());
        ASSERT_NE(search, nullptr);
        test::HeldExport held;
        ExportJob* job = startHeld(held, window->page(), "report.pdf");
        ASSERT_EQ(cards(window->page()).size(), 1u);

        search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(search, QStringLiteral("Stage"));
        press(Qt::Key_Escape);
        EXPECT_EQ(search->text(), QString());
        EXPECT_TRUE(search->hasFocus()) << "the first Escape only clears";
        EXPECT_FALSE(job->cancelled());
        press(Qt::Key_Escape);
        EXPECT_FALSE(search->hasFocus()) << "the second Escape leaves the field";
        EXPECT_FALSE(job->cancelled());

        // The page has no use for Escape: it stops the export, leaving nothing
        // and saying nothing.
        press(Qt::Key_Escape);
        EXPECT_TRUE(job->cancelled());
        ASSERT_TRUE(test::finishExports());
        EXPECT_EQ(leftInOut(), QStringList());
        EXPECT_TRUE(fakePanels.alerts.empty());
        EXPECT_TRUE(cards(window->page()).empty());
        window->close();
    }
}

TEST_F(ExportKeysTest, EscapeInAFieldBeingWrittenLeavesItsTextAsItStands) {
    QWidget window;
    auto* note = new QLineEdit(&window);
    auto* about = new GrowingTextField(QFont(), 2, 4, QString(), &window);
    about->move(0, 40);
    FieldEscape::install(note, FieldEscape::Text::kept);
    FieldEscape::install(about, FieldEscape::Text::kept);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::HeldExport held;
    ExportJob* job = startHeld(held, &window, "notes.pdf");

    for (QWidget* field : {static_cast<QWidget*>(note), static_cast<QWidget*>(about)}) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("Cue 12"));
        press(Qt::Key_Escape);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_FALSE(job->cancelled());
    }
    EXPECT_EQ(note->text(), QStringLiteral("Cue 12"));
    EXPECT_EQ(about->toPlainText(), QStringLiteral("Cue 12"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(job->cancelled());
}

// Two exports from one window: two cards, one above the other, the newest
// lowest. Tab reaches each card's Cancel from the page; Escape there stops
// that card's export, and Escape on the page the newest.
TEST_F(ExportKeysTest, TwoExportsShowTwoCardsAndEscapeStopsTheOneTheKeyboardIsOn) {
    shell::DocumentWindow* window = open("festival-stage.xml");
    ASSERT_NE(window, nullptr);
    QWidget* page = window->page();
    test::HeldExport held;
    ExportJob* first = startHeld(held, page, "first.pdf");
    ExportJob* second = startHeld(held, page, "second.pdf");
    const auto shown = cards(page);
    ASSERT_EQ(shown.size(), 2u);
    const QRect firstBox(shown[0]->mapTo(window, QPoint()), shown[0]->size());
    const QRect secondBox(shown[1]->mapTo(window, QPoint()), shown[1]->size());
    EXPECT_FALSE(firstBox.intersects(secondBox)) << "one card covers the other";
    EXPECT_LT(firstBox.bottom(), secondBox.top()) << "the newest is not below";
    EXPECT_TRUE(window->rect().contains(secondBox)) << "the lower card is cut off";
    test::grabIn(*window, QStringLiteral("two-exports"), false);

    // Back from the search field with Shift+Tab: the newest card's Cancel,
    // then the first's.
    auto* search = dynamic_cast<DanteWindow*>(page)->searchField();
    search->setFocus(Qt::MouseFocusReason);
    auto* firstCancel = shown[0]->findChild<QPushButton*>();
    for (int i = 0; i < 80 && QApplication::focusWidget() != firstCancel; ++i) press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), firstCancel) << "Tab never reached the card's Cancel";
    press(Qt::Key_Escape);
    EXPECT_TRUE(first->cancelled());
    EXPECT_FALSE(second->cancelled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards(page).size() == 1; }, 20000)) << "the cancelled card stayed";

    search->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Escape);  // clears nothing: leaves the field
    EXPECT_FALSE(second->cancelled());
    press(Qt::Key_Escape);
    EXPECT_TRUE(second->cancelled());
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(leftInOut(), QStringList());
    EXPECT_TRUE(fakePanels.alerts.empty());
}

// The card of a short export never shows; a card once shown stays long
// enough to be read after its export is written, and a cancelled one goes
// at once.
TEST_F(ExportKeysTest, ACardShowsOnlyForAnExportThatLastsAndStaysLongEnoughToBeRead) {
    shell::DocumentWindow* window = open("festival-stage.xml");
    ASSERT_NE(window, nullptr);
    QWidget* page = window->page();
    bool cardShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { cardShown = cardShown || !cards(page).empty(); });
    watch.start(1);

    // Written within the delay: no card, the file there.
    const QString quick = target("quick.csv");
    saveExport(page, {QStringLiteral("quick.csv"), FileType::csv(), QString()},
               [] { return ExportMaker([] { return std::string("a,b\r\n"); }); }, ExportWrite::EmptyResult::allowed, {});
    ASSERT_TRUE(test::finishExports());
    now += ExportCardTiming::showAfterMs;
    QTest::qWait(20);
    if (auto* sheet = ExportProgressSheet::of(page)) sheet->refresh();
    EXPECT_FALSE(cardShown);
    EXPECT_TRUE(QFile::exists(quick));

    // Past the delay: the card shows, and stays after the file is written
    // until it has shown for its least time.
    test::HeldExport held;
    startHeld(held, page, "long.pdf");
    ASSERT_EQ(cards(page).size(), 1u);
    auto* sheet = ExportProgressSheet::of(page);
    now += 100;
    held.release();
    ASSERT_TRUE(test::finishExports());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/long.pdf"))));
    sheet->refresh();
    EXPECT_EQ(cards(page).size(), 1u) << "the card went before it could be read";
    now += ExportCardTiming::shownAtLeastMs - 101;
    sheet->refresh();
    EXPECT_EQ(cards(page).size(), 1u);
    now += 1;
    sheet->refresh();
    EXPECT_TRUE(cards(page).empty());
    EXPECT_FALSE(sheet->isVisible());

    // Cancelled just after it showed: it goes as the export stops.
    test::HeldExport cancelled;
    ExportJob* job = startHeld(cancelled, page, "cancelled.pdf");
    ASSERT_EQ(cards(page).size(), 1u);
    dynamic_cast<DanteWindow*>(page)->sidebar()->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Escape);
    EXPECT_TRUE(job->cancelled());
    ASSERT_TRUE(test::finishExports());
    sheet->refresh();
    EXPECT_TRUE(cards(page).empty());
    EXPECT_TRUE(fakePanels.alerts.empty());
}
