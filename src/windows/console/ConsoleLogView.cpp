/*
 * Runs the log page: its pickers and the search decide which lines are kept, and the list shows
 * them. Each change ends in refilter(), which hands copies of the filters and the search to a
 * queue; the result comes back to showLines(), which updates the model, the count and the list. A
 * shared counter marks the latest request so that older results are dropped. The width of the rows
 * is shared in the same way, so that long lists can have their heights estimated along with the
 * choice.
 */
#include "windows/common/SegmentedPicker.h"
#include "windows/console/ConsoleLogView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/PageFrame.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/RowCopy.h"
#include "windows/common/Faces.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/StatTile.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/VirtualList.h"
#include "windows/console/ConsoleLogRows.h"

namespace rigmere {
namespace {

// Shows the rows' tooltips (the load chips') over the list.
class ListToolTips : public QObject {
public:
    // The list is the parent and so deletes this filter. The rows are held by reference and must
    // stay alive while tooltips can be asked for.
    ListToolTips(VirtualList* list, const ConsoleLogRows& rows) : QObject(list), list_(list), rows_(rows) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        std::optional<ShownText> text;
        if (const auto row = list_->rowAt(help->pos())) {
            // Rows stand in the list's content; the point is in its viewport.
            const QPointF point(help->pos().x(), help->pos().y() + list_->verticalScrollBar()->value());
            // The filter sits on the viewport, so the event's position ignores scrolling: at y =
            // 20 with the list scrolled by 300, the point is at 320, in the same coordinates as
            // rowRect().
            text = rows_.toolTip(*row, list_->rowRect(*row), point);
        }
        return CutTextTip::show(*help, list_->viewport(), text);
    }

private:
    VirtualList* list_;
    const ConsoleLogRows& rows_;
};

}  // namespace

// file_ is declared before model_ and is therefore set first, which lets the model be built from
// *file_ after the argument was moved. The shared pointer keeps the log alive for the model's use.
ConsoleLogView::ConsoleLogView(std::shared_ptr<const ConsoleFile> file,
                               std::shared_ptr<const ConsoleLogPageModel::Facts> facts,
                               std::shared_ptr<const Advances> advances, Query query, QWidget* parent)
    : QWidget(parent), file_(std::move(file)), model_(*file_, *file_->log(), std::move(facts)), query_(std::move(query)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(*file_));
    column->addWidget(new Divider(this));

    rows_ = std::make_unique<ConsoleLogRows>(model_);
    rows_->setAdvances(std::move(advances));
    list_ = new VirtualList(this);
    offerRowCopy(*list_, [this](int row) { return rows_->copyText(row); });
    list_->viewport()->installEventFilter(new ListToolTips(list_, *rows_));
    column->addWidget(list_, 1);

    auto* noLine = new ToneLabel(ConsoleLogPageModel::noLine, Faces::sans(13), Tone::inkContext);
    noLine_ = new QWidget(this);
    auto* noLineLayout = new QVBoxLayout(noLine_);
    noLineLayout->setContentsMargins(20, 20, 20, 20);
    noLineLayout->addWidget(noLine);
    noLineLayout->addStretch(1);
    column->addWidget(noLine_, 1);

    // Nothing shows until the first lines are chosen.
    list_->setVisible(false);
    noLine_->setVisible(false);
    // Comes last because it reads both the Show picker and rows_.
    refilter();
}

// Members are destroyed before QWidget deletes its children, so rows_ would be gone while list_
// still pointed to it.
ConsoleLogView::~ConsoleLogView() {
    // The list paints from the rows object: let go of it first.
    list_->setRows(nullptr);
}

QWidget* ConsoleLogView::buildHeader(const ConsoleFile&) {
    auto* header = new QWidget(this);
    auto* stack = new QVBoxLayout(header);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    stack->addWidget(new PageTitle(ConsoleLogPageModel::title, model_.subtitle()));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const auto& tile : model_.tiles())
        tiles->addWidget(new StatTile(tile.value, tile.label, tile.warn, false), 0, Qt::AlignVCenter);
    tiles->addStretch(1);
    stack->addLayout(tiles);
    stack->addWidget(buildControls());
    return header;
}

QWidget* ConsoleLogView::buildControls() {
    auto* controls = new QWidget;
    // One line where the page is wide enough; at the window's least width
    // the pickers take more than the page, and the row goes on below
    // rather than drawing one control over the next.
    auto* row = new TileFlowLayout(controls, 12, 8);
    row->setCentredRows(true);
    row->setLastAtRightEdge(true);

    auto* segments = new SegmentedPicker;
    segments->setFixedWidth(360);
    show_ = segments->group();
    const auto& showTitles = ConsoleLogPageModel::showTitles();
    // A segment's id is its index and is cast straight back to Show, so the titles must be in the
    // order of that enum's values.
    for (int i = 0; i < int(showTitles.size()); ++i)
        segments->addSegment(showTitles[size_t(i)], i)->setChecked(i == int(filters_.show));
    // idClicked is sent for a user's click but not for setChecked(), so this handler needs no
    // check of quiet_.
    connect(show_, &QButtonGroup::idClicked, this, [this](int id) {
        filters_.show = ConsoleLogPageModel::Show(id);
        refilter();
    });
    row->addWidget(segments);

    kind_ = new QComboBox;
    kind_->setFixedWidth(210);
    // The items are added before the signal is connected. The first one moves the index from -1 to
    // 0, which would otherwise call refilter() while rows_ is still null.
    for (const auto& item : model_.kindItems()) kind_->addItem(shownText(item.title));
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (quiet_ || i < 0) return;
        filters_.kind = model_.kindItems()[size_t(i)].kind;
        refilter();
    });
    row->addWidget(kind_);

    day_ = new QComboBox;
    day_->setFixedWidth(190);
    for (const auto& item : model_.dayItems()) day_->addItem(shownText(item.title));
    connect(day_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (quiet_ || i < 0) return;
        filters_.day = model_.dayItems()[size_t(i)].day;
        refilter();
    });
    row->addWidget(day_);

    newestFirst_ = new QCheckBox(QStringLiteral("Newest first"));
    newestFirst_->setChecked(filters_.newestFirst);
    connect(newestFirst_, &QCheckBox::toggled, this, [this](bool on) {
        if (quiet_) return;
        filters_.newestFirst = on;
        refilter();
    });
    row->addWidget(newestFirst_);

    count_ = new ToneLabel(ShownText(), Faces::mono(11), Tone::inkFaint);
    count_->setFixedWidth(120);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Added last, since the layout puts its last item at the right edge.
    row->addWidget(count_);
    return controls;
}

