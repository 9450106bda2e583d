// What leaves a window is each name's own text: on every page of every
// window family, every text a user can take out (a selectable label's
// selection by the copy keys, its context menu and a drag; a table's or
// list's current cell by the copy keys; a table's cell clicked, by the copy
// keys wherever the click left the keyboard; a list's rows by their context
// menu) comes without the isolates the name step sets on screen, and with
// every character of the name's own, its override, its own isolates and the
// code points a window might borrow as marks (U+2065, U+FFF0) included. The
// places are found on each page, not listed. The hostile names hold no
// U+2068 of their own, so each one a copy holds is one the step added; each
// holds a closer of nothing before its override and leaves an isolate open
// at its end, so a copy holds the one and no closer after the other. And
// every search and filter field of every page, given marks alone, leaves
// its page as an empty field leaves it. Through the shell, the feedback
// form's place filled from a document window's title, every alert of a
// document that could not be opened and the welcome window's failures,
// copied each way, are the names as read; and every title the desktop draws
// shows a name as the window does, none of a file's own controls turning
// its extension, nothing left open to reorder what follows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "CopyRoutes.h"
#include "HostileFolder.h"
#include "PageWalk.h"
#include "ShownTexts.h"
#include "TypedFields.h"
#include "shell/ShellTestSupport.h"
#include "windows/common/VirtualList.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/WelcomeFailureList.h"
#include "windows/shell/WelcomeWindow.h"

