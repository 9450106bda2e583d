#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "intercom/NotesStore.h"
#include "windows/common/ExportJob.h"
#include "windows/common/Exports.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/model/ReadFiles.h"

using namespace rigmere;

namespace {

// Builds the two layers an export asks for: the outer function hands over a maker, and the maker
// yields the bytes. The flag is set only in the inner one, so it tells that the bytes were really
// made and not merely that a maker was fetched. The text is copied into both because they run
// after the caller's argument is gone. The flag is a bare pointer, so it has to outlive the
// export; the tests wait for the end before it leaves scope.
std::function<ExportMaker()> bytes(std::string text, bool* made = nullptr) {
    return [text, made]() -> ExportMaker {
        return [text, made] {
            if (made) *made = true;
            return text;
        };
    };
}

// A file that cannot be opened reads as an empty string, just as an empty file does. Where the
// difference matters, the tests look at the folder or at the file's existence instead.
QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(Exports, ConfirmedPanelWritesAndAFailureBecomesTheAlert) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const QString target = dir.filePath(QStringLiteral("Show - Patch Report.pdf"));
    // Creates an empty file, closed again at the end of the statement, so that the first export
    // meets a name already taken.
    QFile(target).open(QIODevice::WriteOnly);

    QString failure;
    // Shows the alert and keeps its text too, so the text can be compared with what the alert
    // received.
    const auto failed = [&](const Sentence& message) { showExportFailure(&window, message); failure = shownText(message); };
    // One answer for each export below: the first is given the target, the second is cancelled.
    fake.pathReplies = {target, std::nullopt};
    saveExport(&window, {QStringLiteral("Show - Patch Report.pdf"), FileType::pdf(), {}}, bytes(std::string()),
               ExportWrite::EmptyResult::failure, failed);
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(failure, QStringLiteral("Could not write Show - Patch Report.pdf: the export came out empty, so nothing was written."));
    // The question about replacing comes first and the failure second. No button reply was queued,
    // and the export still got as far as finding its result empty, so the question counted as
    // confirmed.
    ASSERT_EQ(fake.alerts.size(), 2u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("\u201CShow - Patch Report.pdf\u201D already exists. Do you want to replace it?"));
    EXPECT_EQ(fake.alerts[1].title, QStringLiteral("Export failed"));
    EXPECT_EQ(fake.alerts[1].message, failure);

    failure.clear();
    bool made = false;
    saveExport(&window, {QStringLiteral("x.pdf"), FileType::pdf(), {}}, bytes("x", &made),
               ExportWrite::EmptyResult::failure, failed);
    ASSERT_TRUE(test::finishExports());
    EXPECT_FALSE(made);  // cancelled: nothing is made or written
    EXPECT_TRUE(failure.isEmpty());
    // The one file is the target created at the start; the cancelled export added none.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(Exports, NothingHappensWhenTheWindowHasGoneBeforeThePanelCloses) {
    // A panel that answers only after its window was closed and deleted.
    class LatePanel final : public Panels {
    public:
        // Owned by the panel once saving begins: save() deletes it, so it must come from new and
        // must not be deleted again by the test.
        QWidget* window = nullptr;
        QString path;
        void save(QWidget*, SavePanelRequest, PathChosen done) override {
            // The order is the point of the test: the answer arrives when the window pointer the
            // export was given no longer leads to a living widget.
            delete window;
            done(path);
        }
        void open(QWidget*, OpenPanelRequest, PathChosen) override {}
        void alert(QWidget*, AlertRequest, ButtonChosen) override {}
    } late;
    test::PanelsScope scope(late);
    QTemporaryDir dir;
    late.window = new QWidget;
    late.path = dir.filePath(QStringLiteral("late.csv"));
    // Becomes null when the window is deleted. Without this check the test would also pass if the
    // panel had never been asked.
    QPointer<QWidget> guard(late.window);
    bool made = false, failed = false;
    saveExport(late.window, {QStringLiteral("late.csv"), FileType::csv(), {}}, bytes("a\n", &made),
               ExportWrite::EmptyResult::allowed, [&](const Sentence&) { failed = true; });
    ASSERT_TRUE(test::finishExports());
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(made);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(QFile::exists(late.path));
}

