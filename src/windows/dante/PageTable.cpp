/*
 * Puts a QTableView over rows that the page owns. The Adaptor answers Qt's model calls and the
 * CellPainter draws, both asking PageTableRows for a cell each time and storing none. Column
 * widths come in two steps: measureColumns records what each column needs, and fitColumns shares
 * out the viewport's width by those needs. A reload does both, a resize only the second. A header
 * click sorts the rows in place and resets the adaptor, while double-clicks and context menus go
 * out through callbacks that may be unset.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/PageTable.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <cmath>

#include "windows/common/ColumnFit.h"
#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"

namespace rigmere {

namespace {

constexpr double cellPadX = 6;
constexpr int bandHeight = 24;
// Room a header title needs beside its text: the sort indicator and margins.
constexpr double headerSlack = 28;

}  // namespace

// Holds references to the table's columns and the page's rows and caches nothing, so a change in
// the rows shows as soon as the view asks again.
class PageTable::Adaptor : public QAbstractTableModel {
public:
    Adaptor(const std::vector<PageColumn>& columns, PageTableRows& rows, QObject* parent)
        : QAbstractTableModel(parent), columns_(columns), rows_(rows) {}

    // A valid parent is a cell, and cells have no children here, so the count under one is 0.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_.count(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return shownText(rows_.cell(index.row(), index.column()).text);
        // Copying has a role of its own, because the copied wording is made by a different
        // function from the displayed one.
        if (role == copied::copyRole) return copiedText(rows_.cell(index.row(), index.column()).text);
        if (role == Qt::ToolTipRole) {
            const QString tip = shownText(rows_.cell(index.row(), index.column()).tooltip);
            return tip.isEmpty() ? QVariant() : QVariant(CutTextTip::markup(tip));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && size_t(section) < columns_.size())
            return columns_[size_t(section)].title;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Cells are enabled but not selectable, in keeping with the table's lack of a selection.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // Nothing happens between the two calls because the rows have already changed by then. The
    // pair makes the view drop what it knew and ask for the count and cells again.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const std::vector<PageColumn>& columns_;
    PageTableRows& rows_;
};

// Paints a cell from the rows' own wording, with the search match marked:
// only cells in view are ever asked for.
class PageTable::CellPainter : public QStyledItemDelegate {
public:
    CellPainter(PageTableRows& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const PageCell cell = rows_.cell(index.row(), index.column());
        if (cell.text.empty()) return;
        const QRectF box = QRectF(option.rect).adjusted(cellPadX, 0, -cellPadX, 0);
        QString shown = shownText(cell.text);
        std::optional<Utf16Range> mark = cell.mark;
        // Must come before the text is laid out, since it may replace both the string and the mark
        // that LaidText is given.
        if (cell.keepsEnd) keepEnd(shown, mark, cell.font, box.width());
        // The width is held to at least 1, as the padding takes 12 off the cell and could leave
        // nothing or less in a very narrow one.
        const LaidText text(shown, cell.font, std::max(1.0, box.width()), 1, mark);
        painter->save();
        painter->setClipRect(option.rect);
        text.paint(*painter, QPointF(box.left(), box.top() + (box.height() - text.height()) / 2), cell.tone());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {80, bandHeight}; }

    // A cut cell's tip gives its whole text, before the cell's own tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Other help events, and places without a cell, keep Qt's own handling.
        if (!event || event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const PageCell cell = rows_.cell(index.row(), index.column());
        const QRectF box = QRectF(option.rect).adjusted(cellPadX, 0, -cellPadX, 0);
        ShownText tip;
        // Cutting is judged on the whole text at the width paint uses, not on a title already
        // shortened by keepEnd. The tip then holds the whole text if it was cut.
        if (!cell.text.empty())
            tip = CutTextTip::ifCut(LaidText(shownText(cell.text), cell.font, std::max(1.0, box.width()), 1), cell.text)
                      .value_or(ShownText());
        // The cell's own tip follows after a blank line, or stands alone if the text was not cut.
        // With neither, the tip is empty and show is given no text.
        if (!cell.tooltip.empty()) tip += (tip.empty() ? ShownText() : ShownText("\n\n")) + cell.tooltip;
        return CutTextTip::show(*event, view->viewport(), tip.empty() ? std::nullopt : std::optional<ShownText>(tip));
    }

private:
    // Cuts a title too wide for its cell in the middle, so its end stays in
    // view; a search match is marked only where it stands before the cut.
    static void keepEnd(QString& text, std::optional<Utf16Range>& mark, const QFont& font, double width) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= width) return;
        const QString cut = elidedLine(text, metrics, std::max(1.0, width), Qt::ElideMiddle);
        // Counts the characters left before the ellipsis; if there is none, indexOf gives -1 and
        // this becomes 0.
        const qsizetype whole = std::max<qsizetype>(0, cut.indexOf(QChar(0x2026)));
        // The mark's offsets refer to the uncut text, so they stay right only before the ellipsis.
        // With 5 characters kept, a mark at 3 of length 2 ends at 5 and stays, while one at 4 of
        // length 2 ends at 6 and is dropped.
        if (mark && mark->begin + mark->length > whole) mark.reset();
        text = cut;
    }

    PageTableRows& rows_;
};

PageTable::PageTable(std::vector<PageColumn> columns, PageTableRows& rows, int sortColumn, Widest widest,
                     QWidget* parent)
    : QTableView(parent), widest_(std::move(widest)), columns_(std::move(columns)), rows_(rows) {
    // Gets the member columns_, not the parameter, which has been moved from. The adaptor keeps a
    // reference, so it must point at the lasting copy.
    adaptor_ = new Adaptor(columns_, rows_, this);
    setModel(adaptor_);
    copied::guardItemCopy(*this);
    setItemDelegate(new CellPainter(rows_, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click takes the keyboard, so the copy keys copy the cell clicked;
    // Tab passes it by, as the table keeps no selection to move through.
    setFocusPolicy(Qt::ClickFocus);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Every row one height: the view never measures a row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The same height as the delegate's size hint; sections are fixed, so this value sets the
    // rows.
    verticalHeader()->setDefaultSectionSize(bandHeight);

    QHeaderView* header = horizontalHeader();
    header->setFont(Faces::sans(12, Faces::Weight::medium));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Set before the connection below, so showing the starting order does not sort the rows.
    header->setSortIndicator(sortColumn, Qt::AscendingOrder);
    header->setMinimumSectionSize(24);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        // Sorting comes first, so that the reset makes the view read the new order. Nothing is
        // measured again: a column's need is a maximum over the rows, which their order does not
        // change.
        rows_.sort(column, order == Qt::AscendingOrder);
        adaptor_->reset();
    });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area this position is in viewport coordinates, so indexAt takes it as it is
        // and the viewport maps it to the screen.
        const QModelIndex index = indexAt(at);
        if (!index.isValid()) return;
        QMenu menu;
        fillMenu(index.row(), menu);
        if (!menu.isEmpty()) menu.exec(viewport()->mapToGlobal(at));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && activated) activated(index.row());
    });
    // Measuring comes first because fitting reads needed_.
    measureColumns();
    fitColumns();
}

PageTable::~PageTable() = default;

void PageTable::reload() {
    // The reset makes the view take in the new row count before the columns are measured and
    // fitted to the changed rows.
    adaptor_->reset();
    measureColumns();
    fitColumns();
}

// The rows are the same here, so the model is not reset.
void PageTable::columnsMeasured() {
    measureColumns();
    fitColumns();
}

void PageTable::fillMenu(int row, QMenu& menu) const {
    // A row out of range or an unset callback leaves the menu as it was, and the right-click
    // handler shows no empty menu.
    if (row >= 0 && row < rows_.count() && menuFor) menuFor(row, menu);
}

void PageTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Only the room has changed, not the needs, so the last measurement is used again and resizing
    // reads no cells.
    fitColumns();
}

double PageTable::needOf(size_t column, double widestCell) const {
    const double title = QFontMetricsF(horizontalHeader()->font()).horizontalAdvance(columns_[column].title) + headerSlack;
    return std::ceil(std::max(title, widestCell > 0 ? widestCell + 2 * cellPadX : 0.0));
}

// Reads each row once for each column that is not fixed, so the cost grows with the whole table,
// not with the part in view. Fixed columns are skipped and keep a need of 0.
std::vector<double> PageTable::needsOfEveryRow() const {
    std::vector<double> needs(columns_.size(), 0);
    const int count = rows_.count();
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].fixed) continue;
        double widest = 0;
        for (int row = 0; row < count; ++row) {
            const PageCell cell = rows_.cell(row, int(c));
            widest = std::max(widest, neededLineWidth(shownText(cell.text), cell.font));
        }
        needs[c] = needOf(c, widest);
    }
    return needs;
}

void PageTable::measureColumns() {
    if (!widest_) {
        needed_ = needsOfEveryRow();
        return;
    }
    const std::vector<double> widest = widest_();
    needed_.assign(columns_.size(), 0);
    // The page may give fewer widths than there are columns; those left out count as 0 and so get
    // the need of their title.
    for (size_t c = 0; c < columns_.size(); ++c)
        if (!columns_[c].fixed) needed_[c] = needOf(c, c < widest.size() ? widest[c] : 0);
}

void PageTable::fitColumns() {
    // Every column starts at its least width (the table scrolls sideways
    // below that); the room left over goes first to the columns whose text
    // is cut, then to every column that is not fixed.
    std::vector<SpareColumn> spans;
    spans.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c)
        spans.push_back({double(columns_[c].width), c < needed_.size() ? needed_[c] : 0, !columns_[c].fixed});
    // The viewport's width leaves out a vertical scroll bar that takes up room, so the columns are
    // fitted to the space where cells are really drawn.
    fitSections(*horizontalHeader(), spans, viewport()->width());
}

PageRule::PageRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

void PageRule::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Tone::rule()); }

}  // namespace rigmere