namespace rigmere::test {
namespace {

constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar rightToLeftOverride(0x202E);
// What every hostile name holds after its words: code points a window could
// take for marks of its own, which a copy must keep.
const QString borrowable = QStringLiteral("\u2065\uFFF0");

// A hostile name's hyphen and override, and what the name holds just before
// them: its closer of nothing.
const QString hyphenAndOverride =
    QString::fromUtf8("-\u202E") + QString::fromUtf8(sweepfixture::backward.data(), qsizetype(sweepfixture::backward.size()));
const QChar closerOfNothing(0x2069);
// The isolate a hostile name leaves open at its end, closed: by a closer
// the step added, which a copy must leave out.
const QString closedAtTheEnd = QString::fromUtf8("\u2066\u2069");

// The text without its bidirectional controls: what a shown text and its
// copy must agree on.
QString withoutBidiControls(QString text) {
    text.removeIf([](QChar c) {
        const ushort u = c.unicode();
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

// What only a layout adds to a text it breaks into lines: a line
// separator, a break opportunity, a word joiner. No hostile name holds one
// (its separator shows as U+FFFD).
bool holdsLayoutBreaks(const QString& text) {
    return text.contains(QChar::LineSeparator) || text.contains(QChar(0x200B)) || text.contains(QChar(0x2060));
}

std::string copyExcerpt(const QString& text) { return text.left(40).toStdString(); }

// What one page's copies got wrong, each with where it was taken.
class CopyFaults {
public:
    // A copy of `shown`, a text the window shows; `copied` is what left.
    void check(const std::string& where, const QString& shown, const std::optional<QString>& copied) {
        ++copies_;
        if (!copied) return fault(where, "put nothing on the clipboard for \"" + copyExcerpt(shown) + "\"");
        if (copied->contains(firstStrongIsolate)) fault(where, "carries the isolates of \"" + copyExcerpt(*copied) + "\"");
        if (withoutBidiControls(*copied) != withoutBidiControls(shown))
            fault(where, "gives \"" + copyExcerpt(*copied) + "\" for \"" + copyExcerpt(shown) + "\"");
        if (copied->count(rightToLeftOverride) != shown.count(rightToLeftOverride)) fault(where, "leaves out the name's own override");
        if (copied->count(borrowable) != shown.count(borrowable))
            fault(where, "changes the name's own U+2065 U+FFF0 in \"" + copyExcerpt(*copied) + "\"");
        if (copied->count(hyphenAndOverride) != copied->count(closerOfNothing + hyphenAndOverride))
            fault(where, "leaves out a name's own closer of nothing in \"" + copyExcerpt(*copied) + "\"");
        if (copied->contains(closedAtTheEnd)) fault(where, "closes an isolate the name left open");
    }
    // A copy of a file's own text (a log's lines), which shows otherwise.
    void checkFileText(const std::string& where, const std::optional<QString>& copied) {
        ++copies_;
        if (!copied) return fault(where, "put nothing on the clipboard");
        if (copied->contains(firstStrongIsolate)) fault(where, "carries an isolate of the name step");
    }
    void fault(const std::string& where, const std::string& what) { faults_.push_back(where + ": " + what); }

    size_t copies() const { return copies_; }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    size_t copies_ = 0;
    std::vector<std::string> faults_;
};

// The label's whole text selected, taken out by keys, by its menu and by a drag.
void copyFromLabel(CopyFaults& faults, const std::string& where, QLabel& label) {
    label.setSelection(0, int(label.text().size()));
    const QString shown = label.selectedText();
    faults.check(where + " copy keys", shown, copies::clipboardAfter([&] { copies::pressCopyKeys(label); }));
    label.setSelection(0, int(label.text().size()));
    faults.check(where + " context menu Copy", shown, copies::clipboardAfter([&] {
                     EXPECT_TRUE(copies::chooseFromContextMenu(label, label.rect().center(), QStringLiteral("Copy")))
                         << where << ": no Copy in its context menu";
                 }));
    label.setSelection(0, int(label.text().size()));
    faults.check(where + " drag", shown, copies::dragOfSelection(label));
}

// Each cell of the view's first rows made current and copied by keys.
void copyFromCells(CopyFaults& faults, const std::string& where, QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < std::min(model->rowCount(), 3); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            // A row that cannot be chosen (a section's heading) leaves the
            // current item where it was.
            view.setCurrentIndex(model->index(row, column));
            const QString shown = view.currentIndex().data(Qt::DisplayRole).toString();
            if (shown.isEmpty()) continue;
            faults.check(where + " row " + std::to_string(row) + " column " + std::to_string(column) + " copy keys", shown,
                         copies::clipboardAfter([&] { copies::pressCopyKeys(view); }));
        }
}

// Cells of a table clicked with the mouse, each on a row other than the
// current one (a first click there), last column first, the keyboard
// elsewhere before each, and copied by the copy keys wherever the click
// left the keyboard: the cell clicked, not another of its row.
void copyFromClickedCells(CopyFaults& faults, const std::string& where, QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    const int rows = std::min(model->rowCount(), 3);
    for (int column = model->columnCount() - 1; column >= 0; --column) {
        int row = 0;
        while (row + 1 < rows && row == view.currentIndex().row()) ++row;
        const QModelIndex index = model->index(row, column);
        const QString shown = index.data(Qt::DisplayRole).toString();
        if (shown.isEmpty() || !(index.flags() & Qt::ItemIsEnabled)) continue;
        view.scrollTo(index);
        const QRect cell = view.visualRect(index);
        if (cell.isEmpty()) continue;
        faults.check(where + " row " + std::to_string(row) + " column " + std::to_string(column) + " clicked, copy keys",
                     shown, copies::clipboardAfter([&] {
                         if (QWidget* held = view.window()->focusWidget()) held->clearFocus();
                         QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
                         if (QWidget* keys = view.window()->focusWidget())
                             QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
                     }));
    }
}

// A list's first row copied by its context menu, where it offers a copy.
void copyFromRow(CopyFaults& faults, const std::string& where, VirtualList& list) {
    if (list.contextMenuPolicy() != Qt::CustomContextMenu) return;
    const QRectF row = list.rowRect(0).translated(0, -list.verticalScrollBar()->value());
    if (row.isEmpty()) return;
    bool offered = false;
    const auto copied = copies::clipboardAfter([&] {
        offered = copies::chooseFromContextMenu(*list.viewport(), row.center().toPoint(), QStringLiteral("Copy"));
    });
    if (offered) faults.checkFileText(where + " context menu Copy", copied);
}

// What a page shows and holds, but for the fields a user types into.
std::vector<std::string> pageBesideTyping(QWidget& root) {
    std::vector<std::string> out;
    for (const HeldText& held : heldBesideTyping(root)) out.push_back(held.where + ": " + held.text.toStdString());
    for (const PaintedText& piece : paintedBesideTyping(root)) out.push_back("painted: " + piece.text.toStdString());
    return out;
}

void typeInto(QLineEdit& field, const QString& text) {
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
    if (text.isEmpty()) field.del();
    else field.insert(text);
    walk::settle();
}

// Each search and filter field of the page given marks alone (the isolates
// a name was pasted in, a mark typed): the page stays as the field left
// empty shows it. The field gets back what it held.
void searchMarksAlone(CopyFaults& faults, const std::string& where, QWidget& root, std::map<std::string, int>& found) {
    const QString marksAlone = QString::fromUtf8("\u2068 \u2069\u2067\u2069\u200F");
    for (QLineEdit* field : root.findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(&root) || field->isReadOnly() || !field->isClearButtonEnabled()) continue;
        ++found["search field"];
        const QString held = field->text();
        typeInto(*field, QString());
        const std::vector<std::string> empty = pageBesideTyping(root);
        typeInto(*field, marksAlone);
        const std::vector<std::string> marked = pageBesideTyping(root);
        if (marked != empty) {
            const auto differs = std::mismatch(marked.begin(), marked.end(), empty.begin(), empty.end());
            faults.fault(where + " " + className(*field) + " holding marks alone",
                         "shows \"" + (differs.first == marked.end() ? std::string("nothing") : differs.first->substr(0, 80)) +
                             "\" where an empty field shows \"" +
                             (differs.second == empty.end() ? std::string("nothing") : differs.second->substr(0, 80)) + "\"");
        }
        typeInto(*field, held);
    }
}

TEST(CopiesSweep, EveryCopyOutOfEveryPageIsTheNamesOwnText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostileFolder files(dir.path().toStdString());
    CopyFaults faults;
    std::map<std::string, int> found;  // kind of place → how many were copied from
    for (const walk::Fixture& fixture : hostileFixtures(files)) {
        const std::string family = walk::familyName(fixture.family);
        walk::walk(fixture, walk::Frame{}, [&](const walk::Visit& visit) {
            const std::string shot = family + " " + visit.shot;
            searchMarksAlone(faults, shot, *visit.root, found);
            // The tables, for the clicks after every other copy (a click may
            // change what the page shows).
            std::vector<QPointer<QAbstractItemView>> tables;
            for (QWidget* widget : visit.root->findChildren<QWidget*>()) {
                if (!widget->isVisible()) continue;
                const std::string where = shot + " " + className(*widget);
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    if (!(label->textInteractionFlags() & Qt::TextSelectableByMouse) || label->text().isEmpty()) continue;
                    ++found["selectable label"];
                    copyFromLabel(faults, where, *label);
                } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
                    // A table's header never has the keyboard.
                    if (qobject_cast<QHeaderView*>(view) || !view->model() || view->model()->rowCount() == 0) continue;
                    ++found["item view"];
                    copyFromCells(faults, where, *view);
                    if (!qobject_cast<QListView*>(view)) tables.emplace_back(view);
                } else if (auto* list = dynamic_cast<VirtualList*>(widget)) {
                    ++found["list"];
                    copyFromRow(faults, where, *list);
                }
            }
            for (const QPointer<QAbstractItemView>& table : tables)
                if (table && table->isVisible()) {
                    ++found["clicked table"];
                    copyFromClickedCells(faults, shot + " " + className(*table), *table);
                }
        });
    }
    // The walk reached each kind of place: the Overview's facts, the tables
    // and sidebars, the logs, the search and filter fields.
    for (const char* kind : {"selectable label", "item view", "list", "search field", "clicked table"})
        EXPECT_GT(found[kind], 0) << kind;
    std::string report;
    for (const std::string& fault : faults.faults()) report += fault + "\n";
    EXPECT_TRUE(faults.faults().empty()) << faults.copies()
                                         << " copies taken; copies that are not the names' own text, and fields that "
                                            "take marks alone for a query:\n"
                                         << report;
}

// ---------------------------------------------------------------------------
// Through the shell: the titles the desktop reads and the alerts a request
// to open shows.

// A file's name as read, as a copy gives it: each control character and
// separator as the U+FFFD shown for it, every other character as it is.
QString fileNameAsCopied(const std::string& name) {
    QString out;
    for (const uint cp : QString::fromStdString(name).toUcs4()) {
        const char32_t c = cp;
        const bool shownAsReplacement = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
        out += shownAsReplacement ? QString(QChar(0xFFFD)) : QString::fromUcs4(&c, 1);
    }
    return out;
}

std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// What in a title the desktop draws would turn or reorder it, or what
// follows it: an embedding, an override or a mark outside an isolate the
// title opens and closes, an isolate left open, a closer of nothing. A title
// that names a file shows none of the name's own controls, so that nothing
// turns its extension: only the isolates that keep a right-to-left name to
// itself.
std::optional<std::string> drawnTitleFault(const QString& title, bool namesAFile) {
    int depth = 0;
    for (const QChar c : title) {
        const ushort u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            if (namesAFile && c != firstStrongIsolate) return "holds an isolate of the name's own";
            ++depth;
        } else if (u == 0x2069) {
            if (depth == 0) return "closes an isolate it never opened";
            --depth;
        } else if (withoutBidiControls(QString(c)).isEmpty()) {
            if (namesAFile) return "holds a bidirectional control of the name's own";
            if (depth == 0) return "holds an embedding, override or mark outside an isolate";
        }
    }
    if (depth != 0) return "leaves an isolate open";
    if (holdsLayoutBreaks(title)) return "holds what a layout adds to break lines";
    return std::nullopt;
}

