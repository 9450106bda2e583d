#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>

#include "FakePanels.h"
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
