#pragma once
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "ReadWaits.h"
#include "app/WindowDispatch.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentPage.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/shell/FolderPanel.h"
#include "windows/shell/RecentDocumentsStore.h"

// Failures print texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace rigmere::shelltest {

inline std::string example(const char* name) { return (std::filesystem::path(RIGMERE_EXAMPLES) / name).string(); }

// The application's event loop run until it ends, as the program runs it;
// one that has not ended within `limit` ends with 1.
inline int runApplication(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(limit);
    return QApplication::exec();
}

// A window kind's page that tells the menus a scripted state and records
// what they send it.
class FakePage : public shell::DocumentPage {
public:
    explicit FakePage(shell::PageMenuState state = {}) : state(state) {}
    shell::PageMenuState state;
    std::vector<shell::Command> performed;

    shell::PageMenuState menuState() const override { return state; }
    void perform(const shell::Command& command) override { performed.push_back(command); }
    void change(shell::PageMenuState next) {
        state = next;
        Q_EMIT menuStateChanged();
    }
};

// A controller over the real dispatch, with its recent documents in a
// settings file of its own, panels answered by the test, and every window
// closed and gone at the end.
class ShellFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::FakePanels fakePanels;
    std::unique_ptr<test::PanelsScope> panelsScope;
    std::unique_ptr<shell::RecentDocumentsStore> recents;
    shell::ShellParts parts;
    std::unique_ptr<shell::DocumentController> controller;
    std::vector<std::optional<QString>> folderReplies;
    int foldersAsked = 0;

    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        panelsScope = std::make_unique<test::PanelsScope>(fakePanels);
        shell::setFolderPanel([this](QWidget*, const Sentence&, const Sentence&, shell::FolderChosen done) {
            ++foldersAsked;
            std::optional<QString> reply;
            if (!folderReplies.empty()) {
                reply = folderReplies.front();
                folderReplies.erase(folderReplies.begin());
            }
            done(reply);
        });
        recents = std::make_unique<shell::RecentDocumentsStore>(dir.filePath(QStringLiteral("settings.ini")));
    }

    shell::DocumentController& make() {
        controller = std::make_unique<shell::DocumentController>(CLI::windowDispatch(), parts, *recents);
        return *controller;
    }

    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
        shell::setFolderPanel({});
        panelsScope.reset();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // The shipped preset under a name that is not UTF-8 ("festival \xFFstage.xml"),
    // opened through `opener` and closed again, so that only the recent
    // documents still hold it.
    std::string openedAndClosedUnderANameNotUtf8(shell::DocumentController& opener) {
        const std::string path = dir.path().toStdString() + "/festival \xFF"
                                                              "stage.xml";
        std::filesystem::copy_file(example("festival-stage.xml"), path);
        opener.openDocument(path);
        EXPECT_TRUE(test::finishReads());
        EXPECT_EQ(opener.documentWindows().size(), 1u) << "the file does not open";
        for (shell::DocumentWindow* window : opener.documentWindows()) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return path;
    }

    std::string scratch(const char* name, const std::string& bytes) {
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

}  // namespace rigmere::shelltest
