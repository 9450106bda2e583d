/*
 * Fills in a MenuState by hand and checks what menuBar and isEnabled make of it, with no window or
 * widget involved. The nested menus are flattened into lines of text, so one comparison covers
 * titles, shortcuts, order, nesting and the disabled mark together. Cases about exporting set only
 * the exporter and compare the slice of the File menu that depends on it; the others look at the
 * whole menus or ask about single commands. No state is shared between tests, so each can run
 * alone.
 */
#include "windows/shell/model/MenuCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "HostileFileNames.h"

using namespace rigmere::shell;

namespace {

// One line per item: its path in the menus, its shortcut and "off" when it
// is disabled; separators as "---".
void describe(const std::vector<MenuItem>& items, const std::string& prefix, std::vector<std::string>& lines) {
    for (const MenuItem& item : items) {
        // A separator has neither title nor state to report, so it is written and left before the
        // code that reads them. It still takes a line, which makes a missing or doubled separator
        // fail a comparison.
        if (item.kind == MenuItem::Kind::separator) {
            lines.push_back(prefix + "---");
            continue;
        }
        std::string line = prefix + item.title;
        // The first shortcut opens the bracket and later ones follow a space: Ctrl+= and Ctrl++ on
        // Zoom In give "Zoom In [Ctrl+= Ctrl++]".
        for (size_t i = 0; i < item.shortcuts.size(); ++i) line += (i ? " " : " [") + item.shortcuts[i];
        if (!item.shortcuts.empty()) line += "]";
        if (!item.enabled) line += " off";
        lines.push_back(line);
        // The submenu's own line is already written, so a parent comes just before its children.
        // The prefix grows by the bare title, without shortcut or "off", which gives "Export CSV /
        // Events… off" even under an enabled parent.
        if (item.kind == MenuItem::Kind::submenu) describe(item.items, prefix + item.title + " / ", lines);
    }
}

// The export group: the File menu's items between "Close" and "Quit".
std::vector<std::string> exportGroup(const MenuState& state) {
    // Held as a copy, because a reference from front() would not outlive a vector returned as a
    // temporary.
    const Menu file = menuBar(state).front();
    std::vector<std::string> lines;
    describe(file.items, "", lines);
    // The match is on the whole line, so a new title or shortcut for Close, or a disabled Close,
    // has to be followed here.
    auto close = std::find(lines.begin(), lines.end(), "Close [Ctrl+W]");
    EXPECT_NE(close, lines.end());
    // Close, its separator ... the separator before Quit, Quit.
    return std::vector<std::string>(close + 2, lines.end() - 2);
}

// Everything but the exporter keeps its default: no recent files, no zoom and no feedback.
MenuState withExporter(ExportState exporter) {
    MenuState state;
    state.page.exporter = exporter;
    return state;
}

}  // namespace

