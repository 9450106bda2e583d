#include "PageRoutes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <set>

#include "PageWalk.h"
#include "RoutePanels.h"
#include "windows/shell/FolderPanel.h"

namespace rigmere::test::routes {

namespace {

template <typename Widget>
using Held = std::vector<QPointer<Widget>>;

// The widgets of a kind `root` shows now, held so that a step that rebuilds
// the page leaves a pointer that says so rather than one that dangles.
template <typename Widget, typename Keep>
Held<Widget> shownNow(QWidget& root, Keep keep) {
    Held<Widget> out;
    for (Widget* widget : root.findChildren<Widget*>())
        if (widget->isVisible() && widget->isEnabled() && keep(*widget)) out.emplace_back(widget);
    return out;
}

bool usable(const QWidget* widget) { return widget && widget->isVisible() && widget->isEnabled(); }

// Where a step happened, for its name: the widget's class and what it says.
std::string named(const QWidget& widget) {
    std::string out = className(widget);
    QString text;
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) text = field->placeholderText();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (!text.isEmpty()) out += " \"" + text.left(40).toStdString() + "\"";
    return out;
}

// A field the user searches or filters with: one that clears with a button
// of its own, which the windows give their search and filter fields and no
// other (a field of notes keeps what was typed).
bool isSearchField(const QLineEdit& field) { return !field.isReadOnly() && field.isClearButtonEnabled(); }

// A button that does something on a press and is neither a choice of a
// picker nor a switch that stays on (those are followed as pickers and
// filters are), nor a button that only opens a menu (read as menus are), nor
// a part of a field (a search field's clear button).
bool opens(const QAbstractButton& button) {
    if (button.isCheckable() || button.group()) return false;
    if (const auto* tool = qobject_cast<const QToolButton*>(&button); tool && tool->menu()) return false;
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push && push->menu()) return false;
    return !qobject_cast<const QLineEdit*>(button.parentWidget());
}

// A widget that is no button but is pressed as one: it shows the pointing
// hand all over (a tile that opens a list), not only over a part of it.
bool pressedAsAButton(const QWidget& widget) {
    return !qobject_cast<const QAbstractButton*>(&widget) && widget.testAttribute(Qt::WA_SetCursor) &&
           widget.cursor().shape() == Qt::PointingHandCursor;
}

void press(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->click();
        return;
    }
    const QPointF at = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// Hides a shown tip at once (QToolTip::hideText lets it linger a moment,
// and a lingering tip would be read again at the next point).
void hideTipsNow() {
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) top->hide();
}

QWidget* shownTip() {
    if (!QToolTip::isVisible()) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) return top;
    return nullptr;
}

// The windows on screen now that were not before.
std::vector<QWidget*> openedSince(QWidget& root, const std::set<QWidget*>& before) {
    std::vector<QWidget*> out;
    for (QWidget* window : windowsOnScreen(root))
        if (window != &root && !before.count(window)) out.push_back(window);
    return out;
}

void closeNow(const std::vector<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& window : windows)
        if (window) window->close();
    walk::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Hands `look` each step, with what the panels said since the last one.
class Walker {
public:
    Walker(QWidget& root, const Plan& plan, const std::function<void(const Step&)>& look)
        : root_(root), plan_(plan), look_(look) {}

    void run() {
        Panels& before = panels();
        setPanels(&panels_);
        shell::setFolderPanel([this](QWidget*, const Sentence& message, const Sentence& prompt, shell::FolderChosen done) {
            panels_.shown.push_back({"folder panel message", QString::fromStdString(message.text())});
            panels_.shown.push_back({"folder panel button", QString::fromStdString(prompt.text())});
            done(std::nullopt);
        });
        hideTipsNow();
        tips(root_, "as it opened");
        searches();
        pickers();
        presses();
        hideTipsNow();
        shell::setFolderPanel({});
        setPanels(&before);
    }

private:
    // A step that changed the page: every window on screen is read.
    void changed(const std::string& name) {
        walk::settle();
        Step step{name, windowsOnScreen(root_), {}, said()};
        for (QWidget* window : step.windows)
            if (window != &root_) step.opened.push_back(window);
        look_(step);
    }

    void tips(QWidget& window, const std::string& after) {
        if (plan_.tipStep <= 0) return;
        restingTips(window, plan_.tipStep, [&](QWidget& under, QWidget& tip) {
            look_({"the tip over " + named(under) + " (" + after + ")", {&tip}, {&tip}, said()});
        });
    }

