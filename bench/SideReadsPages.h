// ui_side_reads_bench's cases of a result that a page shows or searches
// once its file is read: the intercom comparison with a small save (every
// role added or removed), the unit log's search, the console's Session
// loads filter and Log search typed key by key, a Log search typed while
// another file is read, and the switch Compare page of a rig with a switch
// named with a hundred thousand letters. Included by ui_side_reads_bench.cpp after
// its `measure`, `print` and `show`, whose figures these share, and after
// QuitAsResultArrives.h, whose quits the switch case times too.
#pragma once
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "console/ConsoleFile.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "zip/ZipBuilder.h"
#include "windows/common/ReadQueue.h"
#include "windows/console/ConsoleLoadsView.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomChannelsView.h"
#include "windows/intercom/IntercomCompareView.h"
#include "windows/intercom/IntercomEventLogView.h"
#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/IntercomLogView.h"
#include "windows/intercom/IntercomRolesView.h"
#include "windows/intercom/IntercomWindow.h"

#include "AnsweringPanels.h"
#include "EngineLogText.h"

namespace {

// A word typed into a search field a key every `everyMs`, as a quick
// typist does: the longest the event loop waited while the keys came, the
// time from the last key until its result showed, the longest wait after
// that, and how often the busy cursor came on over the whole run.
struct Typing {
    double keysMs = 0;   // the longest wait while the keys were typed
    double cameMs = -1;  // from the last key until its result showed
    double afterMs = 0;  // the longest wait once it showed
    int busyShown = 0;   // times the busy cursor came on
};

bool busyCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BusyCursor;
}

// How a word reaches its field: set whole at each key, as a search field
// reads it, or as key presses, which a field that answers only what the
// user edits (a note) needs.
enum class TypedAs { text, keys };

Typing typeWord(QLineEdit& field, const std::string& word, int everyMs, const std::function<bool()>& shown,
                TypedAs as = TypedAs::text) {
    QElapsedTimer clock;
    Typing typing;
    double lastTick = 0, lastKey = -1, lastWait = 0;
    size_t typed = 0;
    bool wasBusy = busyCursor();
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double wait = now - lastTick - 10;
        const bool allTyped = typed == word.size();
        if (allTyped && typing.cameMs < 0 && shown()) typing.cameMs = now - lastKey;
        double& longest = typing.cameMs < 0 ? typing.keysMs : typing.afterMs;
        longest = std::max(longest, wait);
        if (wait > 20) lastWait = now;
        lastTick = now;
        const bool busy = busyCursor();
        if (busy && !wasBusy) ++typing.busyShown;
        wasBusy = busy;
    });
    QTimer keys;
    keys.setInterval(everyMs);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (typed == word.size()) return keys.stop();
        ++typed;
        if (as == TypedAs::text) {
            field.setText(QString::fromStdString(word.substr(0, typed)));
        } else {
            const QString letter = QString::fromStdString(word.substr(typed - 1, 1));
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
            QCoreApplication::sendEvent(&field, &press);
        }
        lastKey = double(clock.nsecsElapsed()) / 1e6;
    });
    QTimer::singleShot(0, &ticks, [&] {
        clock.start();
        ticks.start();
        keys.start();
    });
    QElapsedTimer limit;
    limit.start();
    const auto settled = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        return typing.cameMs >= 0 && now - std::max(lastKey + typing.cameMs, lastWait) >= settlingMs;
    };
    while (!settled() && limit.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return typing;
}

void printTyping(const std::string& what, const Typing& typing) {
    std::printf("%-70s %9.0f %9.0f %9.0f   busy cursor on %d times\n", what.c_str(), typing.keysMs, typing.cameMs,
                typing.afterMs, typing.busyShown);
    std::fflush(stdout);
    if (typing.cameMs < 0) ++failures;
}

// An event log export of `events` events over forty units, one in seven an
// error and one in three a warning.
std::string eventLogExport(int events) {
    std::string text = "Event Log Export - 2024-05-01\r\ntimestamp,level,eventCode,description\r\n";
    text.reserve(size_t(events) * 96);
    const char* messages[] = {"Beltpack Pack %d online", "Beltpack Pack %d offline",
                              "Remote Station: %d LX Desk: mic level high, check the gain at the station",
                              "Transceiver %d PTP is unlocked"};
    char line[256], message[160];
    for (int i = 0; i < events; ++i) {
        std::snprintf(message, sizeof message, messages[i % 4], i % 40);
        std::snprintf(line, sizeof line, "2024-05-01T%02d:%02d:%02d.000Z,%d,%d,\"%s\"\r\n", (i / 3600) % 24,
                      (i / 60) % 60, i % 60, i % 7 == 0 ? 2 : i % 3 == 0 ? 1 : 0, 100 + i % 50, message);
        text += line;
    }
    return text;
}

