#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <map>

#include "CopyRoutes.h"
#include "windows/common/Panels.h"
#include "windows/common/ShownSentence.h"
#include "windows/intercom/model/IntercomExportModel.h"

using namespace rigmere;

namespace {

template <typename T>
T* openPanel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<T*>(w); panel && panel->isVisible()) return panel;
    return nullptr;
}

}  // namespace

TEST(Panels, SavePanelIsASheetOfTheAskingWindowAndReportsThePath) {
    QWidget window;
    window.show();
    auto* asking = new QWidget(&window);
    QTemporaryDir dir;
    std::optional<std::optional<QString>> answer;

    auto* accessory = new QCheckBox(QStringLiteral("Include the map"));
    panels().save(asking, {QStringLiteral("Show - Patch Report.pdf"), FileType::pdf(), "What to include", accessory},
                  [&](std::optional<QString> path) { answer = path; });

    auto* frame = accessory->window();
    ASSERT_NE(frame, &window);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(frame->windowModality(), Qt::WindowModal);
    auto* chooser = frame->findChild<QFileDialog*>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->findChild<QLineEdit*>()->text(), QStringLiteral("Show - Patch Report.pdf"));

    chooser->setDirectory(dir.path());
    chooser->selectFile(dir.filePath(QStringLiteral("Show - Patch Report.pdf")));
    static_cast<QDialog*>(chooser)->accept();
    // The panel answers once the chooser's own handler has returned.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, dir.filePath(QStringLiteral("Show - Patch Report.pdf")));
}

TEST(Panels, CancelledPanelReportsNoPathAndStandsAloneWithoutAWindow) {
    std::optional<std::optional<QString>> answer;
    panels().open(nullptr, {"Choose a save", "Compare", {FileType::intercomSave()}},
                  [&](std::optional<QString> path) { answer = path; });
    auto* dialog = openPanel<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Intercom configuration (*.cca)")});
    dialog->reject();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

TEST(Panels, AlertAnswersTheIndexOfTheClickedButtonAndShowsTextPlain) {
    QWidget window;
    window.show();
    int chosen = -1;
    panels().alert(&window, {"Export failed", "<b>Stage & Co</b> could not be written.", AlertRequest::Style::warning,
                             {"Retry", "Save & Close", "Cancel"}},
                   [&](int index) { chosen = index; });
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    const auto buttons = box->buttons();
    QAbstractButton* middle = nullptr;
    for (auto* b : buttons)
        if (b->text() == QStringLiteral("Save && Close")) middle = b;
    ASSERT_NE(middle, nullptr);
    QTest::mouseClick(middle, Qt::LeftButton);
    EXPECT_EQ(chosen, 1);
}

TEST(Panels, AlertShowsItsInformativeTextPlain) {
    QWidget window;
    window.show();
    const QString markup = QStringLiteral("<b>BOLD</b> <font color=\"red\">RED</font>");
    panels().alert(&window, {"The document \u201Cx.cca\u201D could not be opened.",
                             "<b>BOLD</b> <font color=\"red\">RED</font>", AlertRequest::Style::warning, {}});
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    QLabel* informative = nullptr;
    for (auto* label : box->findChildren<QLabel*>())
        if (label->text() == markup) informative = label;
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    box->reject();
}

// An alert's texts can be selected, and they quote names isolated: what a
// user copies or drags out of them is the sentence with each name as read
// (a file's name with its own isolates, a name with U+2065 and U+FFF0, a
// control as the U+FFFD shown for it), never what the window added to show
// it: no isolate of its own, no break where its headline's lines wrap. The
// copy keys on the alert itself give both its texts so.
TEST(Panels, AnAlertsTextsLeaveItAsTheNamesOwnText) {
    QWidget window;
    window.show();
    const std::string leader = "\u05DE\u05D2\u05D1\u05E8 FOH";
    const std::string file = "Festival main stage preset saved by the monitor engineer before the doors opened R\u2069B "
                             "\u2068\u05DE\u2069.cca";
    const std::string title = "The document \u201C" + file + "\u201D could not be opened.";
    const std::string message = "FOH\u2065Con\uFFF0sole\uFFFD " + leader + " took its place.";
    panels().alert(&window, {Sentence("The document \u201C") + Sentence::fileName(file, text::maxQuotedCharacters) +
                                 Sentence("\u201D could not be opened."),
                             Sentence::name("FOH\u2065Con\uFFF0sole\a " + leader) + Sentence(" took its place."),
                             AlertRequest::Style::warning, {}});
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    const std::map<std::string, QString> expected = {
        {"qt_msgbox_label", QString::fromStdString(title)},
        {"qt_msgbox_informativelabel", QString::fromStdString(message)},
    };
    for (const auto& [name, copy] : expected) {
        SCOPED_TRACE(name);
        auto* label = box->findChild<QLabel*>(QString::fromStdString(name));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        const auto selectAll = [label] { label->setSelection(0, int(label->text().size())); };
        selectAll();
        EXPECT_EQ(test::copies::clipboardAfter([&] { test::copies::pressCopyKeys(*label); }), copy);
        selectAll();
        EXPECT_EQ(test::copies::clipboardAfter([&] {
                      EXPECT_TRUE(test::copies::chooseFromContextMenu(*label, label->rect().center(), QStringLiteral("Copy")));
                  }),
                  copy);
        selectAll();
        EXPECT_EQ(test::copies::dragOfSelection(*label), copy);
    }
    // The headline is long enough to wrap: what is shown breaks its lines.
    EXPECT_TRUE(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().contains(QChar::LineSeparator));
    // A part of the headline's wrapped lines, from within the name.
    auto* headline = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const qsizetype from = headline->text().indexOf(QStringLiteral("monitor"));
    const qsizetype to = headline->text().indexOf(QStringLiteral("doors"));
    ASSERT_GT(from, 0);
    headline->setSelection(int(from), int(to - from));
    EXPECT_EQ(test::copies::clipboardAfter([&] { test::copies::pressCopyKeys(*headline); }),
              QStringLiteral("monitor engineer before the "));
    // The copy keys where the buttons have the keyboard.
    headline->setSelection(0, 0);
    box->defaultButton()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(test::copies::clipboardAfter([&] { QTest::keyClick(box->defaultButton(), Qt::Key_C, Qt::ControlModifier); }),
              QString::fromStdString(title + "\n" + message));
    box->reject();
}

// Qt's file dialog reads a quoted text in its name field as a list of files;
// the name proposed for a system named with quotes, a slash and a colon comes
// back whole as the chosen path.
TEST(Panels, SavePanelGivesBackTheWholeProposedName) {
    const QString proposed = QString::fromStdString(
        IntercomExportModel::csvName("The \"Big\" Show / Day 2: Load-in", IntercomCSVKind::channels));
    EXPECT_EQ(proposed, QStringLiteral("The 'Big' Show - Day 2: Load-in - Intercom Channels.csv"));
    std::optional<std::optional<QString>> answer;
    panels().save(nullptr, {proposed, FileType::csv(), {}, nullptr},
                  [&](std::optional<QString> path) { answer = path; });
    auto* dialog = openPanel<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), proposed);
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), proposed);
    dialog->reject();
    ASSERT_TRUE(answer.has_value());
}

