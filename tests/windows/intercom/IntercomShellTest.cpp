/*
 * These tests open three example files through the application shell and check the view each one
 * starts on. The shell gives each file a document window, whose page must be an intercom window.
 * The same page is then handed back to the shell to check the menu state it reports.
 */
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shelltest;
using Case = IntercomItem::Case;

using IntercomShellTest = ShellFixture;

TEST_F(IntercomShellTest, ShippedSaveAndSnapshotOpenInTheIntercomWindow) {
    // The parts must be in place before make() builds the shell from the fixture.
    parts = shell::builtInParts(CLI::windowDispatch());
    auto& shell = make();
    const struct {
        const char* name;
        std::optional<IntercomItem> first;
    } files[] = {{"riverside-arena_2024-05-01_14-30.cca", IntercomItem::of(Case::overview)},
                 {"riverside-arena-support.zip", IntercomItem::of(Case::overview)},
                 {"riverside-arena-events.csv", IntercomItem::of(Case::eventLog)}};
    for (const auto& file : files) {
        shell.openDocument(example(file.name));
        ASSERT_TRUE(test::finishReads());
        shell::DocumentWindow* window = nullptr;
        // Windows from earlier rounds stay in the list, so the file's window is picked by its
        // title.
        for (auto* w : shell.documentWindows())
            if (w->windowTitle() == QString::fromUtf8(file.name)) window = w;
        ASSERT_TRUE(window) << file.name;
        auto* intercom = dynamic_cast<IntercomWindow*>(window->page());
        ASSERT_TRUE(intercom) << file.name;
        EXPECT_EQ(intercom->selection(), file.first) << file.name;
        // The window's exporter reaches the application's menus.
        const shell::MenuState menus = shell.menuState(intercom);
        const auto* state = std::get_if<shell::IntercomExportState>(&menus.page.exporter);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->hasConfiguration, intercom->file().index() != nullptr);
    }
}