// The Channels page of the largest save, as a user types on it: a search
// key by key, then a note into the first channel's field key by key, each
// key kept in the store and the list worded again from it.
void channelsTyped(IntercomWindow& window, const std::function<std::function<bool()>(const char*)>& searched) {
    printTyping("intercom, Channels page, \"chief\" typed a key every 150 ms",
                typeWord(*window.searchField(), "chief", 150, searched("chief")));
    window.searchField()->clear();
    measure([] {}, searched(""));
    auto* page = dynamic_cast<IntercomChannelsView*>(window.page());
    if (!page || page->model().rows.empty()) return;
    const int64_t first = page->model().rows.front().id;
    QLineEdit* field = page->noteField(first);
    if (!field) return;
    field->setFocus();
    const std::string note = "Band talkback";
    const auto noted = [&window, first, note] {
        auto* shown = dynamic_cast<IntercomChannelsView*>(window.page());
        return shown && shown->rowsShown() && !shown->model().rows.empty() && shown->model().rows.front().id == first &&
               shown->model().rows.front().note == note;
    };
    printTyping("intercom, Channels page, a note typed a key every 150 ms",
                typeWord(*field, note, 150, noted, TypedAs::keys));
}

// The Roles page of the largest save, visited twice and searched key by
// key, and the other pages that follow the search at that size, each
// visited and then searched.
void intercomRolesPages(bool smoke, const shell::Dispatch& dispatch) {
    const int roles = smoke ? 24 : 20000;
    auto file = std::make_shared<const IntercomFile>(
        intercomtest::showSave({.roles = roles, .channels = 16, .keysPerRole = 4}), "big.cca", std::nullopt);
    IntercomWindow window(file, dispatch, nullptr, IntercomItem::of(IntercomItem::Case::overview));
    show(window);
    const auto rolesFor = [&](const char* word) {
        return [&, word] {
            auto* page = dynamic_cast<IntercomRolesView*>(window.page());
            return page && page->tablesShown() && page->query().raw() == word;
        };
    };
    const auto overview = [&] {
        return measure([&] { window.setSelection(IntercomItem::of(IntercomItem::Case::overview)); },
                       [&] { return window.page() && dynamic_cast<IntercomRolesView*>(window.page()) == nullptr; });
    };
    const std::string save = "a " + number(roles) + "-role save";
    print("intercom, Roles page of " + save + ", first visit",
          measure([&] { window.setSelection(IntercomItem::of(IntercomItem::Case::roles)); }, rolesFor("")));
    print("intercom, the Overview page, leaving Roles", overview());
    print("intercom, Roles page, second visit",
          measure([&] { window.setSelection(IntercomItem::of(IntercomItem::Case::roles)); }, rolesFor("")));
    printTyping("intercom, Roles page, \"chief\" typed a key every 150 ms",
                typeWord(*window.searchField(), "chief", 150, rolesFor("chief")));
    print("intercom, Roles page, the search cleared", measure([&] { window.searchField()->clear(); }, rolesFor("")));
    print("intercom, the LX department's page",
          measure([&] { window.setSelection(IntercomItem::department("LX")); }, rolesFor("")));
    printTyping("intercom, LX page, \"chief\" typed a key every 150 ms",
                typeWord(*window.searchField(), "chief", 150, rolesFor("chief")));
    window.searchField()->clear();
    measure([] {}, rolesFor(""));
    // The other pages that follow the search, each visited and then
    // searched. The pages of tables make theirs away from the window at
    // this size; the others show in the action's own turn.
    const auto searched = [&](const char* word) {
        return [&, word] {
            if (auto* channels = dynamic_cast<IntercomChannelsView*>(window.page()))
                return channels->rowsShown() && channels->query().raw() == word;
            auto* tables = dynamic_cast<IntercomTablesPage*>(window.page());
            return !tables || (tables->tablesShown() && tables->query().raw() == word);
        };
    };
    const std::pair<IntercomItem, const char*> otherPages[] = {
        {IntercomItem::of(IntercomItem::Case::channels), "Channels"},
        {IntercomItem::of(IntercomItem::Case::programs), "Programs"},
        {IntercomItem::of(IntercomItem::Case::logic), "Logic"},
        {IntercomItem::of(IntercomItem::Case::hardware), "Hardware"},
        {IntercomItem::role(file->index()->roles().back().id), "last role's"}};
    for (const auto& [item, name] : otherPages) {
        print(std::string("intercom, the ") + name + " page",
              measure([&] { window.setSelection(item); },
                      [&] { return window.selection() == item && window.page() && searched("")(); }));
        print(std::string("intercom, ") + name + " page, \"chief\" searched at once",
              measure([&] { window.searchField()->setText(QStringLiteral("chief")); }, searched("chief")));
        print(std::string("intercom, ") + name + " page, the search cleared",
              measure([&] { window.searchField()->clear(); }, searched("")));
        if (item == IntercomItem::of(IntercomItem::Case::channels)) channelsTyped(window, searched);
    }
    print("intercom, the Overview page, leaving the role's", overview());
}

