// What leaves a window is each name's own text: on every page of every
// window family, every text a user can take out (a selectable label's
// selection by the copy keys, its context menu and a drag; a table's or
// list's current cell by the copy keys; a list's rows by their context
// menu) comes without the isolates and marks the name step sets on screen,
// and with every character of the name's own, its override and its own
// isolates included. The places are found on each page, not listed. The
// hostile names hold no U+2068 of their own, so each one a copy holds is one
// the step added; each holds a closer of nothing before its override and
// leaves an isolate open at its end, so a copy holds the one and no closer
// after the other. And every search and filter field of every page, given
// marks alone, leaves its page as an empty field leaves it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

#include <QLineEdit>

#include "CopyRoutes.h"
#include "HostileFolder.h"
#include "PageWalk.h"
#include "ShownTexts.h"
#include "TypedFields.h"
#include "windows/common/VirtualList.h"

namespace rigmere::test {
namespace {

constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar rightToLeftOverride(0x202E);
constexpr QChar turnedIsolateMark(0x2065), strayCloserMark(0xFFF0);

// A hostile name's hyphen and override, and what the name holds just before
// them: its closer of nothing.
const QString hyphenAndOverride =
    QString::fromUtf8("-\u202E") + QString::fromUtf8(sweepfixture::backward.data(), qsizetype(sweepfixture::backward.size()));
const QChar closerOfNothing(0x2069);
// The isolate a hostile name leaves open at its end, closed: by a closer
// the step added, which a copy must leave out.
const QString closedAtTheEnd = QString::fromUtf8("\u2066\u2069");

// The text without its bidirectional controls and the name step's marks:
// what a shown text and its copy must agree on.
QString withoutBidiControls(QString text) {
    text.removeIf([](QChar c) {
        const ushort u = c.unicode();
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2065 && u <= 0x2069) ||
               u == 0xFFF0;
    });
    return text;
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
        if (copied->contains(turnedIsolateMark) || copied->contains(strayCloserMark))
            fault(where, "carries a mark of the name step in \"" + copyExcerpt(*copied) + "\"");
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
                } else if (auto* list = dynamic_cast<VirtualList*>(widget)) {
                    ++found["list"];
                    copyFromRow(faults, where, *list);
                }
            }
        });
    }
    // The walk reached each kind of place: the Overview's facts, the tables
    // and sidebars, the logs, the search and filter fields.
    for (const char* kind : {"selectable label", "item view", "list", "search field"}) EXPECT_GT(found[kind], 0) << kind;
    std::string report;
    for (const std::string& fault : faults.faults()) report += fault + "\n";
    EXPECT_TRUE(faults.faults().empty()) << faults.copies()
                                         << " copies taken; copies that are not the names' own text, and fields that "
                                            "take marks alone for a query:\n"
                                         << report;
}

}  // namespace
}  // namespace rigmere::test