// Every window the desktop has a title of, checked as drawnTitleFault
// checks: the welcome window, the document windows, their sheets.
void checkEveryDrawnTitle(CopyFaults& faults, const std::string& when) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->windowHandle()) continue;
        const QString title = top->windowHandle()->title();
        if (const auto fault = drawnTitleFault(title, false))
            faults.fault(when + " " + className(*top) + " title \"" + title.toStdString() + "\"", *fault);
    }
}

// The shell with the family windows and the application's own alerts.
class CopiesThroughTheShell : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        panelsScope.reset();
        parts = shell::builtInParts(CLI::windowDispatch());
        make();
    }

    // The windows one request to open `paths` opened, once each window or
    // alert shows.
    std::vector<shell::DocumentWindow*> opened(const std::vector<std::string>& paths) {
        const std::vector<shell::DocumentWindow*> before = controller->documentWindows();
        controller->openDocuments(paths);
        EXPECT_TRUE(test::finishReads());
        walk::settle();
        std::vector<shell::DocumentWindow*> out;
        for (shell::DocumentWindow* window : controller->documentWindows())
            if (std::find(before.begin(), before.end(), window) == before.end()) out.push_back(window);
        return out;
    }

    static QMessageBox* shownAlert() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
            for (QMessageBox* box : top->findChildren<QMessageBox*>())
                if (box->isVisible()) return box;
        }
        return nullptr;
    }
};