void intercomPages(bool smoke, const std::string& folder, const shell::Dispatch& dispatch, bench::OpenAnswering& panels) {
    intercomRolesPages(smoke, dispatch);
    {
        const int roles = smoke ? 24 : 20000;
        auto file = std::make_shared<const IntercomFile>(
            intercomtest::showSave({.roles = roles, .channels = 16, .keysPerRole = 4}), "big.cca", std::nullopt);
        IntercomWindow window(file, dispatch);
        show(window);
        // A small save: every role of the big one is removed, each of its own added.
        std::ofstream(folder + "/small.cca", std::ios::binary)
            << intercomtest::showSave({.roles = 6, .channels = 4, .keysPerRole = 2});
        panels.path = folder + "/small.cca";
        print("intercom, Compare with a 6-role save (" + number(roles) + " roles each way)",
              measure([&] { window.perform({shell::MenuCommand::intercomCompareWith, 0}); }, [&] {
                  auto* page = dynamic_cast<IntercomCompareView*>(window.page());
                  return window.compare().diff().has_value() && page && !page->table()->rows().empty();
              }));
        print("intercom, that comparison the other way",
              measure([&] { window.compare().setOtherIsOlder(!window.compare().otherIsOlder()); },
                      [&, before = window.compare().otherIsOlder()] { return window.compare().otherIsOlder() != before; }));
        // A search typed on the Compare page over every change, then cleared.
        const auto changesFor = [&](const char* word) {
            return [&, word] {
                auto* page = dynamic_cast<IntercomCompareView*>(window.page());
                return page && page->pageModel().query.raw() == word;
            };
        };
        printTyping("intercom, Compare page, \"chief\" typed a key every 150 ms",
                    typeWord(*window.searchField(), "chief", 150, changesFor("chief")));
        print("intercom, Compare page, the search cleared",
              measure([&] { window.searchField()->clear(); }, changesFor("")));
    }
    {
        // The smallest past the log the page chooses from at once, so the smoke run chooses away too.
        const int events = smoke ? int(IntercomEventLogModel::chosenAtOnceUpTo) + 1000 : 600000;
        auto file = std::make_shared<const IntercomFile>(eventLogExport(events), "EventLogExport.csv", std::nullopt);
        // The window made as the read of the export hands it over, and shown.
        std::unique_ptr<IntercomWindow> made;
        print("intercom, event log of " + number(events) + " events, its window made and shown",
              measure([&] {
                  made = std::make_unique<IntercomWindow>(file, dispatch);
                  made->resize(1440, 900);
                  made->show();
              }, [&] { return made != nullptr; }));
        IntercomWindow& window = *made;
        const auto page = [&] { return dynamic_cast<IntercomEventLogView*>(window.page()); };
        const auto chosen = [&](IntercomEventLogModel::Filters filters, const char* word) {
            return [&, filters, word] {
                return page() && page()->model().filters() == filters && page()->model().query().raw() == word;
            };
        };
        IntercomEventLogModel::Filters filters;
        filters.floor = 2;
        print("intercom, event log of " + number(events) + " events, Errors chosen",
              measure([&] { page()->floorPicker()->button(2)->click(); }, chosen(filters, "")));
        filters.unit = page()->model().unitItems().back().unit;
        print("intercom, event log, one unit chosen",
              measure([&] { page()->unitPicker()->setCurrentIndex(page()->unitPicker()->count() - 1); },
                      chosen(filters, "")));
        filters.newestFirst = true;
        print("intercom, event log, newest first",
              measure([&] { page()->newestFirstBox()->setChecked(true); }, chosen(filters, "")));
        filters = {};
        print("intercom, event log, every event again",
              measure([&] { page()->setFilters(filters); }, chosen(filters, "")));
        printTyping("intercom, event log, \"offline\" typed a key every 150 ms",
                    typeWord(*window.searchField(), "offline", 150, chosen(filters, "offline")));
        print("intercom, event log, the search cleared",
              measure([&] { window.searchField()->clear(); }, chosen(filters, "")));
    }
    {
        const int lines = smoke ? 2000 : 600000;
        auto file = snapshotWithUnitLog(lines);
        IntercomWindow window(file, dispatch, nullptr, IntercomItem::log("var/log/neptune.log"));
        show(window);
        const auto page = [&] { return dynamic_cast<IntercomLogView*>(window.page()); };
        measure([] {}, [&] { return page() && page()->model().loaded(); });
        const auto found = [&](const char* word) {
            return [&, word] { return page() && page()->model().query().raw() == word; };
        };
        print("intercom, unit log of " + number(lines) + " lines, \"lost\" searched at once",
              measure([&] { window.searchField()->setText(QStringLiteral("lost")); }, found("lost")));
        window.searchField()->clear();
        measure([] {}, found(""));
        printTyping("intercom, unit log, \"transceiver\" typed a key every 150 ms",
                    typeWord(*window.searchField(), "transceiver", 150, found("transceiver")));
    }
}