TEST(Exports, ARefusedPlaceIsRefusedBeforeAnyQuestionAndAReplaceIsAsked) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const QString shown = dir.filePath(QStringLiteral("show.xml"));
    const QString other = dir.filePath(QStringLiteral("list.csv"));
    for (const QString& path : {shown, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("before");
    }
    const ReadFiles::Claim read = ReadFiles::claim("the document", shown.toStdString());
    std::vector<QString> failures;
    const auto failed = [&](const Sentence& message) { failures.push_back(shownText(message)); };
    // Queues one panel answer, runs one export to its end and tells whether it finished. Alerts
    // and failures add up over the calls, so the counts below are totals.
    const auto save = [&](const QString& path, const std::string& text, bool* made = nullptr) {
        fake.pathReplies.push_back(path);
        saveExport(&window, {QStringLiteral("x.csv"), FileType::csv(), {}}, bytes(text, made),
                   ExportWrite::EmptyResult::allowed, failed);
        return test::finishExports();
    };

    // A file read: refused, and nothing asked first.
    bool made = false;
    ASSERT_TRUE(save(shown, "a,b\r\n", &made));
    // The alert's title is read only when the check fails, so indexing the list is no trouble
    // while it is empty.
    EXPECT_TRUE(fake.alerts.empty()) << fake.alerts[0].title.toStdString();
    ASSERT_EQ(failures.size(), 1u);
    // The words "the document" are the ones given with the claim above.
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Could not write show.xml: it is the document ")));
    EXPECT_FALSE(made);

    // Another file is asked about; "Cancel" keeps it, "Replace" replaces it.
    fake.buttonReplies = {1};
    ASSERT_TRUE(save(other, "a,b\r\n", &made));
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("\u201Clist.csv\u201D already exists. Do you want to replace it?"));
    // A button reply is an index into this list: 1 is "Cancel", 0 is "Replace".
    EXPECT_EQ(fake.alerts[0].buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(made);
    EXPECT_EQ(contents(other), QStringLiteral("before"));
    fake.buttonReplies = {0};
    ASSERT_TRUE(save(other, "a,b\r\n"));
    // Two questions in all, one cancelled and one confirmed. The new name below must leave the
    // count at two.
    EXPECT_EQ(fake.alerts.size(), 2u);
    EXPECT_EQ(contents(other), QStringLiteral("a,b\r\n"));

    // A new name: no question.
    ASSERT_TRUE(save(dir.filePath(QStringLiteral("new.csv")), "c\r\n"));
    EXPECT_EQ(fake.alerts.size(), 2u);
    EXPECT_EQ(contents(shown), QStringLiteral("before"));
    EXPECT_EQ(failures.size(), 1u);
}

TEST(Exports, NothingIsWrittenIntoTheNotesFolder) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir data;
    // Has to be set before the notes folder is asked for, so that the folder lies in the temporary
    // directory and not among the user's real notes. It stays set until the export has finished,
    // because the refusal depends on the same folder.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const std::filesystem::path notes(NotesStore::folder());
    std::filesystem::create_directories(notes);
    // The target exists already, so a question about replacing it would appear if the refusal did
    // not come first.
    const QString kept = QString::fromStdString((notes / "intercom-sys-4f2a.json").string());
    {
        // The block closes the file, and so writes it out, before the export looks at it.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    QWidget window;
    std::vector<QString> failures;
    fake.pathReplies.push_back(kept);
    saveExport(&window, {QStringLiteral("x.csv"), FileType::csv(), {}}, bytes("a,b\r\n"),
               ExportWrite::EmptyResult::allowed, [&](const Sentence& message) { failures.push_back(shownText(message)); });
    ASSERT_TRUE(test::finishExports());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fake.alerts.empty()) << "no question before the refusal";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Could not write intercom-sys-4f2a.json: it is inside Rigmere\u2019s notes folder")))
        << failures[0].toStdString();
    EXPECT_EQ(contents(kept), QStringLiteral("{}"));
}

// The document moved onto the target while its report is made: the export
// fails with the refusal the panel's answer would have given, naming the
// document where it is now, and the document is as it was.
TEST(Exports, AReadFileMovedOntoTheTargetMeanwhileFailsTheExport) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const std::string doc = dir.filePath(QStringLiteral("doc.xml")).toStdString();
    const std::string target = dir.filePath(QStringLiteral("target.pdf")).toStdString();
    // A copy, because the test moves the document away and the example itself has to stay in
    // place.
    std::filesystem::copy_file(RIGMERE_EXAMPLES "/festival-stage.xml", doc);
    const ReadFiles::Claim read = ReadFiles::claim("the document", doc);
    std::vector<QString> failures;
    fake.pathReplies.push_back(QString::fromStdString(target));
    const auto moveMeanwhile = [doc, target]() -> ExportMaker {
        return [doc, target]() -> ExportWrite::Bytes {
            // Runs when the panel has answered and the target was still free. A check made only at
            // the panel's answer would let the report overwrite the document.
            std::filesystem::rename(doc, target);
            return std::string("%PDF-1.4 report");
        };
    };
    saveExport(&window, {QStringLiteral("target.pdf"), FileType::pdf(), {}}, moveMeanwhile,
               ExportWrite::EmptyResult::failure, [&](const Sentence& message) { failures.push_back(shownText(message)); });
    ASSERT_TRUE(test::finishExports());
    EXPECT_TRUE(fake.alerts.empty()) << "nothing was there to ask about";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], QString::fromStdString("Could not write target.pdf: it is the document \u201C" + target +
                                                  "\u201D, and Rigmere never writes over a file it reads."));
    EXPECT_TRUE(contents(QString::fromStdString(target)).startsWith(QStringLiteral("<?xml")));
    // Hidden entries are listed as well, so a temporary file left over by the failed write would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("target.pdf")});
}