TEST(MenuCommands, ExportGroupFollowsTheWindowInFront) {
    struct Case {
        const char* name;
        ExportState exporter;
        std::vector<std::string> lines;
    };
    ConsoleExportState sessionOnly;
    // The numbers are positions in the CSV submenu of a console: 0 to 3 switch on Channels to EQ,
    // and the four after them, Cues to Session Loads, stay off.
    for (int kind : {0, 1, 2, 3}) sessionOnly.available[size_t(kind)] = true;  // channels, outputs, io, eq
    // In these cases "Export CSV" is off only when all its children are. For Dante, events follow
    // isSnapshot and both patch change exports follow hasComparison. Switches differ in that
    // entries can be left out: without configurations or changes only Topology is listed, while a
    // missing topology is listed as off.
    const Case cases[] = {
        {"no exporter: the Dante layout, all disabled",
         std::monostate{},
         {"Compare With… [Ctrl+Shift+K] off", "Import Portolan System… off", "---",
          "Export PDF Report… [Ctrl+Shift+E] off", "Export Patch Changes PDF… off", "Export CSV off",
          "Export CSV / Patch List… off", "Export CSV / Devices… off", "Export CSV / Channels… off",
          "Export CSV / Events… off", "Export CSV / Patch Changes… off"}},
        {"a saved preset: no events, no comparison",
         DanteExportState{},
         {"Compare With… [Ctrl+Shift+K]", "Import Portolan System…", "---", "Export PDF Report… [Ctrl+Shift+E]",
          "Export Patch Changes PDF… off", "Export CSV", "Export CSV / Patch List…", "Export CSV / Devices…",
          "Export CSV / Channels…", "Export CSV / Events… off", "Export CSV / Patch Changes… off"}},
        {"a snapshot compared with another save",
         DanteExportState{.hasComparison = true, .isSnapshot = true},
         {"Compare With… [Ctrl+Shift+K]", "Import Portolan System…", "---", "Export PDF Report… [Ctrl+Shift+E]",
          "Export Patch Changes PDF…", "Export CSV", "Export CSV / Patch List…", "Export CSV / Devices…",
          "Export CSV / Channels…", "Export CSV / Events…", "Export CSV / Patch Changes…"}},
        {"an intercom event log alone, notes kept",
         IntercomExportState{.hasConfiguration = false, .hasComparison = false, .keepsNotes = true},
         {"Compare With… [Ctrl+Shift+K] off", "---", "Export PDF Report… [Ctrl+Shift+E] off",
          "Export Changes PDF… off", "Export CSV off", "Export CSV / Roles… off", "Export CSV / Channels… off",
          "Export CSV / Hardware… off", "Export CSV / Role Settings… off", "Export CSV / Programs… off",
          "Export CSV / GPIO and Logic… off", "Export CSV / Changes… off", "---", "Export Notes…", "Import Notes…"}},
        {"an intercom save compared, notes not kept",
         IntercomExportState{.hasConfiguration = true, .hasComparison = true, .keepsNotes = false},
         {"Compare With… [Ctrl+Shift+K]", "---", "Export PDF Report… [Ctrl+Shift+E]", "Export Changes PDF…",
          "Export CSV", "Export CSV / Roles…", "Export CSV / Channels…", "Export CSV / Hardware…",
          "Export CSV / Role Settings…", "Export CSV / Programs…", "Export CSV / GPIO and Logic…",
          "Export CSV / Changes…", "---", "Export Notes… off", "Import Notes… off"}},
        {"a console session without cues or a log",
         sessionOnly,
         {"Export CSV", "Export CSV / Channels…", "Export CSV / Outputs…", "Export CSV / IO…", "Export CSV / EQ…",
          "Export CSV / Cues… off", "Export CSV / Macros… off", "Export CSV / Log… off",
          "Export CSV / Session Loads… off"}},
        {"switches from a tech-support file alone",
         SwitchExportState{.hasConfigurations = false, .hasChanges = false, .hasTopology = true},
         {"Compare With… [Ctrl+Shift+K]", "Export CSV", "Export CSV / Topology…"}},
        {"a switch folder compared, no drawing",
         SwitchExportState{.hasConfigurations = true, .hasChanges = true, .hasTopology = false},
         {"Compare With… [Ctrl+Shift+K]", "Export CSV", "Export CSV / Ports…", "Export CSV / VLANs…",
          "Export CSV / Checks…", "Export CSV / Settings…", "Export CSV / Changes…", "Export CSV / Topology… off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so an extra, missing or moved item fails too, and the loop
        // still goes on to the remaining cases.
        EXPECT_EQ(exportGroup(withExporter(c.exporter)), c.lines);
    }
}

TEST(MenuCommands, FileViewAndHelpMenusAroundTheExportGroup) {
    MenuState state;
    // Two files share the name stage.xml, so both titles carry their folder, while the third needs
    // none. Its ampersand stays single in the title, although Qt menus read one as a mnemonic
    // mark.
    state.recentFiles = {"/shows/a/stage.xml", "/shows/b/stage.xml", "/shows/b/Rack & Roll.cca"};
    state.feedback = true;
    const auto menus = menuBar(state);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].title, "File");
    EXPECT_EQ(menus[1].title, "View");
    EXPECT_EQ(menus[2].title, "Help");

    std::vector<std::string> file;
    describe(menus[0].items, "", file);
    // Eight lines reach exactly to Close: Open, Open Recent with its three files, the folder item,
    // a separator and Close. Another recent file above would push Close out.
    const std::vector<std::string> head(file.begin(), file.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"Open… [Ctrl+O]", "Open Recent",
                                              "Open Recent / stage.xml \u2014 /shows/a",
                                              "Open Recent / stage.xml \u2014 /shows/b",
                                              "Open Recent / Rack & Roll.cca",
                                              "Open Folder of Switch Configurations… [Ctrl+Shift+O]", "---",
                                              "Close [Ctrl+W]"}));
    EXPECT_EQ(file.back(), "Quit [Ctrl+Q]");

    // All five are off because page.zoom was left unset.
    std::vector<std::string> view;
    describe(menus[1].items, "", view);
    EXPECT_EQ(view, (std::vector<std::string>{"Zoom In [Ctrl+= Ctrl++] off", "Zoom Out [Ctrl+-] off",
                                              "Actual Size [Ctrl+0] off", "Zoom to Fit [Ctrl+9] off",
                                              "Zoom to Selection [Ctrl+6] off"}));
    std::vector<std::string> help;
    describe(menus[2].items, "", help);
    EXPECT_EQ(help, std::vector<std::string>{"Send Feedback…"});

    // The recent items name their place in the list.
    const MenuItem& recent = menus[0].items[1];
    EXPECT_EQ(recent.items[2].command, (Command{MenuCommand::openRecent, 2}));
}

