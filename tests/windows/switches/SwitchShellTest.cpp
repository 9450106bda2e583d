/*
 * Drives the shell's controller from outside, opening paths and then looking at which windows and
 * pages came of them. An opened path is read in the background, so each test lets the reads finish
 * before it counts windows or casts their pages. Folders and documents are kept in separate lists,
 * and the page's type tells whether the path gave a switch window or a notice.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../shell/ShellTestSupport.h"
#include "windows/common/EmptyState.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The shell with this build's own window kinds plugged in.
class SwitchShellTest : public ShellFixture {
protected:
    // Fills the fixture's parts before calling make(), so call this at the start of a test, ahead
    // of anything that needs the controller.
    shell::DocumentController& makeBuiltIn() {
        parts = shell::builtInParts(CLI::windowDispatch());
        return make();
    }
};

}  // namespace

TEST_F(SwitchShellTest, FoldersBackupsAndDrawingsOpenTheSwitchWindow) {
    auto& shell = makeBuiltIn();
    const std::string folder = example("riverside-switches");
    shell.openFolder(folder);
    // The same folder by another spelling of its path is the same window.
    shell.openFolder(folder + "/../riverside-switches/");
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell.folderWindows().size(), 1u);
    auto* window = dynamic_cast<SwitchWindow*>(shell.folderWindows()[0]->page());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->selection(), SwitchItem::of(SwitchItem::Case::overview));

    shell.openDocument(example("riverside-arena-engage-backup.zip"), nullptr);
    shell.openDocument(example("riverside-arena-techsupport.zip"), nullptr);
    shell.openDocument(example("switch-foh-avui.cfg"), nullptr);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell.documentWindows().size(), 3u);
    std::vector<SwitchItem::Case> opened;
    for (auto* document : shell.documentWindows()) {
        auto* page = dynamic_cast<SwitchWindow*>(document->page());
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->selection());
        opened.push_back(page->selection()->which);
        // The menus see the switch window's exporter.
        EXPECT_TRUE(std::holds_alternative<shell::SwitchExportState>(page->menuState().exporter));
    }
    // The windows' order is not part of the test, so the pages are sorted by enum value and
    // compared with a list in that same order: overview, topology, device.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<SwitchItem::Case>{SwitchItem::Case::overview, SwitchItem::Case::topology,
                                                     SwitchItem::Case::device}));
}

TEST_F(SwitchShellTest, AFolderWithoutConfigurationsSaysWhy) {
    auto& shell = makeBuiltIn();
    // The folder exists but holds nothing, so the notice is about its content and not about a bad
    // path. Its name, space included, must come back as the title.
    std::filesystem::create_directories(dir.filePath(QStringLiteral("empty rig")).toStdString());
    shell.openFolder(dir.filePath(QStringLiteral("empty rig")).toStdString());
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell.folderWindows().size(), 1u);
    auto* notice = dynamic_cast<SwitchFolderNotice*>(shell.folderWindows()[0]->page());
    ASSERT_TRUE(notice);
    auto* empty = notice->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("empty rig"));
    EXPECT_TRUE(empty->description().startsWith(QStringLiteral("This folder holds no NETGEAR switch")));
}