// A step the system holds up (a write to a network folder that stopped
// answering; here a maker that heeds no cancel) cannot hold quitting up:
// quitting waits its while, then leaves the job behind, and the job, once
// it does go on, finds itself cancelled and writes nothing.
TEST(Exports, QuittingWaitsOnlyAWhileForAJobThatCannotStop) {
    QTemporaryDir dir;
    const std::string target = dir.filePath(QStringLiteral("stuck.csv")).toStdString();
    // Shared with the maker and not borrowed from the stack, because the maker can still be
    // running after the test has given up on it.
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto released = std::make_shared<std::atomic<bool>>(false);
    auto token = std::make_shared<int>(0);  // lives as long as the job's maker
    const std::weak_ptr<int> makerAlive = token;
    bool told = false;
    new ExportJob(
        target,
        [started, released, token = std::move(token)]() -> ExportWrite::Bytes {
            *started = true;
            while (!*released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::string("a,b\r\n");
        },
        ExportWrite::EmptyResult::allowed, {}, [&](const ExportJob::Outcome&) { told = true; });
    // Makes sure the maker is already in its loop. A job stopped before that could end at once and
    // would not show the wait running out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started->load(); }, 30000));

    ExportJob::stopAll(std::chrono::milliseconds(50));
    EXPECT_EQ(ExportJob::running(), 0) << "quitting left the job behind";
    // The maker still exists, so stopAll() returned because its 50 milliseconds were over and not
    // because the job had ended.
    EXPECT_FALSE(makerAlive.expired()) << "the job was waited for";

    *released = true;
    // The maker goes once the write step is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerAlive.expired(); }, 30000));
    // Delivers a call that may be queued for this thread. Without it, the flag could be false
    // merely because the message had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(told) << "a job left behind at quitting tells no one";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Another program makes the new name a link to a file elsewhere while the
// export runs: nothing stood there when the user chose it, so the export
// fails with a sentence, and the file the link leads to is as it was.
TEST(Exports, ALinkMadeAtTheTargetMeanwhileIsNeverFollowed) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const std::string victim = dir.filePath(QStringLiteral("victim.txt")).toStdString();
    const std::string target = dir.filePath(QStringLiteral("sym.csv")).toStdString();
    std::ofstream(victim) << "keep me";
    std::vector<QString> failures;
    fake.pathReplies.push_back(QString::fromStdString(target));
    saveExport(&window, {QStringLiteral("sym.csv"), FileType::csv(), {}},
               [=]() -> ExportMaker {
                   return [=]() -> ExportWrite::Bytes {
                       // Made after the panel's answer, when the name was still free, so no
                       // question about replacing it covers the link.
                       std::filesystem::create_symlink(victim, target);
                       return std::string("a,b\r\n");
                   };
               },
               ExportWrite::EmptyResult::allowed, [&](const Sentence& message) { failures.push_back(shownText(message)); });
    ASSERT_TRUE(test::finishExports());
    EXPECT_TRUE(fake.alerts.empty()) << "nothing was there to ask about";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], QStringLiteral("Could not write sym.csv: something else took its place while the export "
                                          "was being made, so nothing was written."));
    EXPECT_EQ(contents(QString::fromStdString(victim)), QStringLiteral("keep me"));
    // The link is still a link: the export neither wrote through it nor put a file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(target));
}

// A link that leads nowhere yet is still something at the name: the user is
// asked before the export replaces it, and, confirmed, the new file goes
// where the link leads, as for any link the user agreed to replace.
TEST(Exports, ALinkThatLeadsNowhereIsAskedAboutFirst) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const std::string leadsTo = dir.filePath(QStringLiteral("later.csv")).toStdString();
    const std::string link = dir.filePath(QStringLiteral("list.csv")).toStdString();
    // The file at the far end does not exist, so an ordinary existence check, which follows links,
    // would call the name free.
    std::filesystem::create_symlink(leadsTo, link);
    // Cancels first, then replaces. Each round has to ask, which gives the two alerts counted
    // below.
    for (const int button : {1, 0}) {
        fake.pathReplies.push_back(QString::fromStdString(link));
        fake.buttonReplies = {button};
        saveExport(&window, {QStringLiteral("list.csv"), FileType::csv(), {}}, bytes("a,b\r\n"),
                   ExportWrite::EmptyResult::allowed, {});
        ASSERT_TRUE(test::finishExports());
    }
    ASSERT_EQ(fake.alerts.size(), 2u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("\u201Clist.csv\u201D already exists. Do you want to replace it?"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The new file stands at the far end, and the link checked above still leads to it.
    EXPECT_EQ(contents(QString::fromStdString(leadsTo)), QStringLiteral("a,b\r\n"));
}