void ConsoleLogView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    refilter();
}

void ConsoleLogView::setFilters(const ConsoleLogPageModel::Filters& filters) {
    filters_ = filters;
    // Setting the pickers sends their change signals. While quiet_ is set those handlers do
    // nothing, so one refilter() at the end replaces up to three. A kind or day that has no item
    // leaves its picker as it was, though filters_ still holds the value.
    quiet_ = true;
    if (auto* button = show_->button(int(filters_.show))) button->setChecked(true);
    for (size_t i = 0; i < model_.kindItems().size(); ++i)
        if (model_.kindItems()[i].kind == filters_.kind) kind_->setCurrentIndex(int(i));
    for (size_t i = 0; i < model_.dayItems().size(); ++i)
        if (model_.dayItems()[i].day == filters_.day) day_->setCurrentIndex(int(i));
    newestFirst_->setChecked(filters_.newestFirst);
    quiet_ = false;
    refilter();
}

void ConsoleLogView::refilter() {
    // The Show picker keeps its value while a kind overrides it.
    for (auto* button : show_->buttons()) button->setEnabled(!filters_.kind);
    const uint64_t asked = ++*asked_;
    // The lines' quick widths come with the first lines, when nobody has them yet.
    std::function<Advances(const ConsoleLog&)> advancesOf;
    // Only the first request carries this walk. Later ones, made while it is still under way,
    // would otherwise repeat it over every line.
    if (!rows_->advances() && asked == 1) advancesOf = rows_->advancesMaker();
    // The log is read already: the pick never waits behind another file's read.
    ReadQueue::runFor(this, [this, file = file_, filters = filters_, query = query_, latest = asked_, asked,
                             advancesOf, estimator = rows_->estimator(), rowsWidth = rowsWidth_]() mutable -> ReadQueue::Then {
        std::shared_ptr<const Advances> advances;
        // Done before the first check for a newer request: no later request would make these
        // widths, so they are finished and delivered even when this choice of lines is dropped.
        if (advancesOf) advances = std::make_shared<const Advances>(advancesOf(*file->log()));
        const auto overtaken = [&] { return *latest != asked; };
        auto lines = std::make_shared<std::vector<size_t>>();
        if (!overtaken()) *lines = ConsoleLogPageModel::choose(*file->log(), filters, query, overtaken);
        auto estimated = std::make_shared<std::optional<RowHeights>>();
        const double width = rowsWidth->load();
        // A width of 0 means the page has not been laid out yet. Then, or with fewer than 20,000
        // lines, no heights are sent and the list is given the rows alone.
        if (!overtaken() && lines->size() >= estimatedAwayFrom && width > 0) {
            // The copy was taken before the walk and lacks its widths.
            if (advances) estimator.advances = advances;
            std::vector<double> heights;
            heights.reserve(lines->size());
            // Heights are added in the order of the chosen lines, so entry i belongs to row i of
            // the list.
            for (const size_t line : *lines) heights.push_back(estimator(*file->log(), line, width));
            estimated->emplace().reset(std::move(heights), width);
        }
        return [this, query, lines, latest, asked, advances, estimated] {
            if (advances) {
                rows_->setAdvances(advances);
                if (advancesWalked) advancesWalked(advances);
            }
            // Checked again because a newer request may have come after the walk ended: if request
            // 4 finishes once 5 has been asked, its lines are not shown.
            if (*latest == asked) showLines(query, std::move(*lines), std::move(*estimated));
        };
    }, ReadQueue::Lane::pages);
}

void ConsoleLogView::showLines(Query query, std::vector<size_t> lines, std::optional<RowHeights> estimated) {
    // The model changes first, since the count text and the rows object both read the shown lines
    // from it.
    model_.show(std::move(query), std::move(lines));
    count_->setText(model_.countText());
    const bool empty = model_.shown().empty();
    list_->setVisible(!empty);
    noLine_->setVisible(empty);
    if (estimated)
        list_->setRows(rows_.get(), std::move(*estimated));
    else
        list_->setRows(rows_.get());
}

void ConsoleLogView::resizeEvent(QResizeEvent* event) {
    // A request already queued reads this width when it reaches its estimates, so it may use a
    // newer width than the one at the time it was asked. Resizing does not itself choose the lines
    // again.
    QWidget::resizeEvent(event);
    // The list spans the page.
    rowsWidth_->store(list_->overflowingRowsWidth(width()));
}

// Uses the same raw text as the list's own row copy, so both give the whole line even where the
// row shows it cut.
void ConsoleLogView::copyRow(int row) const {
    copied::putFileText(rows_->copyText(row));
}

}  // namespace rigmere
