#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>
#include <filesystem>

#include "FakePanels.h"
#include "intercom/NotesStore.h"
#include "windows/common/Exports.h"

using namespace rigmere;

TEST(Exports, ConfirmedPanelWritesAndAFailureBecomesTheAlert) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    QWidget window;
    const QString target = dir.filePath(QStringLiteral("Show - Patch Report.pdf"));
    QFile(target).open(QIODevice::WriteOnly);

    QString failure;
    const auto failed = [&](const QString& message) { showExportFailure(&window, message); failure = message; };
    fake.pathReplies = {target, std::nullopt};
    saveExport(&window, {QStringLiteral("Show - Patch Report.pdf"), FileType::pdf(), QString()}, [] { return std::string(); },
               ExportWrite::EmptyResult::failure, failed);
    EXPECT_EQ(failure, QStringLiteral("Could not write Show - Patch Report.pdf: the export came out empty, so nothing was written."));
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Export failed"));
    EXPECT_EQ(fake.alerts[0].message, failure);

    failure.clear();
    bool made = false;
    saveExport(&window, {QStringLiteral("x.pdf"), FileType::pdf(), QString()}, [&] { made = true; return std::string("x"); },
               ExportWrite::EmptyResult::failure, failed);
    EXPECT_FALSE(made);  // cancelled: nothing is made or written
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(Exports, NothingHappensWhenTheWindowHasGoneBeforeThePanelCloses) {
    // A panel that answers only after its window was closed and deleted.
    class LatePanel final : public Panels {
    public:
        QWidget* window = nullptr;
        QString path;
        void save(QWidget*, SavePanelRequest, PathChosen done) override {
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
    QPointer<QWidget> guard(late.window);
    bool made = false, failed = false;
    saveExport(late.window, {QStringLiteral("late.csv"), FileType::csv(), QString()}, [&] { made = true; return std::string("a\n"); },
               ExportWrite::EmptyResult::allowed, [&](const QString&) { failed = true; });
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(made);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(QFile::exists(late.path));
}

namespace {

QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(Exports, NothingIsWrittenIntoTheNotesFolder) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const std::filesystem::path notes(NotesStore::folder());
    std::filesystem::create_directories(notes);
    const QString kept = QString::fromStdString((notes / "intercom-sys-4f2a.json").string());
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    QWidget window;
    std::vector<QString> failures;
    fake.pathReplies.push_back(kept);
    saveExport(&window, {QStringLiteral("x.csv"), FileType::csv(), QString()}, [] { return std::string("a,b\r\n"); },
               ExportWrite::EmptyResult::allowed, [&](const QString& message) { failures.push_back(message); });
    qunsetenv("XDG_DATA_HOME");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Could not write intercom-sys-4f2a.json: it is inside Rigmere\u2019s notes folder")))
        << failures[0].toStdString();
    EXPECT_EQ(contents(kept), QStringLiteral("{}"));
}
