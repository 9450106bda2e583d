#pragma once
#include <array>
#include <string>
#include <variant>
#include <vector>

// The application's menus as a table: from what the window in front offers
// (its exporter's state, a zoomable sheet) to the items, their shortcuts and
// whether each is enabled. The menu bar only shows this table.
namespace rigmere::shell {

enum class MenuCommand {
    // The application's own.
    open,
    openRecent,        // argument: the index in MenuState::recentFiles
    openSwitchFolder,
    close,
    quit,
    sendFeedback,
    // The zoomable sheet of the window.
    zoomIn,
    zoomOut,
    zoomActual,
    zoomToFit,
    zoomToSelection,
    // A Dante window's exporter.
    danteCompareWith,
    danteImportNetwork,
    danteExportPDF,
    danteExportChangesPDF,
    danteExportCSV,    // argument: CSVKind
    // An intercom window's exporter.
    intercomCompareWith,
    intercomExportPDF,
    intercomExportChangesPDF,
    intercomExportCSV, // argument: IntercomCSVKind
    intercomExportChangesCSV,
    intercomExportNotes,
    intercomImportNotes,
    // A console window's exporter.
    consoleExportCSV,  // argument: ConsoleCSVKind
    // A switch window's exporter.
    switchCompareWith,
    switchExportCSV,   // argument: SwitchCSVKind, one of the configuration lists
    switchExportChangesCSV,
    switchExportTopologyCSV,
};

struct Command {
    MenuCommand id = MenuCommand::open;
    int argument = 0;
    bool operator==(const Command&) const = default;
};

// What each kind of window's exporter tells the menus.
struct DanteExportState {
    bool hasComparison = false;  // another save is loaded and compared
    bool isSnapshot = false;     // the preset came from a support-data export
    bool operator==(const DanteExportState&) const = default;
};
struct IntercomExportState {
    bool hasConfiguration = false;  // false for a file of logs alone
    bool hasComparison = false;
    bool keepsNotes = false;
    bool operator==(const IntercomExportState&) const = default;
};
struct ConsoleExportState {
    std::array<bool, 8> available{};  // by ConsoleCSVKind
    bool operator==(const ConsoleExportState&) const = default;
};
struct SwitchExportState {
    bool hasConfigurations = false;  // false for an Engage drawing alone
    bool hasChanges = false;
    bool hasTopology = false;
    bool operator==(const SwitchExportState&) const = default;
};
// None: no exporter in front (the welcome window, a window still being built).
using ExportState =
    std::variant<std::monostate, DanteExportState, IntercomExportState, ConsoleExportState, SwitchExportState>;

// What one window's content offers the menus now.
struct PageMenuState {
    ExportState exporter;
    bool zoom = false;  // a zoomable sheet is shown
    bool operator==(const PageMenuState&) const = default;
};

struct MenuState {
    PageMenuState page;
    std::vector<std::string> recentFiles;  // paths, most recent first, all existing
    bool feedback = false;                 // a feedback form can be opened
};

struct MenuItem {
    enum class Kind { action, submenu, separator };
    Kind kind = Kind::action;
    std::string title;
    Command command;
    // Qt's portable key texts ("Ctrl+Shift+K"), the one the menu shows first;
    // the others are further keys for the same item. Empty for none.
    std::vector<std::string> shortcuts;
    bool enabled = true;   // an item of a disabled submenu is disabled too
    std::vector<MenuItem> items;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

// File, View and Help, in that order; Help only when it has an item.
std::vector<Menu> menuBar(const MenuState& state);

// Whether the menus of `state` offer `command` enabled. Asked again when an
// item is chosen: what the menu showed may have changed since.
bool isEnabled(const MenuState& state, const Command& command);
// The same in menus already built from a state, so that several items are
// looked up in one build.
bool isEnabled(const std::vector<Menu>& menus, const Command& command);

}  // namespace rigmere::shell