// The failures of files dropped on the welcome window, taken out as an
// alert's lines are: all of them by the copy keys, one picked by a click and
// the copy keys, one by its context menu's Copy; each name as read.
TEST_F(CopiesThroughTheShell, TheWelcomeWindowsFailuresLeaveWithTheNamesAsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> paths, names;
    for (int i = 1; i <= 13; ++i) {
        names.push_back(sweepfixture::hostileFileName("Damaged " + std::to_string(i) + " \u05DE\u05D2\u05D1\u05E8") + ".ddr");
        paths.push_back(dir.filePath(QString::fromStdString(names.back())).toStdString());
        writeHostileFile(paths.back(), "not a report");
    }
    controller->showWelcome();
    const QPointer<shell::WelcomeWindow> welcome = controller->welcomeWindow();
    ASSERT_TRUE(welcome);
    controller->openFromWelcome(paths, *welcome);
    EXPECT_TRUE(test::finishReads());
    walk::settle();
    ASSERT_TRUE(welcome);
    shell::WelcomeFailureList& list = *welcome->failureList();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.failures().size(), names.size());
    CopyFaults faults;
    // The name an item shows, as read.
    const auto nameOf = [&](size_t item) -> QString {
        const QString shown = withoutBidiControls(QString::fromStdString(list.failures()[item].text()));
        for (const std::string& name : names)
            if (shown.startsWith(withoutBidiControls(fileNameAsCopied(name)))) return fileNameAsCopied(name);
        return {};
    };
    // A copy holds `expected` names as read, and no other.
    const auto check = [&](const std::string& way, const std::optional<QString>& copy, const std::vector<QString>& expected) {
        if (!copy) return faults.fault(way, "put nothing on the clipboard");
        if (copy->contains(firstStrongIsolate) || holdsLayoutBreaks(*copy))
            faults.fault(way, "carries what the window adds to show it: \"" + copyExcerpt(*copy) + "\"");
        for (const std::string& name : names) {
            const bool wanted = std::find(expected.begin(), expected.end(), fileNameAsCopied(name)) != expected.end();
            if (copy->contains(fileNameAsCopied(name)) != wanted)
                faults.fault(way, (wanted ? "leaves out \"" : "takes in \"") + name + "\" as read: \"" + copyExcerpt(*copy) + "\"");
        }
    };
    std::vector<QString> every;
    for (const std::string& name : names) every.push_back(fileNameAsCopied(name));
    check("the copy keys, nothing picked", copies::clipboardAfter([&] { copies::pressCopyKeys(list); }), every);
    for (const size_t item : {size_t(1), size_t(0)}) {
        const QPoint at = list.itemRect(int(item)).center().toPoint();
        check("item " + std::to_string(item) + " clicked, copy keys", copies::clipboardAfter([&] {
                  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                  if (QWidget* keys = welcome->focusWidget()) QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
              }),
              {nameOf(item)});
    }
    const QPoint third = list.itemRect(2).center().toPoint();
    check("item 2 context menu Copy", copies::clipboardAfter([&] {
              EXPECT_TRUE(copies::chooseFromContextMenu(*list.viewport(), third, QStringLiteral("Copy")))
                  << "no Copy in the failures' context menu";
          }),
          {nameOf(2)});
    std::string report;
    for (const std::string& fault : faults.faults()) report += fault + "\n";
    EXPECT_TRUE(faults.faults().empty()) << "copies of the welcome window's failures that are not the names as read:\n" << report;
}

