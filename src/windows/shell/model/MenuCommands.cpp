/*
 * Turns a MenuState into the whole menu bar as plain data, and answers whether a command is
 * enabled by searching that same data, so both follow one set of rules. menuBar builds the File
 * menu around the single export group that fits the exporter in front, then adds View and, if it
 * has an item, Help. Small helpers make the items, and a disabled submenu passes its state down
 * into them, which the later lookup relies on. Nothing is kept between calls: a build depends on
 * its argument alone.
 */
#include "windows/shell/model/MenuCommands.h"

#include <map>

#include "console/ConsoleCsv.h"
#include "intercom/IntercomCsv.h"
#include "preset/PresetCsv.h"
#include "switches/SwitchCsv.h"
#include "util/FileNameText.h"
#include "windows/shell/model/PathText.h"

namespace rigmere::shell {

namespace {

const std::string ellipsis = "\u2026";

MenuItem action(std::string title, Command command, bool enabled = true, std::vector<std::string> shortcuts = {}) {
    MenuItem item;
    item.title = std::move(title);
    item.command = command;
    item.enabled = enabled;
    item.shortcuts = std::move(shortcuts);
    return item;
}

MenuItem separator() {
    MenuItem item;
    item.kind = MenuItem::Kind::separator;
    return item;
}

MenuItem submenu(std::string title, bool enabled, std::vector<MenuItem> items) {
    MenuItem item;
    item.kind = MenuItem::Kind::submenu;
    item.title = std::move(title);
    item.enabled = enabled;
    // The parent's flag is folded into its items because find returns an inner item without
    // looking at the submenu that holds it. An item already disabled stays so under an enabled
    // parent. Only direct children are changed, so the items of a submenu nested in this one would
    // keep their own flags.
    for (MenuItem& inner : items) inner.enabled = inner.enabled && enabled;
    item.items = std::move(items);
    return item;
}

// The list's enumerator travels as the int argument, so one MenuCommand covers a family of lists.
// Command equality compares the argument too, so a lookup must name the same list to hit its item.
template <typename Kind>
Command withKind(MenuCommand id, Kind kind) {
    return {id, static_cast<int>(kind)};
}

// The Dante, intercom and switch groups share this key without a clash, because exportGroup puts
// just one group into the File menu.
const std::vector<std::string> compareShortcut{"Ctrl+Shift+K"};
const std::vector<std::string> pdfShortcut{"Ctrl+Shift+E"};

// Also the layout shown when no exporter is in front, all of it disabled.
std::vector<MenuItem> danteExports(const DanteExportState* dante) {
    // Null means that no exporter is in front. Both reads through the pointer stand behind this
    // flag, so the short circuit keeps them from touching null.
    const bool focused = dante != nullptr;
    const bool compared = focused && dante->hasComparison;
    const MenuCommand csv = MenuCommand::danteExportCSV;
    return {
        action("Compare With" + ellipsis, {MenuCommand::danteCompareWith}, focused, compareShortcut),
        action("Import Portolan System" + ellipsis, {MenuCommand::danteImportNetwork}, focused),
        separator(),
        action("Export PDF Report" + ellipsis, {MenuCommand::danteExportPDF}, focused, pdfShortcut),
        action("Export Patch Changes PDF" + ellipsis, {MenuCommand::danteExportChangesPDF}, compared),
        submenu("Export CSV", focused,
                {
                    action("Patch List" + ellipsis, withKind(csv, CSVKind::patch)),
                    action("Devices" + ellipsis, withKind(csv, CSVKind::devices)),
                    action("Channels" + ellipsis, withKind(csv, CSVKind::channels)),
                    action("Events" + ellipsis, withKind(csv, CSVKind::events), focused && dante->isSnapshot),
                    action("Patch Changes" + ellipsis, withKind(csv, CSVKind::compare), compared),
                }),
    };
}

std::vector<MenuItem> intercomExports(const IntercomExportState& intercom) {
    const bool configured = intercom.hasConfiguration;
    const MenuCommand csv = MenuCommand::intercomExportCSV;
    // Programs come before GPIO and Logic here, unlike the lists' own order.
    std::vector<MenuItem> lists;
    // These are made enabled and left to the submenu call below, which turns them all off when
    // there is no configuration.
    for (IntercomCSVKind kind : {IntercomCSVKind::roles, IntercomCSVKind::channels, IntercomCSVKind::hardware,
                                 IntercomCSVKind::settings, IntercomCSVKind::programs, IntercomCSVKind::logic})
        lists.push_back(action(std::string(title(kind)) + ellipsis, withKind(csv, kind)));
    lists.push_back(action("Changes" + ellipsis, {MenuCommand::intercomExportChangesCSV}, intercom.hasComparison));
    return {
        action("Compare With" + ellipsis, {MenuCommand::intercomCompareWith}, configured, compareShortcut),
        separator(),
        action("Export PDF Report" + ellipsis, {MenuCommand::intercomExportPDF}, configured, pdfShortcut),
        action("Export Changes PDF" + ellipsis, {MenuCommand::intercomExportChangesPDF}, intercom.hasComparison),
        submenu("Export CSV", configured, std::move(lists)),
        separator(),
        action("Export Notes" + ellipsis, {MenuCommand::intercomExportNotes}, intercom.keepsNotes),
        action("Import Notes" + ellipsis, {MenuCommand::intercomImportNotes}, intercom.keepsNotes),
    };
}

std::vector<MenuItem> consoleExports(const ConsoleExportState& console) {
    std::vector<MenuItem> lists;
    // The enumerator's value indexes the array of eight flags, so each kind in allCases must lie
    // between 0 and 7. The submenu stays enabled even when no list is available; its items are
    // then disabled one by one.
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases)
        lists.push_back(action(ConsoleCSVKinds::title(kind) + ellipsis, withKind(MenuCommand::consoleExportCSV, kind),
                               console.available[static_cast<size_t>(kind)]));
    return {submenu("Export CSV", true, std::move(lists))};
}

std::vector<MenuItem> switchExports(const SwitchExportState& switches) {
    std::vector<MenuItem> lists;
    // Without configurations these lists are left out, not disabled. Topology is added in both
    // cases, so the submenu is never empty.
    if (switches.hasConfigurations) {
        for (SwitchCSVKind kind : switchConfigurationLists)
            lists.push_back(
                action(std::string(title(kind)) + ellipsis, withKind(MenuCommand::switchExportCSV, kind)));
        lists.push_back(action("Changes" + ellipsis, {MenuCommand::switchExportChangesCSV}, switches.hasChanges));
    }
    lists.push_back(action("Topology" + ellipsis, {MenuCommand::switchExportTopologyCSV}, switches.hasTopology));
    return {
        action("Compare With" + ellipsis, {MenuCommand::switchCompareWith}, true, compareShortcut),
        submenu("Export CSV", true, std::move(lists)),
    };
}

std::vector<MenuItem> exportGroup(const ExportState& exporter) {
    if (auto* switches = std::get_if<SwitchExportState>(&exporter)) return switchExports(*switches);
    if (auto* console = std::get_if<ConsoleExportState>(&exporter)) return consoleExports(*console);
    if (auto* intercom = std::get_if<IntercomExportState>(&exporter)) return intercomExports(*intercom);
    // Reached for a Dante exporter and for monostate, where get_if gives null and the disabled
    // layout results. A further alternative of ExportState would also arrive here as null, so it
    // needs its own branch above.
    return danteExports(std::get_if<DanteExportState>(&exporter));
}

// File names alone, with the folder added where two recent files share a
// name; each shown as file names are, so no item runs off the screen.
std::vector<MenuItem> recentItems(const std::vector<std::string>& paths) {
    // Names are counted before any item is made, so the first of two namesakes gets its folder as
    // well as the second. For /a/x.xml and /b/x.xml the count of x.xml is 2, and the titles add /a
    // and /b. The raw name is counted, not its shown form.
    std::map<std::string, int> nameCounts;
    for (const std::string& path : paths) ++nameCounts[PathText::lastComponent(path)];
    std::vector<MenuItem> items;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string name = PathText::lastComponent(paths[i]);
        std::string title = text::shownFileName(name);
        if (nameCounts[name] > 1) title += " \u2014 " + text::shownFileName(PathText::folderOf(paths[i]));
        // The argument is the position in the list passed in, so it names the right file only
        // while that list keeps its order.
        items.push_back(action(std::move(title), {MenuCommand::openRecent, static_cast<int>(i)}));
    }
    return items;
}