void consolePages(bool smoke) {
    const int lines = smoke ? 2000 : 3000000;
    const std::string text = bench::engineLogText(lines);
    auto file = std::make_shared<const ConsoleFile>(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                                    "Log.txt", std::nullopt);
    ConsoleWindow window(file);
    show(window);
    const std::string log = "a " + number(lines) + "-line log";
    const auto loadsFound = [&](const char* word) {
        return [&, word] {
            auto* page = dynamic_cast<ConsoleLoadsView*>(window.page());
            return page && page->table() && page->model().query.raw() == word;
        };
    };
    measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::loads)); }, loadsFound(""));
    printTyping("console, Session loads of " + log + ", \"show\" typed a key every 150 ms",
                typeWord(*window.searchField(), "show", 150, loadsFound("show")));
    window.searchField()->clear();
    measure([] {}, loadsFound(""));

    const auto linesFound = [&](const char* word) {
        return [&, word] {
            auto* page = dynamic_cast<ConsoleLogView*>(window.page());
            return page && page->model().query().raw() == word;
        };
    };
    measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::log)); }, linesFound(""));
    printTyping("console, Log page, \"session\" typed a key every 150 ms",
                typeWord(*window.searchField(), "session", 150, linesFound("session")));
    window.searchField()->clear();
    measure([] {}, linesFound(""));

    // Another log as large opened meanwhile: its read takes the files' line
    // as Open… does, and the search typed here should not wait for it.
    const std::string otherText = bench::engineLogText(lines);
    QObject opener;
    bool otherRead = false;
    ReadQueue::run(&opener, [&otherText, &otherRead]() -> ReadQueue::Then {
        auto other = std::make_shared<const ConsoleFile>(
            ByteView(reinterpret_cast<const uint8_t*>(otherText.data()), otherText.size()), "Other.txt", std::nullopt);
        return [&otherRead, other] { otherRead = true; };
    });
    print("console, Log page, \"session\" searched while another " + log + " is read",
          measure([&] { window.searchField()->setText(QStringLiteral("session")); }, linesFound("session")));
    std::printf("%-70s %s\n", "  (the other log's read was over by then)", otherRead ? "yes" : "no");
    measure([] {}, [&] { return otherRead; });
}

