// Escape goes to what has the keyboard while exports run: a text field keeps
// it, a card's Cancel is reached with Tab and Escape there stops that card's
// export, and the page itself, having no use for Escape, stops the newest.
// The cards show only for exports that last, stacked, each long enough to
// be read.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "Grab.h"
#include "HeldExport.h"
#include "ShellTestSupport.h"
#include "WindowWaits.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/GrowingTextField.h"
#include "sweep/PageWalk.h"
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

    // The window is the controller's: a test holds it through a guard.
    QPointer<shell::DocumentWindow> open(const char* name) {
        if (!controller) {
            parts = shell::builtInParts(CLI::windowDispatch());
            make();
        }
        controller->openDocument(example(name));
        QPointer<shell::DocumentWindow> found;
        (void)QTest::qWaitFor(
            [&] {
                for (auto* window : controller->documentWindows())
                    if (window->windowTitle() == QString::fromUtf8(name)) found = window;
                return !found.isNull();
            },
            20000);
        if (found) {
            QApplication::setActiveWindow(found);
            EXPECT_TRUE(test::waitActive(found));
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
        QPointer<shell::DocumentWindow> window = open(kind.file);
        ASSERT_TRUE(window);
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
        ASSERT_TRUE(window);
        EXPECT_TRUE(cards(window->page()).empty());
        window->close();
    }
}

TEST_F(ExportKeysTest, EscapeInAFieldBeingWrittenLeavesItsTextAsItStands) {
    QWidget window;
    auto* note = new QLineEdit(&window);
    auto* about = new GrowingTextField(QFont(), 2, 4, ShownText(), &window);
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
    QPointer<shell::DocumentWindow> window = open("festival-stage.xml");
    ASSERT_TRUE(window);
    // The page goes only with the window, which only the test closes.
    QWidget* page = window->page();
    test::HeldExport held;
    ExportJob* first = startHeld(held, page, "first.pdf");
    ExportJob* second = startHeld(held, page, "second.pdf");
    ASSERT_TRUE(window);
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
    QPointer<shell::DocumentWindow> window = open("festival-stage.xml");
    ASSERT_TRUE(window);
    // The page goes only with the window, which only the test closes.
    QWidget* page = window->page();
    bool cardShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { cardShown = cardShown || !cards(page).empty(); });
    watch.start(1);

    // Written within the delay: no card, the file there.
    const QString quick = target("quick.csv");
    saveExport(page, {QStringLiteral("quick.csv"), FileType::csv(), {}},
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

namespace {

// The window the keyboard's keys go to now, as the system gives them: a
// panel in front of its window, else the window that has the keyboard. A
// key given to a window goes on as Qt sends a key typed there: to an open
// drop-down list or menu first, else up from the widget with the keyboard.
QWindow* keyboardWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->windowHandle();
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
    return QGuiApplication::focusWindow();
}

void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* to = keyboardWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key, modifiers);
}

// What is open over a window now that takes the keyboard's Escape first.
bool somethingOpen() {
    return QApplication::activePopupWidget() || QApplication::activeModalWidget() || QToolTip::isVisible();
}

// Opens a context menu as the secondary button does, on the first widget
// of `page` that has one; `whileOpen` runs once it is open (a context menu
// runs a loop of its own until it closes). False when none opened.
bool withAContextMenu(QWidget* page, const std::function<void()>& whileOpen) {
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() < 8 || widget->height() < 8) continue;
        auto opened = std::make_shared<bool>(false);
        QTimer::singleShot(0, qApp, [opened, whileOpen] {
            if (!QApplication::activePopupWidget()) return;
            *opened = true;
            whileOpen();
        });
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &event);
        QCoreApplication::processEvents();
        if (*opened) return true;
    }
    return false;
}

}  // namespace

