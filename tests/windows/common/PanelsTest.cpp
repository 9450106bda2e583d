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
// user copies or drags out of them is the sentence with each name's own
// text, as a search or another program reads it.
TEST(Panels, AnAlertsTextsLeaveItAsTheNamesOwnText) {
    QWidget window;
    window.show();
    const std::string leader = "\u05DE\u05D2\u05D1\u05E8 FOH";
    panels().alert(&window, {Sentence("The leader ") + Sentence::name(leader) + Sentence(" left."),
                             Sentence::name("Amp \u202E2") + Sentence(" took its place."), AlertRequest::Style::warning, {}});
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    const std::map<QString, QString> expected = {
        {QString::fromStdString("The leader \u2068" + leader + "\u2069 left."),
         QString::fromStdString("The leader " + leader + " left.")},
        {QStringLiteral("\u2068Amp \u202E2\u2069 took its place."), QStringLiteral("Amp \u202E2 took its place.")},
    };
    size_t seen = 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        const auto shown = expected.find(label->text());
        if (shown == expected.end()) continue;
        ++seen;
        ASSERT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        const auto selectAll = [label] { label->setSelection(0, int(label->text().size())); };
        selectAll();
        EXPECT_EQ(test::copies::clipboardAfter([&] { test::copies::pressCopyKeys(*label); }), shown->second);
        selectAll();
        EXPECT_EQ(test::copies::clipboardAfter([&] {
                      EXPECT_TRUE(test::copies::chooseFromContextMenu(*label, label->rect().center(), QStringLiteral("Copy")));
                  }),
                  shown->second);
        selectAll();
        EXPECT_EQ(test::copies::dragOfSelection(*label), shown->second);
    }
    EXPECT_EQ(seen, expected.size());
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