// Open Recent names each file as every other place does; a name two files
// share is told apart by its folder, shown the same way.
TEST(MenuCommands, RecentItemsShowHostileNamesAsFileNames) {
    MenuState state;
    for (const auto& c : hostile::fileNames()) state.recentFiles.push_back("/shows/" + c.name);
    state.recentFiles.push_back("/a\tb\u202E/twice.xml");
    state.recentFiles.push_back("/shows/twice.xml");
    const MenuItem recent = menuBar(state).front().items[1];
    ASSERT_EQ(recent.items.size(), hostile::fileNames().size() + 2);
    // These names differ from one another, so no folder is added. The one of 231 characters is cut
    // to 80: 40 from its start, an ellipsis, and 39 from its end with the extension.
    for (size_t i = 0; i < hostile::fileNames().size(); ++i)
        EXPECT_EQ(recent.items[i].title, hostile::fileNames()[i].shown) << hostile::fileNames()[i].what;
    // Positions 5 and 6 come after the five hostile names, so a name added to that list moves
    // them. In the folder the tab becomes U+FFFD and the override is dropped.
    EXPECT_EQ(recent.items[5].title, "twice.xml \u2014 /a\uFFFDb");
    EXPECT_EQ(recent.items[6].title, "twice.xml \u2014 /shows");
}

TEST(MenuCommands, EmptyRecentListAndNoFeedbackForm) {
    MenuState state;
    // One flag enables the whole zoom group.
    state.page.zoom = true;
    const auto menus = menuBar(state);
    ASSERT_EQ(menus.size(), 2u) << "no Help menu without an item";
    EXPECT_EQ(menus[0].items[1].title, "Open Recent");
    EXPECT_FALSE(menus[0].items[1].enabled);
    EXPECT_TRUE(menus[0].items[1].items.empty());
    for (const MenuItem& zoom : menus[1].items) EXPECT_TRUE(zoom.enabled) << zoom.title;
}

TEST(MenuCommands, ChosenCommandsAreCheckedAgainstTheCurrentState) {
    const MenuState none;
    const MenuState dante = withExporter(DanteExportState{});
    const MenuState console = withExporter(ConsoleExportState{});
    const Command compare{MenuCommand::danteCompareWith};
    // The argument is the kind's number, not its place in the submenu, where Events stands at 3
    // counted from zero.
    const Command events{MenuCommand::danteExportCSV, 4};  // CSVKind::events

    // With no exporter the command is in the menus but disabled, and that alone is enough to
    // refuse it.
    EXPECT_FALSE(isEnabled(none, compare));
    EXPECT_TRUE(isEnabled(dante, compare));
    EXPECT_FALSE(isEnabled(dante, events));
    EXPECT_TRUE(isEnabled(withExporter(DanteExportState{.isSnapshot = true}), events));
    // A command another kind of window offers is not there at all.
    EXPECT_FALSE(isEnabled(console, compare));
    EXPECT_FALSE(isEnabled(dante, Command{MenuCommand::switchCompareWith}));
    EXPECT_FALSE(isEnabled(dante, Command{MenuCommand::zoomIn}));
    EXPECT_TRUE(isEnabled(none, Command{MenuCommand::openSwitchFolder}));
    // A recent entry beyond the list is gone.
    MenuState recent;
    recent.recentFiles = {"/a.xml"};
    EXPECT_TRUE(isEnabled(recent, Command{MenuCommand::openRecent, 0}));
    // The index counts from zero, so a list of one file accepts 0 and refuses 1.
    EXPECT_FALSE(isEnabled(recent, Command{MenuCommand::openRecent, 1}));
    EXPECT_FALSE(isEnabled(none, Command{MenuCommand::sendFeedback}));
}