// Escape belongs to what is open: with an export under way in a window of
// each kind, Escape closes a drop-down list (every picker the page has), a
// menu, a context menu, a tip, an alert, a second save panel, or clears a
// search field, and the export goes on; only an Escape that nothing open
// used stops it.
TEST_F(ExportKeysTest, EscapeThatSomethingOpenUsesNeverReachesTheExport) {
    const std::string copied = dir.filePath(QStringLiteral("festival-stage-copy.xml")).toStdString();
    std::filesystem::copy_file(example("festival-stage.xml"), copied);
    const std::string cca = dir.filePath(QStringLiteral("arena-copy.cca")).toStdString();
    std::filesystem::copy_file(example("riverside-arena_2024-05-01_14-30.cca"), cca);
    const struct {
        const char* file;
        const char* page;
        std::function<void(shell::DocumentPage*)> show;
        int pickers;  // drop-down lists the page shows
    } families[] = {
        {"festival-stage.xml", "compare",
         [&](shell::DocumentPage* page) {
             auto* dante = dynamic_cast<DanteWindow*>(page);
             dante->compare().load(copied);
             dante->openPage(SidebarItem::of(SidebarItem::Case::compare));
         },
         2},
        {"Log.txt", "log",
         [](shell::DocumentPage* page) {
             dynamic_cast<ConsoleWindow*>(page)->setSelection(ConsoleItem::of(ConsoleItem::Case::log));
         },
         2},
        {"tour-show.ses", "cues",
         [](shell::DocumentPage* page) {
             dynamic_cast<ConsoleWindow*>(page)->setSelection(ConsoleItem::of(ConsoleItem::Case::cues));
         },
         1},
        {"riverside-arena-events.csv", "event log",
         [](shell::DocumentPage* page) {
             dynamic_cast<IntercomWindow*>(page)->setSelection(IntercomItem::of(IntercomItem::Case::eventLog));
         },
         1},
        {"riverside-arena_2024-05-01_14-30.cca", "compare",
         [&](shell::DocumentPage* page) {
             auto* intercom = dynamic_cast<IntercomWindow*>(page);
             intercom->compare().load(cca, CLI::windowDispatch());
             intercom->setSelection(IntercomItem::of(IntercomItem::Case::compare));
         },
         2},
        {"switch-stage-managed.cfg", "overview", [](shell::DocumentPage*) {}, 0},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(testing::Message() << family.file << ", " << family.page);
        QPointer<shell::DocumentWindow> window = open(family.file);
        ASSERT_TRUE(window);
        shell::DocumentPage* page = window->page();
        family.show(page);
        // What the page reads or walks comes first.
        ASSERT_TRUE(test::finishReads());
        QApplication::processEvents();
        ASSERT_TRUE(window);
        test::HeldExport held;
        const QPointer<ExportJob> job = startHeld(held, page, "report.pdf");
        ASSERT_EQ(cards(page).size(), 1u);

        // Each row opens one thing and, while it is open, types Escape,
        // which must close it and leave the export.
        bool wasOpen = false;
        const auto escapeWhileOpen = [&] {
            wasOpen = somethingOpen();
            type(Qt::Key_Escape);
        };
        using Row = std::pair<std::string, std::function<void()>>;
        std::vector<Row> rows;
        int pickers = 0;
        for (QComboBox* picker : page->findChildren<QComboBox*>()) {
            if (!picker->isVisible()) continue;
            ++pickers;
            rows.emplace_back("the drop-down list of \u201C" + picker->currentText().toStdString() + "\u201D",
                              [picker, &escapeWhileOpen] {
                                  picker->setFocus(Qt::MouseFocusReason);
                                  picker->showPopup();
                                  escapeWhileOpen();
                              });
        }
        EXPECT_EQ(pickers, family.pickers) << "a picker went missing or came";
        rows.emplace_back("a menu of the menu bar", [window, &escapeWhileOpen] {
            window->menuBar()->actions().front()->menu()->popup(window->mapToGlobal(QPoint(10, 10)));
            escapeWhileOpen();
        });
        rows.emplace_back("a context menu", [page, &escapeWhileOpen] { withAContextMenu(page, escapeWhileOpen); });
        rows.emplace_back("a tip", [page, &escapeWhileOpen] {
            QToolTip::showText(page->mapToGlobal(QPoint(40, 40)), QStringLiteral("A tip"), page);
            escapeWhileOpen();
        });
        rows.emplace_back("an alert", [page, &escapeWhileOpen] {
            setPanels(nullptr);
            panels().alert(page, {"A question", {}, AlertRequest::Style::warning, {}}, [](int) {});
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            escapeWhileOpen();
        });
        rows.emplace_back("a second save panel", [page, &escapeWhileOpen] {
            setPanels(nullptr);
            panels().save(page, {QStringLiteral("second.csv"), FileType::csv(), {}}, [](std::optional<QString>) {});
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            escapeWhileOpen();
        });
        for (const auto& [what, openAndEscape] : rows) {
            SCOPED_TRACE(what);
            wasOpen = false;
            openAndEscape();
            EXPECT_TRUE(wasOpen) << "it did not open";
            EXPECT_TRUE(QTest::qWaitFor([] { return !somethingOpen(); }, 5000)) << "Escape left it open";
            ASSERT_TRUE(job && !job->cancelled()) << "Escape went on to the export";
            ASSERT_TRUE(window) << "Escape closed the window";
            setPanels(&fakePanels);
            // The keyboard back in the window, on the page.
            QApplication::setActiveWindow(window);
            page->setFocus(Qt::OtherFocusReason);
        }
        // A search field takes its Escape to clear itself.
        QLineEdit* search = page->findChild<QLineEdit*>();
        ASSERT_NE(search, nullptr);
        search->setFocus(Qt::MouseFocusReason);
        search->setText(QStringLiteral("x"));
        type(Qt::Key_Escape);
        EXPECT_EQ(search->text(), QString());
        ASSERT_TRUE(job && !job->cancelled()) << "the field's Escape went on to the export";

        // Nothing open: Escape is the export's.
        page->setFocus(Qt::OtherFocusReason);
        type(Qt::Key_Escape);
        EXPECT_TRUE(!job || job->cancelled()) << "an Escape nothing used left the export";
        ASSERT_TRUE(test::finishExports());
        EXPECT_EQ(leftInOut(), QStringList());
        ASSERT_TRUE(window);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A completer's list takes Escape the same way, in any window.
TEST_F(ExportKeysTest, EscapeThatClosesACompletersListLeavesTheExport) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* completer = new QCompleter(QStringList{QStringLiteral("Stage left"), QStringLiteral("Stage right")}, field);
    field->setCompleter(completer);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::HeldExport held;
    const QPointer<ExportJob> job = startHeld(held, &window, "list.csv");
    field->setFocus(Qt::MouseFocusReason);
    completer->complete();
    ASSERT_TRUE(completer->popup()->isVisible());
    type(Qt::Key_Escape);
    EXPECT_FALSE(completer->popup()->isVisible());
    ASSERT_TRUE(job && !job->cancelled());
    // The keyboard back in the window, nowhere in particular.
    QApplication::setActiveWindow(&window);
    field->clearFocus();
    type(Qt::Key_Escape);
    EXPECT_TRUE(!job || job->cancelled());
}

namespace {

// The examples the render mode is shown on, so that every page of every
// family is met.
std::vector<test::walk::Fixture> everyPageOf() {
    using test::walk::Family;
    const auto example = [](const char* name) { return std::string(RIGMERE_EXAMPLES "/") + name; };
    return {
        {Family::dante, example("festival-stage.xml"), example("DanteControllerSupport-20240305-140709.zip"),
         example("festival-stage-network.json"), {}},
        {Family::dante, example("DanteControllerSupport-20240305-140709.zip"), std::nullopt, std::nullopt, {}},
        {Family::intercom, example("riverside-arena_2024-05-01_14-30.cca"), example("riverside-arena-support.zip"),
         std::nullopt, {}},
        {Family::intercom, example("riverside-arena-support.zip"), std::nullopt, std::nullopt, {}},
        {Family::intercom, example("riverside-arena-events.csv"), std::nullopt, std::nullopt, {}},
        {Family::console, example("tour-show.ses"), std::nullopt, std::nullopt, {}},
        {Family::console, example("engine-a_20240315_091500.ddr"), std::nullopt, std::nullopt, {}},
        {Family::console, example("Log.txt"), std::nullopt, std::nullopt, {}},
        {Family::switches, example("riverside-switches"), example("riverside-switches-before"), std::nullopt, {}},
        {Family::switches, example("riverside-arena-techsupport.zip"), std::nullopt, std::nullopt, {}},
    };
}

std::string described(const QWidget* widget) {
    if (!widget) return "nothing";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) text += " \u201C" + widget->objectName().toStdString() + "\u201D";
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += " \u201C" + button->text().toStdString() + "\u201D";
    return text;
}

}  // namespace

