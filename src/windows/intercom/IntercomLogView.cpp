/*
 * Shows one log of a snapshot as a filtered, selectable list. The first show reads the lines on
 * the read queue; each later change of search or level marks goes through refilter, which picks
 * the lines to list and ends in showLines. The model holds the lines, the indices shown, the
 * hidden marks and the selected ids; the rows object reads the model, and the list paints from the
 * rows. Selection and anchor are kept as line ids rather than row numbers, because row numbers
 * change with each filter.
 */
#include "windows/intercom/IntercomLogView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <optional>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/MenuItems.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/VirtualList.h"
#include "windows/intercom/IntercomLogRows.h"

namespace rigmere {
namespace {

// The whole line as the Line cell's tooltip.
class LineToolTips : public QObject {
public:
    // Parented to the list, which deletes it; the rows stay the view's own.
    LineToolTips(VirtualList* list, const IntercomLogRows& rows) : QObject(list), list_(list), rows_(rows) {}

protected:
    // Returns false for other events, so that they go on to the viewport untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const LogLine* line = nullptr;
        // The tip belongs to the fourth column alone: a point left of its edge, or one with no row
        // under it, leaves the line null.
        if (const auto row = list_->rowAt(help->pos()); row && help->pos().x() >= IntercomLogRows::left(3))
            line = rows_.line(*row);
        // An empty tip is still passed to show, whose answer decides whether the event stops here.
        std::optional<ShownText> tip;
        if (line && !line->text.empty()) tip = ShownText::logLine(line->text);
        return CutTextTip::show(*help, list_->viewport(), tip);
    }

private:
    VirtualList* list_;
    const IntercomLogRows& rows_;
};

}  // namespace

// The header comes first because it makes the button, menu and count label that the closing
// refilter writes to.
IntercomLogView::IntercomLogView(std::shared_ptr<const IntercomSnapshot> snapshot, LogFile file, Query query,
                                 QWidget* parent)
    : QWidget(parent), snapshot_(std::move(snapshot)), model_(std::move(file)), query_(std::move(query)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Divider(this));
    column->addWidget(new IntercomLogHeader(this));

    // The rows keep a reference to model_, which is declared before rows_ and so is destroyed
    // after it.
    rows_ = std::make_unique<IntercomLogRows>(model_);
    list_ = new VirtualList(this);
    list_->onPress = [this](int row, Qt::KeyboardModifiers modifiers) { press(row, modifiers); };
    // The list holds no selection of its own: it asks by row, and the answer comes from the line's
    // id, so a line stays marked when a filter moves it to another row.
    list_->isSelected = [this](int row) {
        const LogLine* line = rows_->line(row);
        return line && model_.selected().count(line->id) > 0;
    };
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { openMenu(at); });
    auto* copyAction = new QAction(list_);
    copyAction->setShortcut(QKeySequence::Copy);
    // The copy key works only while the list itself has the focus, so a text field elsewhere in
    // the window keeps its own copy.
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction, &QAction::triggered, this, [this] { copy(model_.selected()); });
    list_->addAction(copyAction);
    list_->viewport()->installEventFilter(new LineToolTips(list_, *rows_));
    column->addWidget(list_, 1);
    refilter();
}

// The list is a child widget, deleted by the QWidget destructor after rows_ is already gone, so it
// has to let go of the rows first.
IntercomLogView::~IntercomLogView() { list_->setRows(nullptr); }

QWidget* IntercomLogView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 10);
    row->setSpacing(12);
    auto* title = new ToneLabel(model_.title(), Faces::sans(22, Faces::Weight::semibold), Tone::ink);
    auto* path = new ToneLabel(ShownText::name(model_.file().name), Faces::mono(11), Tone::inkFaint);
    row->addWidget(title, 0, Qt::AlignBaseline);
    row->addWidget(path, 0, Qt::AlignBaseline);
    row->addStretch(1);
    levels_ = new QToolButton;
    levels_->setIcon(Icons::icon(QStringLiteral("line.3.horizontal.decrease.circle")));
    levels_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    levels_->setPopupMode(QToolButton::InstantPopup);
    CutTextTip::set(levels_, IntercomLogModel::levelsToolTip);
    levelsMenu_ = new QMenu(levels_);
    levels_->setMenu(levelsMenu_);
    // Stays hidden until refilter finds that the log has level marks.
    levels_->hide();
    row->addWidget(levels_, 0, Qt::AlignBaseline);
    count_ = new ToneLabel(ShownText(), Faces::mono(11), Tone::inkFaint);
    // A fixed width keeps the levels button from shifting as the count's text grows or shrinks.
    count_->setFixedWidth(170);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_, 0, Qt::AlignBaseline);
    return header;
}