// The switch Compare page of a rig one of whose switches is named with a
// hundred thousand letters and no place to break, as a careless or hostile
// configuration may name it: the comparison arriving, then a search typed
// and cleared, each showing that name's row in the page's wrapping table;
// the same the other way; the older folder's window compared with the
// newer; and a quit as each way's result arrives.
void switchPages(bool smoke, const char* self, const std::string& folder, const shell::Dispatch& dispatch,
                 bench::OpenAnswering& panels) {
    const int switches = smoke ? 6 : 300;
    const std::string older = folder + "/long-name-older", newer = folder + "/long-name-newer";
    std::filesystem::create_directories(older);
    std::filesystem::create_directories(newer);
    const size_t letters = smoke ? 2000 : 100000;
    std::string longName = "unit1";
    for (size_t i = 0; i < letters; ++i) longName += char('a' + i % 26);
    for (int i = 0; i < switches; ++i) {
        std::string text = bench::generatedSwitch(i, switches);
        const std::string named = "hostname \"unit" + std::to_string(i) + "\"";
        if (i == 1) text.replace(text.find(named), named.size(), "hostname \"" + longName + "\"");
        write(newer + "/switch-" + std::to_string(i) + ".cfg", text);
        write(older + "/switch-" + std::to_string(i) + ".cfg",
              bench::generatedSwitch(i, switches,
                                     {.addressesRepeatEvery = 100, .lastVLAN = 2200, .accessVLANShift = 1,
                                      .portWord = "Stage port"}));
    }
    SwitchWindow window(std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(newer)), std::nullopt, nullptr,
                        SwitchOpeners::throughDispatch(dispatch));
    show(window);
    panels.path = older;
    const std::string named = "a " + number(int(letters)) + "-letter name";
    print("switches, Compare with " + number(switches) + " switches, " + named,
          measure([&] { window.perform({shell::MenuCommand::switchCompareWith, 0}); },
                  [&] { return window.compareModel().changes().has_value(); }));
    const auto changesFor = [&](const std::string& typed) {
        auto* page = dynamic_cast<SwitchCompareView*>(window.page());
        return page && page->pageModel().changes && page->pageModel().changes->query.raw() == typed;
    };
    const auto search = [&](const std::string& after) {
        for (const char* typed : {"unit1", ""})
            print(std::string("switches, Compare, search \"") + typed + "\"" + after + ", " + named,
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); },
                          [&] { return changesFor(typed); }));
    };
    search("");
    // Through the page's picker: the same rigs compared the other way.
    print("switches, that comparison the other way, " + named,
          measure([&] { dynamic_cast<SwitchCompareView&>(*window.page()).choiceButton(false)->click(); },
                  [&] { return !dynamic_cast<SwitchCompareView&>(*window.page()).pageModel().otherIsOlder; }));
    search(" the other way");
    // The older folder's window comparing with the newer: the long name is
    // the other rig's.
    SwitchWindow olderWindow(std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(older)), std::nullopt, nullptr,
                             SwitchOpeners::throughDispatch(dispatch));
    show(olderWindow);
    panels.path = newer;
    print("switches, the older folder compared with it, " + named,
          measure([&] { olderWindow.perform({shell::MenuCommand::switchCompareWith, 0}); },
                  [&] { return olderWindow.compareModel().changes().has_value(); }));
    for (int arrival : {1, 2}) {
        std::vector<double> quits;
        for (int run = 0; run < (smoke ? 1 : 3); ++run)
            quits.push_back(quitAsCompareArrives(self, older, newer, arrival, folder));
        printQuits(std::string(arrival == 1 ? "switches, a quit as the comparison arrives, "
                                            : "switches, a quit as the other way arrives, ") + named,
                   quits);
    }
}

// `self`: the benchmark's own program, started again for the quits.
// `family`: "intercom", "console" or "switches" alone ("roles": the intercom
// Roles page and the pages that follow the search alone); empty, all three.
int pageCases(bool smoke, const char* self, const std::string& folder, const shell::Dispatch& dispatch,
              bench::OpenAnswering& panels, const std::string& family) {
    if (family.empty() || family == "intercom") intercomPages(smoke, folder, dispatch, panels);
    if (family == "roles") intercomRolesPages(smoke, dispatch);
    if (family.empty() || family == "console") consolePages(smoke);
    if (family.empty() || family == "switches") switchPages(smoke, self, folder, dispatch, panels);
    return failures ? 1 : 0;
}

}  // namespace