// While an export runs, Tab reaches its card's Cancel from every place the
// keyboard can be, on every page of every window kind: no table, list or
// field keeps Tab to itself for good.
TEST_F(ExportKeysTest, TabReachesTheCardsCancelFromEveryPlaceOnEveryPage) {
    for (const test::walk::Fixture& fixture : everyPageOf()) {
        SCOPED_TRACE(fixture.path);
        test::walk::walk(fixture, {}, [&](const test::walk::Visit& visit) {
            // A sidebar, the welcome window or an EQ sheet alone starts no export.
            if (visit.alone) return;
            SCOPED_TRACE(visit.shot);
            QWidget* window = visit.root;
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 5000));
            test::HeldExport held;
            const QPointer<ExportJob> job = startHeld(held, visit.window, "report.pdf");
            const std::vector<QWidget*> card = cards(visit.window);
            ASSERT_EQ(card.size(), 1u);
            QPushButton* cancel = card[0]->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);

            // Where one Tab takes the keyboard from each place it can be.
            std::map<QWidget*, QWidget*> next;
            const auto tabFrom = [&](QWidget* from) {
                if (auto known = next.find(from); known != next.end()) return known->second;
                from->setFocus(Qt::TabFocusReason);
                QTest::keyClick(from, Qt::Key_Tab);
                return next[from] = QApplication::focusWidget();
            };
            int places = 0;
            for (QWidget* start : window->findChildren<QWidget*>()) {
                if (!(start->focusPolicy() & Qt::TabFocus) || !start->isVisibleTo(window) || !start->isEnabled() ||
                    card[0]->isAncestorOf(start))
                    continue;
                start->setFocus(Qt::TabFocusReason);
                if (QApplication::focusWidget() != start) continue;
                ++places;
                QWidget* at = start;
                std::set<QWidget*> seen;
                while (at && at != cancel && seen.insert(at).second) at = tabFrom(at);
                EXPECT_EQ(at, cancel) << "Tab from " << described(start)
                                      << " never reaches Cancel; it goes round from " << described(at);
            }
            EXPECT_GT(places, 0) << "no place on the page takes the keyboard";
            if (job) job->cancel();
            ASSERT_TRUE(test::finishExports());
        });
    }
}