void IntercomLogView::buildLevelsMenu() {
    levelsMenu_->clear();
    for (const auto& level : model_.levels()) {
        // A level's mark comes from the log: through the name step, as in the rows.
        QAction* item = addMenuItem(*levelsMenu_, Sentence::name(IntercomLogModel::levelItem(level)));
        item->setCheckable(true);
        // Set before the connection below, so that the first tick does not call setLevelShown and
        // start a pick.
        item->setChecked(!model_.hidden().count(level.mark));
        const std::string mark = level.mark;
        connect(item, &QAction::toggled, this, [this, mark](bool on) { setLevelShown(mark, on); });
    }
    levelsMenu_->addSeparator();
    connect(addMenuItem(*levelsMenu_, IntercomLogModel::showEveryLevel), &QAction::triggered, this,
            [this] { showEveryLevel(); });
}

// Comes each time the page is shown; load lets only the first one through.
void IntercomLogView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

void IntercomLogView::load() {
    // asked_ covers the time between asking and the lines' arrival, when loaded() does not yet
    // hold.
    if (model_.loaded() || asked_) return;
    asked_ = true;
    ReadQueue::runFor(this, [this, snapshot = snapshot_, file = model_.file()]() -> ReadQueue::Then {
        // Kept by the snapshot, which the page holds.
        const std::vector<LogLine>* lines = &snapshot->lines(file);
        // The order matters: the menu is built from the levels the loaded model reports, and
        // refilter stops early until the model is loaded.
        return [this, lines] {
            model_.load(*lines);
            buildLevelsMenu();
            refilter();
        };
    });
}

// A query set before the lines arrive is only stored; the refilter that follows the load applies
// it.
void IntercomLogView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    refilter();
}

void IntercomLogView::setLevelShown(const std::string& mark, bool shown) {
    model_.setShown(mark, shown);
    refilter();
}

void IntercomLogView::showEveryLevel() {
    model_.showEveryMark();
    // The ticks follow without calling back into the model.
    for (QAction* item : levelsMenu_->actions()) {
        // Passes over the separator and the item that shows every level, neither of which has a
        // tick.
        if (!item->isCheckable()) continue;
        // With three marks hidden, unblocked ticks would call setLevelShown three times and start
        // three picks before the one below.
        const QSignalBlocker quiet(item);
        item->setChecked(true);
    }
    refilter();
}

// Takes the ids as given, whether or not the filters show them, and leaves the Shift-click anchor
// where it was.
void IntercomLogView::select(std::set<int64_t> ids) {
    model_.selected() = std::move(ids);
    list_->viewport()->update();
}

// Defined here because the header only declares ToneLabel, and turning it into a QLabel needs the
// full class.
QLabel* IntercomLogView::countLabel() const { return count_; }