// A page that reads more than one kind lists them all from the start; each
// kind alone follows.
TEST(Panels, OpenPanelListsEveryKindItsPageReads) {
    panels().open(nullptr, {"Choose a save", "Compare", {FileType::intercomSave(), FileType::zip()}},
                  [](std::optional<QString>) {});
    auto* dialog = openPanel<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("Intercom configuration, Zip archive (*.cca *.zip)"),
                                                  QStringLiteral("Intercom configuration (*.cca)"),
                                                  QStringLiteral("Zip archive (*.zip)")}));
    EXPECT_EQ(dialog->selectedNameFilter(), dialog->nameFilters().constFirst());
    dialog->reject();
}

// Every save panel is titled "Save"; a panel's message (the notes export's
// sentence) shows inside it, whole, never as its title.
TEST(Panels, EverySavePanelHasOneTitleAndShowsItsMessageInside) {
    const Sentence notes = IntercomExportModel::notesMessage;
    struct Case {
        Sentence message;
        bool accessory;
    };
    for (const Case& each : {Case{{}, false}, Case{{}, true}, Case{notes, false}, Case{notes, true}}) {
        SCOPED_TRACE(each.message.text() + (each.accessory ? " with an accessory" : ""));
        QWidget* accessory = each.accessory ? new QCheckBox(QStringLiteral("x")) : nullptr;
        panels().save(nullptr, {QStringLiteral("notes.json"), FileType::json(), each.message, accessory},
                      [](std::optional<QString>) {});
        QDialog* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) panel = dialog;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Save"));
        if (!each.message.empty()) {
            QLabel* shown = nullptr;
            for (auto* label : panel->findChildren<QLabel*>())
                if (label->text() == shownText(each.message)) shown = label;
            ASSERT_NE(shown, nullptr) << "the message is not shown";
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->textFormat(), Qt::PlainText);
            EXPECT_LE(shown->heightForWidth(shown->width()), shown->height()) << "the message is cut";
        }
        panel->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A save panel hands an existing file back without asking: the export asks
// "Replace?" itself, and only about a file it may replace, so a file Rigmere
// read is refused before any question.
TEST(Panels, ASavePanelAsksNothingAboutAnExistingFile) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (QWidget* accessory : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(new QCheckBox(QStringLiteral("x")))}) {
        std::optional<std::optional<QString>> answer;
        panels().save(nullptr, {QStringLiteral("list.csv"), FileType::csv(), {}, accessory},
                      [&](std::optional<QString> path) { answer = path; });
        QFileDialog* chooser = accessory ? accessory->window()->findChild<QFileDialog*>() : openPanel<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        chooser->setDirectory(dir.path());
        chooser->selectFile(existing);
        // Qt's own question would wait in a loop of its own: it is answered
        // "No" and remembered.
        QStringList asked;
        QTimer::singleShot(0, [&asked] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    asked << box->text();
                    box->reject();
                }
        });
        static_cast<QDialog*>(chooser)->accept();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(asked, QStringList()) << (accessory ? "with an accessory" : "plain");
        EXPECT_EQ(*answer, existing);
    }
}
