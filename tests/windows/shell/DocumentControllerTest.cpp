/*
 * Drives the shell's document controller through its own calls, with shipped examples and files
 * made in a temporary folder, and checks the windows, alerts and recent documents that result.
 * Opening only queues a read, so a test calls test::finishReads() before it looks at a window or
 * an alert that the read should bring. The fixture's fake panels and prepared replies stand in for
 * dialogs: a reply is queued before the command that asks for it, and alerts collect in a list.
 * The last tests check how a failure's title and detail are worded, two of them without any
 * window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "ShellTestSupport.h"
#include "util/FileError.h"
#include "windows/common/Appearance.h"
#include "windows/common/Tone.h"
#include "windows/shell/PlaceholderPage.h"
#include "windows/shell/WelcomeWindow.h"

using namespace rigmere;
using namespace rigmere::shell;
using namespace rigmere::shelltest;

namespace {

using DocumentControllerTest = ShellFixture;

// Gives a marker text instead of null when the page is of another class, so a wrong page fails the
// caller's comparison with a readable value rather than crashing.
QString placeholderTitle(DocumentWindow* window) {
    auto* page = qobject_cast<PlaceholderPage*>(window->page());
    return page ? page->title() : QStringLiteral("(no placeholder)");
}

QString placeholderText(DocumentWindow* window) {
    auto* page = qobject_cast<PlaceholderPage*>(window->page());
    return page ? page->description() : QStringLiteral("(no placeholder)");
}

}  // namespace

TEST_F(DocumentControllerTest, OperandsOpenEachInTheWindowOfItsKind) {
    std::vector<std::shared_ptr<const PresetIndex>> presets;
    // Set before make(). The lambda keeps each index it is handed, so the test can see which
    // preset reached the page, and its FakePage is no PlaceholderPage, which the console check
    // further down relies on.
    parts.dante = [&](std::shared_ptr<const PresetIndex> index) {
        presets.push_back(index);
        return new FakePage;
    };
    auto& shell = make();
    const std::string bad = scratch("notes.txt", "nothing anyone reads\n");
    // Four operands, three outcomes: the preset and the console session each get a document
    // window, the switch folder a folder window, and the text file an alert. One refusal does not
    // stop the operands after it.
    shell.openAtStart({example("festival-stage.xml"), bad, example("riverside-switches"), example("tour-show.ses")});
    ASSERT_TRUE(test::finishReads());

    const auto documents = shell.documentWindows();
    ASSERT_EQ(documents.size(), 2u);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0]->preset().fileName, "festival-stage.xml");
    QStringList titles;
    for (DocumentWindow* window : documents) {
        titles << window->windowTitle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->size(), DocumentWindow::defaultSize);
    }
    // Sorted so that the comparison does not depend on the order in which the windows came.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("festival-stage.xml"), QStringLiteral("tour-show.ses")}));

    // A console window is not built yet: its documents show a placeholder.
    for (DocumentWindow* window : documents) {
        const bool console = window->windowTitle() == QStringLiteral("tour-show.ses");
        // Comparing two truths checks both directions: the console page must be a placeholder and
        // the preset's page must not be one.
        EXPECT_EQ(qobject_cast<PlaceholderPage*>(window->page()) != nullptr, console);
    }

    const auto folders = shell.folderWindows();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0]->windowTitle(), QStringLiteral("Switch configurations"));

    EXPECT_EQ(shell.welcomeWindow(), nullptr) << "something opened, so no welcome window";
    ASSERT_EQ(fakePanels.alerts.size(), 1u);
    EXPECT_EQ(fakePanels.alerts[0].title, QStringLiteral("The document \u201Cnotes.txt\u201D could not be opened."));
    EXPECT_EQ(fakePanels.alerts[0].message,
              QStringLiteral("This is not a DiGiCo console log: each line of one begins with a date, a time and the "
                             "engine's running count."));
}

TEST_F(DocumentControllerTest, NothingOpenedAtStartShowsTheWelcomeWindowUnderTheFailures) {
    auto& shell = make();
    // The file is never created, so the only operand fails and no window is left to show but the
    // welcome window.
    shell.openAtStart({(dir.path() + QStringLiteral("/missing.xml")).toStdString()});
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(shell.documentWindows().empty());
    ASSERT_NE(shell.welcomeWindow(), nullptr);
    EXPECT_TRUE(shell.welcomeWindow()->isVisible());
    EXPECT_EQ(shell.welcomeWindow()->windowTitle(), QStringLiteral("Welcome to Rigmere"));
    ASSERT_EQ(fakePanels.alerts.size(), 1u);
    // The title names the file; the text gives only the reason.
    EXPECT_TRUE(fakePanels.alerts[0].title.contains(QStringLiteral("missing.xml")));
    EXPECT_FALSE(fakePanels.alerts[0].message.contains(QStringLiteral("missing.xml")));
}

TEST_F(DocumentControllerTest, AFileOpensOnceAndIsNotedInTheRecentDocuments) {
    auto& shell = make();
    const std::string preset = example("festival-stage.xml");
    shell.openDocument(preset);
    shell.openDocument(std::string(RIGMERE_EXAMPLES) + "/../examples/festival-stage.xml");
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 1u) << "the same file by another path";
    shell.openDocument(preset);
    // Looked at straight after the call, with no finishReads() between: a read that had been
    // queued and finished would count zero too.
    EXPECT_EQ(ReadQueue::pending(), 0) << "a file open in a window is not read again";
    shell.openDocument(example("Log.txt"));
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 2u);

    // Newest first: Log.txt was opened last and stands at 0. The preset was asked for three times
    // and still has one entry.
    const auto recent = shell.menuState(nullptr).recentFiles;
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(std::filesystem::path(recent[0]).filename().string(), "Log.txt");
    EXPECT_EQ(std::filesystem::path(recent[1]).filename().string(), "festival-stage.xml");
    // The list outlives the run: a new store on the same settings reads it.
    EXPECT_EQ(RecentDocumentsStore(dir.filePath(QStringLiteral("settings.ini"))).list(), recent);

    // Closing the window forgets it; opening again makes a new one.
    shell.documentWindows()[0]->close();
    // Closing leaves the window's deletion posted, and no event loop runs here to carry it out.
    // Sending those events by hand brings the count from two to one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell.documentWindows().size(), 1u);
}

TEST_F(DocumentControllerTest, PlaceholderWindowPicture) {
    auto& shell = make();
    // The same file is opened once in each appearance. The first window must be closed and deleted
    // before the second pass, or the file would count as already open and its old window would be
    // used again.
    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        shell.openDocument(example("riverside-arena_2024-05-01_14-30.cca"));
        ASSERT_TRUE(test::finishReads());
        ASSERT_EQ(shell.documentWindows().size(), 1u);
        DocumentWindow* window = shell.documentWindows()[0];
        window->resize(760, 480);
        const QImage shot = window->grab().toImage();
        QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS));
        shot.save(QStringLiteral(RIGMERE_UI_SHOTS "/placeholder-window-%1.png").arg(QString::fromUtf8(dark ? "dark" : "light")));
        // A point 12 pixels inside the page's top left corner, in the window's coordinates as the
        // picture is. It lies in the margin, so it shows the ground colour of the current
        // appearance and no text.
        const QPoint corner = window->centralWidget()->geometry().topLeft() + QPoint(12, 12);
        EXPECT_EQ(shot.pixelColor(corner).rgb(), Tone::ground().rgb());
        EXPECT_EQ(placeholderText(window),
                  QStringLiteral("Rigmere read this file as an intercom file; this build has no window to show it in yet."));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The appearance is shared by the whole process, so later tests would otherwise start dark.
    Appearance::setDark(false);
}

TEST_F(DocumentControllerTest, TitlesAndPagesShowFileNamesAsTheyStand) {
    auto& shell = make();
    const std::string path = scratch("Stage [*] <b>A<b> & B.xml", "");
    std::filesystem::copy_file(example("festival-stage.xml"), path,
                               std::filesystem::copy_options::overwrite_existing);
    shell.openDocument(path);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell.documentWindows().size(), 1u);
    DocumentWindow* window = shell.documentWindows()[0];
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("Stage [*] <b>A<b> & B.xml"));
    EXPECT_EQ(placeholderTitle(window), QStringLiteral("Stage [*] <b>A<b> & B.xml"));
}

TEST_F(DocumentControllerTest, FolderWindowShowsWhyAFolderCannotBeRead) {
    auto& shell = make();
    std::filesystem::create_directories(dir.filePath(QStringLiteral("empty rig")).toStdString());
    // One reply for each time the chooser is shown: first the folder, then a cancel.
    folderReplies = {dir.filePath(QStringLiteral("empty rig")), std::nullopt};
    shell.chooseSwitchFolder(nullptr);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell.folderWindows().size(), 1u);
    EXPECT_EQ(placeholderTitle(shell.folderWindows()[0]), QStringLiteral("empty rig"));
    EXPECT_TRUE(placeholderText(shell.folderWindows()[0]).startsWith(QStringLiteral("This folder holds no NETGEAR switch")));

    // The same folder again brings its window forward; a cancel opens nothing.
    shell.openFolder(dir.filePath(QStringLiteral("empty rig/")).toStdString());
    shell.chooseSwitchFolder(nullptr);
    EXPECT_EQ(ReadQueue::pending(), 0) << "a folder shown in a window is not read again";
    EXPECT_EQ(shell.folderWindows().size(), 1u);
    // The chooser was shown for both chooseSwitchFolder() calls; openFolder() was given its path,
    // here with a trailing slash, and asked nothing.
    EXPECT_EQ(foldersAsked, 2);
}

TEST_F(DocumentControllerTest, OpenCommandOpensTheChosenFileAndAlertsWhenItCannot) {
    auto& shell = make();
    // Used in order, one for each chooseDocument(): a file that opens, an empty file that its
    // reader refuses, and a cancel, after which both counts must stay at one.
    fakePanels.pathReplies = {QString::fromStdString(example("tour-show.ses")),
                              QString::fromStdString(scratch("empty.xml", "")), std::nullopt};
    shell.chooseDocument(nullptr);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(fakePanels.opens.size(), 1u);
    EXPECT_EQ(fakePanels.opens[0].prompt, QStringLiteral("Open"));
    EXPECT_EQ(shell.documentWindows().size(), 1u);
    shell.chooseDocument(nullptr);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(fakePanels.alerts.size(), 1u);
    EXPECT_TRUE(fakePanels.alerts[0].message.startsWith(QStringLiteral("This file is not readable XML.")));
    shell.chooseDocument(nullptr);
    EXPECT_EQ(shell.documentWindows().size(), 1u);
    EXPECT_EQ(fakePanels.alerts.size(), 1u);
}

// The file system's name as every label shows a file's text: a control
// character never breaks or boxes the sentence, an override never reverses
// it, a right-to-left name is isolated, a very long one is cut in its
// middle, so its ending still tells its kind.
TEST(DocumentController, TheFailureTitleShowsTheNameAsLabelsDo) {
    // The override is dropped, while each of the four control characters becomes U+FFFD. The
    // literal is split after \x1b because the c would be read as another hex digit. The Hebrew
    // name is wrapped in isolating marks. The long name has 296 + 4 = 300 characters and is cut to
    // 200: the first 100, an ellipsis and the last 99, of which 95 are letters and 4 the ending.
    const std::pair<std::string, QString> cases[] = {
        {"bad-\u202Edenepo.xml", QStringLiteral("bad-denepo.xml")},
        {"a\ab\x1b" "c\nd\x7f.xml", QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFD.xml")},
        {"\u05E9\u05DC\u05D5\u05DD.xml", QStringLiteral("\u2068\u05E9\u05DC\u05D5\u05DD.xml\u2069")},
        {std::string(296, 'n') + ".xml", QString(100, QLatin1Char('n')) + QChar(0x2026) + QString(95, QLatin1Char('n')) +
                                              QStringLiteral(".xml")},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(QString::fromStdString(DocumentController::openFailureTitle(name).text()),
                  QStringLiteral("The document \u201C") + shown + QStringLiteral("\u201D could not be opened."));
}

// A file the system cannot read: the title names the document, the text
// gives the system's reason once, as a sentence of its own.
TEST_F(DocumentControllerTest, AnUnreadableFileIsExplainedOnce) {
    auto& shell = make();
    shell.openDocument(dir.filePath(QStringLiteral("gone.xml")).toStdString(), nullptr);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(fakePanels.alerts.size(), 1u);
    EXPECT_EQ(fakePanels.alerts[0].title, QStringLiteral("The document \u201Cgone.xml\u201D could not be opened."));
    // Taken from the system rather than written out, since its wording depends on the platform and
    // locale. The message is that reason with a capital first letter and a full stop.
    QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    reason[0] = reason[0].toUpper();
    EXPECT_EQ(fakePanels.alerts[0].message, reason + QLatin1Char('.'));
    // The title already says that the file could not be opened, so the text must not say it again.
    EXPECT_FALSE(fakePanels.alerts[0].message.contains(QStringLiteral("opened")));
}

TEST(DocumentController, TheFailureDetailIsTheReasonAsASentence) {
    const std::tuple<FileError, std::string> cases[] = {
        {FileError("The file \u201C/x/p\u201D couldn\u2019t be opened: it is a pipe, not a regular file.",
                   "it is a pipe, not a regular file"),
         "It is a pipe, not a regular file."},
        {FileError("The file \u201C/x/a\u201D couldn\u2019t be opened: Permission denied.", "Permission denied"),
         "Permission denied."},
        {FileError("A sentence with no reason of its own."), "A sentence with no reason of its own."},
    };
    for (const auto& [error, detail] : cases) EXPECT_EQ(DocumentController::openFailureDetail(error), detail);
}