void IntercomLogView::refilter() {
    levels_->setVisible(!model_.levels().empty());
    levels_->setText(shownText(model_.levelsTitle()));
    if (!model_.loaded()) {
        count_->setText(model_.countText());
        list_->setRows(rows_.get());
        return;
    }
    // The number goes up before the shortcut below too. If pick 4 is still walking when the search
    // is cleared, this becomes 5 and every line shows at once; pick 4 then finds 5 and is dropped
    // instead of narrowing the list again.
    const uint64_t asked = ++*picked_;
    // No search and no mark hidden keep every line: nothing to walk.
    if (query_.isEmpty() && model_.hidden().empty())
        return showLines(query_, IntercomLogModel::choose(model_.lines(), {}, query_));
    // The log is unpacked already: the pick never waits behind another file's read.
    ReadQueue::runFor(
        this,
        [this, snapshot = snapshot_, lines = &model_.lines(), hidden = model_.hidden(), query = query_,
         latest = picked_, asked]() -> ReadQueue::Then {
            // Passed into choose as well, so that a long walk can stop part way once a newer pick
            // is asked.
            const auto overtaken = [&] { return *latest != asked; };
            // Shared between the two steps: the job fills it, and the closure it returns moves it
            // into the model.
            auto shown = std::make_shared<std::vector<size_t>>();
            if (!overtaken()) *shown = IntercomLogModel::choose(*lines, hidden, query, overtaken);
            // Tested once more here, because a newer pick may have been asked after the walk ended
            // and before this runs.
            return [this, query, shown, latest, asked] {
                if (*latest == asked) showLines(query, std::move(*shown));
            };
        },
        ReadQueue::Lane::pages);
}

void IntercomLogView::showLines(Query query, std::vector<size_t> shown) {
    // The model changes first: both the count text and the rows' count() are read from it.
    model_.show(std::move(query), std::move(shown));
    count_->setText(model_.countText());
    // The selection is kept by line id: a filter never clears it.
    list_->setRows(rows_.get());
}

void IntercomLogView::press(int row, Qt::KeyboardModifiers modifiers) {
    const LogLine* line = rows_->line(row);
    if (!line) return;
    auto& selected = model_.selected();
    // Shift before any anchor is set falls through, and acts as a Ctrl-click or a plain click.
    if (modifiers & Qt::ShiftModifier && anchor_) {
        // From the anchor's row, where the filters still show it, to this one.
        const auto& shown = model_.shown();
        std::optional<int> from;
        for (size_t i = 0; i < shown.size() && !from; ++i)
            if (model_.lines()[shown[i]].id == *anchor_) from = int(i);
        // An anchor the filters hide leaves from empty, and the range is then the pressed row
        // alone. The anchor does not move, so the next Shift-click extends from the same line.
        const int first = std::min(from.value_or(row), row), last = std::max(from.value_or(row), row);
        // Ctrl with Shift adds the range to what is already selected.
        if (!(modifiers & Qt::ControlModifier)) selected.clear();
        for (int r = first; r <= last; ++r) selected.insert(rows_->line(r)->id);
    } else if (modifiers & Qt::ControlModifier) {
        // erase gives 0 for a line that was not selected, which is then added: a toggle. Toggling
        // off the last line leaves the middle-click text as it was.
        if (!selected.erase(line->id)) selected.insert(line->id);
        anchor_ = line->id;
    } else {
        selected = {line->id};
        anchor_ = line->id;
    }
    // Lines selected with the mouse are what a middle click pastes, as
    // their copy gives them.
    if (!selected.empty()) copied::putSelected(QString::fromStdString(model_.text(selected)));
}

// Where no row lies under the point, the model is asked with no id.
std::set<int64_t> IntercomLogView::menuRows(const QPoint& viewportPoint) const {
    std::optional<int64_t> id;
    if (const auto row = list_->rowAt(viewportPoint))
        if (const LogLine* line = rows_->line(*row)) id = line->id;
    return model_.menuRows(id);
}

void IntercomLogView::openMenu(const QPoint& at) {
    const std::set<int64_t> rows = menuRows(list_->viewport()->mapFrom(list_, at));
    QMenu menu(this);
    QAction* item = addMenuItem(menu, Sentence::worded(IntercomLogModel::copyTitle(rows.size())));
    // The menu opens even with nothing to copy, with its item greyed.
    item->setEnabled(!rows.empty());
    // The set is captured by value, so the lines copied are those the menu's title counted.
    connect(item, &QAction::triggered, this, [this, rows] { copy(rows); });
    menu.exec(list_->mapToGlobal(at));
}

void IntercomLogView::copy(const std::set<int64_t>& ids) const {
    // Leaves the clipboard as it was instead of emptying it.
    if (ids.empty()) return;
    copied::putFileText(QString::fromStdString(model_.text(ids)));
}

}  // namespace rigmere