Menu fileMenu(const MenuState& state) {
    Menu menu{"File", {}};
    auto& items = menu.items;
    items.push_back(action("Open" + ellipsis, {MenuCommand::open}, true, {"Ctrl+O"}));
    items.push_back(submenu("Open Recent", !state.recentFiles.empty(), recentItems(state.recentFiles)));
    items.push_back(action("Open Folder of Switch Configurations" + ellipsis, {MenuCommand::openSwitchFolder}, true,
                           {"Ctrl+Shift+O"}));
    items.push_back(separator());
    items.push_back(action("Close", {MenuCommand::close}, true, {"Ctrl+W"}));
    items.push_back(separator());
    // Each of the groups holds at least one item, so the separators before and after never meet.
    for (MenuItem& item : exportGroup(state.page.exporter)) items.push_back(std::move(item));
    items.push_back(separator());
    items.push_back(action("Quit", {MenuCommand::quit}, true, {"Ctrl+Q"}));
    return menu;
}

Menu viewMenu(const MenuState& state) {
    // One flag governs all the zoom items: without a zoomable sheet they stay listed but disabled.
    const bool zoom = state.page.zoom;
    return {"View",
            {
                // Ctrl++ takes the "+" typed with Shift on the "=" key and
                // the keypad's "+".
                action("Zoom In", {MenuCommand::zoomIn}, zoom, {"Ctrl+=", "Ctrl++"}),
                action("Zoom Out", {MenuCommand::zoomOut}, zoom, {"Ctrl+-"}),
                action("Actual Size", {MenuCommand::zoomActual}, zoom, {"Ctrl+0"}),
                action("Zoom to Fit", {MenuCommand::zoomToFit}, zoom, {"Ctrl+9"}),
                action("Zoom to Selection", {MenuCommand::zoomToSelection}, zoom, {"Ctrl+6"}),
            }};
}