TEST_F(CopiesThroughTheShell, EveryTitleAndAlertLeavesWithTheNamesAsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostileFolder files(dir.path().toStdString());
    // A document named with what a title of the toolkit's reads as the place
    // of its modified mark, a right-to-left word and an isolate of its own.
    const std::string marked = files.at("a[*]b \u05DE\u05D2\u05D1\u05E8 R\u2069B.ddr");
    writeHostileFile(marked, std::string(files.console.report.begin(), files.console.report.end()));
    CopyFaults faults;
    const std::vector<std::string> documents = {
        files.at(files.dante.supportName),     files.at(files.intercom.snapshotName),
        files.at(files.intercom.eventLogName), files.at(files.console.reportName),
        files.at(files.switches.single.name),  marked,
    };
    controller->showWelcome();
    walk::settle();
    checkEveryDrawnTitle(faults, "welcome:");
    for (const std::string& path : documents) {
        const std::string name = lastComponent(path);
        const std::vector<shell::DocumentWindow*> windows = opened({path});
        if (windows.size() != 1) {
            faults.fault(name, "opened no window");
            continue;
        }
        const QPointer<shell::DocumentWindow> window = windows.front();
        checkEveryDrawnTitle(faults, name + " open:");
        // What the platform is handed, which the desktop draws: the name as
        // the window shows it, which no control of the name's own turns.
        const QString title = window->windowHandle() ? window->windowHandle()->title() : QString();
        const std::string where = name + " window title \"" + title.toStdString() + "\"";
        if (const auto fault = drawnTitleFault(title, true)) faults.fault(where, *fault);
        // A title cuts a name too long for it; what it keeps is the name's own.
        const bool cut = title.contains(QChar(0x2026));
        if (!cut && !withoutBidiControls(title).contains(withoutBidiControls(fileNameAsCopied(name))))
            faults.fault(where, "does not show the name");
        // A field filled from the title takes the name as read.
        const QString place = QString::fromStdString(shell::feedbackPlace(window).value_or("(none)"));
        if (place.contains(firstStrongIsolate) || (!cut && place != fileNameAsCopied(name)))
            faults.fault(name + " feedback place", "reads \"" + place.toStdString() + "\", not the name as read");
        window->close();
        walk::settle();
    }
    // Documents that cannot be read, named long enough that the alert's
    // headline wraps, alone and two in one request.
    const std::string damaged = files.at(sweepfixture::hostileFileName(
        "Festival main stage preset saved by the monitor engineer before the doors opened") + ".ddr");
    const std::string other = files.at(sweepfixture::hostileFileName("Side fill \u05DE\u05D2\u05D1\u05E8") + ".ddr");
    writeHostileFile(damaged, "not a report");
    writeHostileFile(other, "nor this one");
    size_t alerts = 0;
    for (const std::vector<std::string>& request : {std::vector<std::string>{damaged}, std::vector<std::string>{damaged, other}}) {
        const std::string where = "alert of " + std::to_string(request.size()) + " failed";
        EXPECT_TRUE(opened(request).empty()) << where;
        const QPointer<QMessageBox> box = shownAlert();
        if (!box) {
            faults.fault(where, "showed no alert");
            continue;
        }
        ++alerts;
        std::vector<std::pair<std::string, std::optional<QString>>> taken;
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            QLabel* label = box->findChild<QLabel*>(QLatin1String(name));
            if (!label || label->text().isEmpty() || !(label->textInteractionFlags() & Qt::TextSelectableByMouse)) continue;
            const auto selectAll = [label] { label->setSelection(0, int(label->text().size())); };
            selectAll();
            taken.emplace_back(where + " " + name + " copy keys",
                               copies::clipboardAfter([&] { copies::pressCopyKeys(*label); }));
            selectAll();
            taken.emplace_back(where + " " + name + " drag", copies::dragOfSelection(*label));
            label->setSelection(0, 0);
        }
        box->defaultButton()->setFocus(Qt::OtherFocusReason);
        taken.emplace_back(where + " copy keys", copies::clipboardAfter([&] {
                               QTest::keyClick(box->defaultButton(), Qt::Key_C, Qt::ControlModifier);
                           }));
        for (const auto& [way, copy] : taken) {
            if (!copy) {
                faults.fault(way, "put nothing on the clipboard");
                continue;
            }
            if (copy->contains(firstStrongIsolate) || holdsLayoutBreaks(*copy))
                faults.fault(way, "carries what the window adds to show it: \"" + copyExcerpt(*copy) + "\"");
        }
        // The headline of one file names it as read; the whole alert names
        // every file, as read but for the bidirectional controls its lines
        // leave out.
        const QString headline = taken.front().second.value_or(QString());
        if (request.size() == 1 && !headline.contains(fileNameAsCopied(lastComponent(damaged))))
            faults.fault(where + " headline", "gives \"" + headline.toStdString() + "\", not the file's name as read");
        const QString whole = taken.back().second.value_or(QString());
        for (const std::string& path : request)
            if (!withoutBidiControls(whole).contains(withoutBidiControls(fileNameAsCopied(lastComponent(path)))))
                faults.fault(where + " copy keys", "gives \"" + whole.toStdString() + "\", without a file's name as read");
        if (box) box->done(0);
        walk::settle();
    }
    EXPECT_EQ(alerts, 2u);
    std::string report;
    for (const std::string& fault : faults.faults()) report += fault + "\n";
    EXPECT_TRUE(faults.faults().empty()) << "titles and alerts that do not leave with the names as read:\n" << report;
}

}  // namespace
}  // namespace rigmere::test
