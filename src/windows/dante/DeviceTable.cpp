/*
 * Shows device rows in a flat table whose column widths follow the texts and the window. The table
 * does no sorting or filtering: its owner passes finished rows to setRows, which measures the
 * cells and then shares out the width, and a header click is only reported through headerClicked.
 * Items holds the rows and answers for their texts, while Cells reads those same rows directly to
 * paint them and to give tips. Both use the table's own column list, so it has to outlive them. A
 * double-click and the context menu both end in openRow.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/DeviceTable.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

#include "windows/common/CopiedText.h"
#include "windows/common/MenuItems.h"
#include "windows/common/ContextMenuRow.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/Tone.h"
#include "windows/common/model/SpareWidth.h"

namespace rigmere {

namespace {

using DeviceTableModel::Look;

constexpr int tableRowHeight = 24;
// Blank on each side of a cell's text, so painting, tips and column fitting all count it twice.
constexpr double cellPad = 6;
// Room a header title needs beside its text: the sort indicator and margins,
// or the margins alone.
constexpr double headerSlack = 28, headerMargin = 12;


// Painting, tips and measuring all take their font from here; a different font in one of them
// would make the widths and the cut tips disagree with what is drawn.
QFont fontOf(const DeviceTableModel::ColumnSpec& spec) {
    return face(13, spec.look == Look::markedMedium ? Faces::Weight::medium : Faces::Weight::regular);
}

}  // namespace

// The model behind the table. It keeps a reference to the table's columns, not a copy, and its
// rows are open for the table and the delegate to read; changes go through replace so that the
// view hears of them.
class DeviceTable::Items : public QAbstractTableModel {
public:
    explicit Items(const std::vector<DeviceTableModel::ColumnSpec>& columns) : columns_(columns) {}

    // A valid parent has no children here: the table is flat, and Qt asks both counts for cells
    // too.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != copied::copyRole)) return {};
        const ShownText text = DeviceTableModel::text(rows[size_t(index.row())], columns_[size_t(index.column())].column);
        // Both roles start from the same text and differ only in how it is turned into a Qt value,
        // one for showing and one for copying.
        return role == copied::copyRole ? copiedText(text) : shownText(text);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || size_t(section) >= columns_.size())
            return {};
        return QString::fromUtf8(columns_[size_t(section)].header);
    }

    void replace(std::vector<DeviceRow> next) {
        // The reset makes the view drop its indexes into the old rows, so selection and current
        // row do not survive new rows.
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

    std::vector<DeviceRow> rows;

private:
    const std::vector<DeviceTableModel::ColumnSpec>& columns_;
};

// Paints a cell: the query's first match marked in the searchable columns,
// the device name in medium weight, the type in the secondary colour.
class DeviceTable::Cells : public QStyledItemDelegate {
public:
    Cells(const DeviceTable& table, const Query& query) : table_(table), query_(query) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto& spec = table_.columns_[size_t(index.column())];
        const QRectF r = option.rect;
        // The base paint is not called, so the selection has to be filled here, before the text
        // goes over it.
        if (option.state & QStyle::State_Selected) painter->fillRect(r, Tone::faded(Tone::selection(), 0.25));
        const ShownText shown = DeviceTableModel::text(table_.items_->rows[size_t(index.row())], spec.column);
        const std::string& text = shown.text();
        std::optional<Utf16Range> mark;
        if (spec.look == Look::marked || spec.look == Look::markedMedium) {
            const Highlight h = hl(text, query_);
            // The match is found in the std::string, while the laid text is a QString counted in
            // UTF-16 units, so the range is converted before it is used as a mark.
            if (h.match) mark = utf16Range(text, *h.match);
        }
        const QFont font = fontOf(spec);
        const QColor color = spec.look == Look::secondary ? Tone::inkFaint() : Tone::ink();
        // A column 100 wide leaves 88 for the text; the lower bound of 1 keeps the layout width
        // positive in a column narrower than the padding.
        const LaidText laid(shownText(shown), font, std::max(1.0, r.width() - 2 * cellPad), 1, mark);
        painter->save();
        painter->setClipRect(r);
        laid.paint(*painter, QPointF(r.left() + cellPad, r.center().y() - laid.height() / 2), color);
        painter->restore();
    }

    // No width is suggested, because fitColumns sets the column widths.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, tableRowHeight}; }

    // A cut cell's tip gives its whole text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (!event || event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const auto& spec = table_.columns_[size_t(index.column())];
        const ShownText text = DeviceTableModel::text(table_.items_->rows[size_t(index.row())], spec.column);
        // Laid out with the font, width and single line that paint uses, so the tip's idea of a
        // cut text matches the cell on screen.
        const LaidText laid(shownText(text), fontOf(spec), std::max(1.0, option.rect.width() - 2 * cellPad), 1);
        return CutTextTip::show(*event, view->viewport(), CutTextTip::ifCut(laid, text));
    }
    void setQuery(const Query& query) { query_ = query; }

private:
    const DeviceTable& table_;
    Query query_;
};

// Columns are filled in the initialiser list because Items and Cells refer to them. The query is
// copied into the delegate, so later changes have to come through setQuery.
DeviceTable::DeviceTable(const Query& query, bool showNetwork, Open open, QWidget* parent)
    : QTableView(parent), columns_(DeviceTableModel::columns(showNetwork)), open_(std::move(open)) {
    items_ = std::make_unique<Items>(columns_);
    cells_ = std::make_unique<Cells>(*this, query);
    copied::guardItemCopy(*this);
    // The header has sections only once a model gives it columns, so this comes before the loop
    // that sets each section's mode and width.
    setModel(items_.get());
    setItemDelegate(cells_.get());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control (an export's Cancel among
    // them); the arrows move between rows.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Fixed mode and one default size give every row the same height without asking each cell for
    // a hint.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(tableRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(30);
    header->setStretchLastSection(false);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const auto& spec = columns_[i];
        header->setSectionResizeMode(int(i), spec.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        header->resizeSection(int(i), int(spec.width + (spec.resizable ? 20 : 0)));
    }
    // Only tells the owner which column was clicked. The new order shows once the owner calls
    // setRows with sorted rows and showSortOrder with the key.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && size_t(section) < columns_.size() && headerClicked) headerClicked(columns_[size_t(section)].column);
    });
    // A resizable column never shrinks below its minimum width.
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < 0 || size_t(section) >= columns_.size()) return;
        const auto& spec = columns_[size_t(section)];
        // This resize sends the signal again, but the size then equals the minimum and the test
        // fails, so it ends there: with a minimum of 90, a drag to 70 is set back to 90. A dragged
        // width lasts until fitColumns next runs.
        if (spec.resizable && size < int(spec.width)) horizontalHeader()->resizeSection(section, int(spec.width));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) activate(index.row());
    });
}

// Members are destroyed before the QTableView base, which would otherwise outlive the model it
// shows.
DeviceTable::~DeviceTable() {
    // The view lets go of model and delegate before they are destroyed.
    setModel(nullptr);
}

// The order matters: measuring reads the new rows, and fitting reads the new measurements.
void DeviceTable::setRows(std::vector<DeviceRow> rows) {
    items_->replace(std::move(rows));
    measureCells();
    fitColumns();
}

// The texts are the same at any window size, so only the sharing is done again.
void DeviceTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

// Goes through every row for each resizable column, which is why it runs only when rows change.
// Fixed columns keep 0, which fitColumns does not read.
void DeviceTable::measureCells() {
    widestCells_.assign(columns_.size(), 0);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const auto& spec = columns_[i];
        if (!spec.resizable) continue;
        const QFontMetricsF metrics(fontOf(spec));
        for (const DeviceRow& row : items_->rows)
            widestCells_[i] =
                std::max(widestCells_[i], metrics.horizontalAdvance(shownText(DeviceTableModel::text(row, spec.column))));
    }
}

// Example: a resizable column with a minimum of 120 starts at 140 and may give way to 120; if its
// widest text is 150, it needs 150 + 12 + 1 = 163. A fixed column just asks for its own width.
void DeviceTable::fitColumns() {
    // Each resizable column starts at its minimum and some slack; room the
    // window has beyond that, and the slack of columns that need less, goes
    // to the columns whose texts are cut (an address with its switch, a long
    // maker and model) before any other.
    QHeaderView* header = horizontalHeader();
    const QFontMetricsF headerMetrics(header->font());
    std::vector<SpareColumn> columns;
    columns.reserve(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        const auto& spec = columns_[i];
        SpareColumn column{spec.width + (spec.resizable ? 20 : 0), 0, spec.resizable};
        if (spec.resizable) {
            // Short of room, a column with slack (a type, an empty
            // secondary address) gives it up to its least width.
            column.least = spec.width;
            // The heading asks room for the sort arrow only where it shows:
            // counted on every column, a short firmware number's heading
            // would keep a band of blank beside it while names are cut.
            const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == int(i);
            // The cell padding is added to the result below, so it is taken off the plain
            // heading's margin here. A heading 40 wide needs 40 + 0 + 13 = 53 without the arrow
            // and 40 + 28 + 13 = 81 with it.
            const double heading = headerMetrics.horizontalAdvance(QString::fromUtf8(spec.header)) +
                                   (sorted ? headerSlack : headerMargin - 2 * cellPad);
            // A resize or a sort order can come before the first setRows, when nothing is measured
            // yet; the heading alone counts then.
            const double widest = std::max(heading, i < widestCells_.size() ? widestCells_[i] : 0.0);
            column.needed = std::ceil(widest + 2 * cellPad + 1);
        }
        columns.push_back(column);
    }
    const auto widths = shareSpareWidth(columns, viewport()->width());
    // Rounded down, so that whole pixels never add up to more than the widths shared out.
    for (size_t i = 0; i < widths.size(); ++i) horizontalHeader()->resizeSection(int(i), int(std::floor(widths[i])));
}

const std::vector<DeviceRow>& DeviceTable::rows() const { return items_->rows; }

// Changes only the marks, not which rows are shown. The view is not told by the delegate, so the
// repaint is asked for here.
void DeviceTable::setQuery(const Query& query) {
    cells_->setQuery(query);
    viewport()->update();
}

// An empty order leaves the present arrow alone, and so does a first key whose column this table
// does not have.
void DeviceTable::showSortOrder(const DeviceTableModel::SortOrder& order) {
    if (order.empty()) return;
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].column == order.front().column)
            horizontalHeader()->setSortIndicator(int(i), order.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The arrow's room moves with it.
    fitColumns();
}

// With no row, or one out of range, the menu comes back empty, not null, so callers test its
// actions.
QMenu* DeviceTable::menuFor(std::optional<int> row) {
    auto* menu = new QMenu(this);
    if (row && *row >= 0 && size_t(*row) < items_->rows.size()) {
        const DeviceRow& device = items_->rows[size_t(*row)];
        QAction* show = addMenuItem(*menu, Sentence::worded(DeviceTableModel::showItem(device)));
        // Copied into the handler, since the rows may be replaced while the menu is open.
        const SidebarItem item = device.item;
        connect(show, &QAction::triggered, this, [this, item] { openRow(item); });
    }
    return menu;
}

// Without openItem only the name is passed on, which cannot tell two devices of one name apart;
// open_ has to be set in that case.
void DeviceTable::openRow(const SidebarItem& item) {
    if (openItem) openItem(item);
    else open_(item.name);
}

void DeviceTable::activate(int row) {
    if (row < 0 || size_t(row) >= items_->rows.size()) return;
    openRow(items_->rows[size_t(row)].item);
}

void DeviceTable::contextMenuEvent(QContextMenuEvent* event) {
    const ContextMenuRow place = contextMenuRow(*this, *event);
    QMenu* menu = menuFor(place.index.isValid() ? std::optional<int>(place.index.row()) : std::nullopt);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An empty menu is never shown and so never closes, which means delete-on-close would not free
    // it.
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    // Returns at once, leaving the menu to delete itself when it closes.
    menu->popup(place.index.isValid() ? place.globalPlace : event->globalPos());
}

}  // namespace rigmere