Menu helpMenu(const MenuState& state) {
    Menu menu{"Help", {}};
    if (state.feedback) menu.items.push_back(action("Send Feedback" + ellipsis, {MenuCommand::sendFeedback}));
    return menu;
}

// Searches depth first and returns a pointer into `items`, valid only while that vector lives
// unchanged, or null without a match. The kind test matters: separators and submenus carry the
// default Command, which equals that of Open, so comparing commands alone could return one of
// them.
const MenuItem* find(const std::vector<MenuItem>& items, const Command& command) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::action && item.command == command) return &item;
        if (item.kind == MenuItem::Kind::submenu)
            if (const MenuItem* inner = find(item.items, command)) return inner;
    }
    return nullptr;
}

}  // namespace

std::vector<Menu> menuBar(const MenuState& state) {
    std::vector<Menu> menus{fileMenu(state), viewMenu(state)};
    if (Menu help = helpMenu(state); !help.items.empty()) menus.push_back(std::move(help));
    return menus;
}

bool isEnabled(const MenuState& state, const Command& command) { return isEnabled(menuBar(state), command); }

bool isEnabled(const std::vector<Menu>& menus, const Command& command) {
    for (const Menu& menu : menus)
        if (const MenuItem* item = find(menu.items, command)) return item->enabled;
    // A command that no menu lists counts as disabled, such as sendFeedback without a feedback
    // form or openRecent with an index past the list.
    return false;
}

}  // namespace rigmere::shell