    void searches() {
        for (const QPointer<QLineEdit>& field : shownNow<QLineEdit>(root_, isSearchField)) {
            if (!usable(field)) continue;
            const std::string where = named(*field);
            for (const QString& search : plan_.searches) {
                if (!usable(field)) break;
                // As a user types or pastes it: the field's edit signals go.
                field->setFocus();
                field->selectAll();
                field->insert(search);
                changed("typed \"" + search.toStdString() + "\" in " + where);
            }
            if (field) field->clear();
            walk::settle();
        }
    }

    void pickers() {
        for (const QPointer<QComboBox>& box : shownNow<QComboBox>(root_, [](const QComboBox&) { return true; })) {
            if (!usable(box)) continue;
            const int first = box->currentIndex();
            const std::string where = named(*box);
            for (int i = 0; i < box->count() && usable(box); ++i) {
                if (i == first) continue;
                choose(*box, i);
                changed("chose \"" + box->itemText(i).toStdString() + "\" in " + where);
            }
            if (usable(box)) choose(*box, first);
            walk::settle();
        }
        std::vector<QPointer<QButtonGroup>> groups;
        for (QButtonGroup* group : root_.findChildren<QButtonGroup*>())
            if (group->exclusive() && group->checkedButton() && usable(group->checkedButton())) groups.emplace_back(group);
        for (const QPointer<QButtonGroup>& group : groups) {
            if (!group || !usable(group->checkedButton())) continue;
            const QPointer<QAbstractButton> first = group->checkedButton();
            const QList<QAbstractButton*> buttons = group->buttons();
            for (const QPointer<QAbstractButton>& choice : Held<QAbstractButton>(buttons.begin(), buttons.end())) {
                if (!usable(choice) || choice == first) continue;
                const std::string where = named(*choice);
                choice->click();
                changed("chose " + where);
            }
            if (usable(first)) first->click();
            walk::settle();
        }
    }

    static void choose(QComboBox& box, int index) {
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    }

    void presses() {
        Held<QWidget> pressed;
        for (QWidget* widget : root_.findChildren<QWidget*>()) {
            if (!usable(widget)) continue;
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            if ((button && opens(*button)) || pressedAsAButton(*widget)) pressed.emplace_back(widget);
        }
        for (const QPointer<QWidget>& widget : pressed) {
            if (!usable(widget)) continue;
            std::set<QWidget*> before;
            for (QWidget* window : windowsOnScreen(root_)) before.insert(window);
            const std::string where = named(*widget);
            press(*widget);
            walk::settle();
            std::vector<QPointer<QWidget>> opened;
            for (QWidget* window : openedSince(root_, before)) opened.emplace_back(window);
            if (opened.empty()) continue;
            changed("pressed " + where);
            for (const QPointer<QWidget>& window : opened)
                if (window && window->isVisible()) tips(*window, "over what pressing " + where + " opened");
            closeNow(opened);
        }
    }

    std::vector<HeldText> said() {
        std::vector<HeldText> out(panels_.shown.begin() + std::ptrdiff_t(saidUpTo_), panels_.shown.end());
        saidUpTo_ = panels_.shown.size();
        return out;
    }

    QWidget& root_;
    const Plan& plan_;
    const std::function<void(const Step&)>& look_;
    RoutePanels panels_;
    size_t saidUpTo_ = 0;
};

}  // namespace

std::vector<QWidget*> windowsOnScreen(QWidget& root) {
    std::vector<QWidget*> out{&root};
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &root || !window->isVisible()) continue;
        // What pops up (a popover, a menu, a tip, a completer's list), and
        // the windows `root` opened (a sheet); no other document's.
        bool ours = window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
        for (const QWidget* up = window->parentWidget(); up && !ours; up = up->parentWidget()) ours = up == &root;
        if (ours) out.push_back(window);
    }
    return out;
}

void restingTips(QWidget& root, int step, const std::function<void(QWidget& under, QWidget& tip)>& shown) {
    std::set<QString> seen;
    hideTipsNow();
    for (int y = step / 2; y < root.height(); y += step)
        for (int x = step / 2; x < root.width(); x += step) {
            const QPoint point(x, y);
            QWidget* target = root.childAt(point);
            if (!target) target = &root;
            QHelpEvent help(QEvent::ToolTip, target->mapFrom(&root, point), root.mapToGlobal(point));
            QApplication::sendEvent(target, &help);
            if (QWidget* tip = shownTip(); tip && seen.insert(QToolTip::text()).second) shown(*target, *tip);
            hideTipsNow();
        }
}

void follow(QWidget& root, const Plan& plan, const std::function<void(const Step&)>& look) {
    Walker(root, plan, look).run();
}

}  // namespace rigmere::test::routes
