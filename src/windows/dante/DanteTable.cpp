/*
 * Shows rows that a callback words cell by cell, so the table itself keeps a row count and no cell
 * text. New rows arrive through setRows, whose model reset makes the view measure its growing
 * columns and then share out the width. The delegate goes back to the model's cell() for font,
 * tone and highlight, which no item role carries. Sort clicks, row menus and activation are only
 * reported, as a column or row number, to callbacks that may be left unset.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/DanteTable.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <cmath>

#include "windows/common/ColumnFit.h"
#include "windows/common/ContextMenuRow.h"
#include "windows/common/CopiedText.h"
#include "windows/common/MenuItems.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/MarkedGlyphs.h"
#include "windows/common/ParagraphDirection.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {

namespace {

constexpr int cellRole = Qt::UserRole + 1;
// Painting, the cut test for tips and the column measuring must agree on this padding: a column
// 120 wide leaves 108 for text.
constexpr int padX = 6;
// Room a header title needs beside its text: the sort indicator and margins.
constexpr double headerSlack = 28;

}  // namespace

// There are no rows until setRows, as count_ starts at 0. The columns have no setter, so the view
// can set up its header once, in its constructor.
DanteTableModel::DanteTableModel(std::vector<DanteColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// The callback must answer for every row below count in every column, as often as asked, and what
// it captures must stay alive until the next setRows.
void DanteTableModel::setRows(int count, Cell cell) {
    // Count and callback change together between the two reset calls, so a view cannot ask the new
    // callback for an old row. The reset's end runs measureColumns, so the callback is already
    // called before setRows returns.
    beginResetModel();
    count_ = count;
    cell_ = std::move(cell);
    endResetModel();
}

// A valid parent is a cell, and cells have no children in a flat table.
int DanteTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int DanteTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DanteTableModel::data(const QModelIndex& index, int role) const {
    // Before setRows there is no callback to ask. cell() does not test for this, so its callers
    // must stay within rowCount().
    if (!index.isValid() || !cell_) return {};
    switch (role) {
        case Qt::DisplayRole: return shownText(cell_(index.row(), index.column()).text);
        case copied::copyRole: return copiedText(cell_(index.row(), index.column()).text);
        case Qt::ToolTipRole: {
            const QString tip = shownText(cell_(index.row(), index.column()).tooltip);
            // The delegate answers the table's own tips from the cell; this role serves others
            // that ask the model. An empty tip gives an invalid value instead of an empty box.
            return tip.isEmpty() ? QVariant() : QVariant(CutTextTip::markup(tip));
        }
        default: return {};
    }
}

QVariant DanteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
    if (role == Qt::DisplayRole) return columns_[size_t(section)].title;
    return {};
}

// Paints a cell in its own face and tone, with the query's first match on
// the highlight ground; only the cells in view are ever painted.
class DanteTableView::Delegate : public QStyledItemDelegate {
public:
    // The view is also the parent, so the delegate goes with it and the reference holds.
    explicit Delegate(DanteTableView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Each call words the cell anew, so it is taken once per paint and kept.
        const DanteCell cell = view_.model_->cell(index.row(), index.column());
        const bool selected = option.state & QStyle::State_Selected;
        // The tones of the appearance painted now, not of the palette the
        // view was made with.
        painter->fillRect(option.rect, option.features & QStyleOptionViewItem::Alternate
                                           ? Tone::faded(Tone::cell(), 0.9)
                                           : Tone::ground());
        // A selected row stays marked while the focus is elsewhere, only more faintly.
        if (selected) painter->fillRect(option.rect, Tone::faded(Tone::selection(), view_.hasFocus() ? 0.35 : 0.2));
        const QRect box = option.rect.adjusted(padX, 0, -padX, 0);
        const QFontMetricsF metrics(cell.font, painter->device());
        const QString whole = shownText(cell.text);
        const QString shown = elidedLine(whole, metrics, box.width());
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(cell.font);
        double x = box.left();
        // QRect::right() is the last pixel inside, hence the 1. A box from 6 with width 108 has
        // right() 113, so a text 40 wide starts at 74 and ends at 114.
        if (cell.alignment & Qt::AlignRight) x = box.right() + 1 - metrics.horizontalAdvance(shown);
        // Centres the line's height and then goes down by the ascent: in a box 24 high, a font of
        // height 16 and ascent 12 has its baseline at 4 + 12 = 16.
        const double baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        ParagraphDirection::keep(*painter);
        if (cell.highlight && !view_.query_.isEmpty()) {
            // What the cut keeps of the match, before its "…".
            const qsizetype mark = shown.indexOf(QChar(0x2026));
            // The match is found in the whole text but marked in the cut one. For "Stage Box 1"
            // cut to "Stage Bo…", kept is 8; a match on "Box" begins at 6 and would end at 9, so
            // it is held to 8 and two characters are marked.
            const int kept = int(mark < 0 ? shown.size() : mark);
            if (auto range = highlightRange(cell.text.text(), view_.query_); range && range->begin < kept) {
                const int end = std::min(range->begin + range->length, kept);
                // The mark goes down before the text, which would otherwise be covered.
                MarkedGlyphs::paint(*painter, shown, cell.font, Utf16Range{range->begin, end - range->begin}, x,
                                    baseline - metrics.ascent(), metrics.height(), Tone::highlight());
            }
        }
        painter->setPen(cell.tone());
        painter->drawText(QPointF(x, baseline), shown);
        painter->restore();
    }

    // A constant, so that no text is measured for it; the height matches the row height the view
    // sets.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {80, 24}; }

    // A cut cell's tip gives its whole text, before the cell's own tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (!event || event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const DanteCell cell = view_.model_->cell(index.row(), index.column());
        const QRect box = option.rect.adjusted(padX, 0, -padX, 0);
        const QString whole = shownText(cell.text);
        // Uses the padding of paint(), so a tip offers the whole text when the painted one is cut.
        const bool cut = !whole.isEmpty() && elidedLine(whole, cell.font, box.width()) != whole;
        ShownText tip = cut ? cell.text : ShownText();
        // A cut cell with a tip of its own shows both with a blank line between; an uncut cell
        // without one shows nothing.
        if (!cell.tooltip.empty()) tip += (tip.empty() ? ShownText() : ShownText("\n\n")) + cell.tooltip;
        return CutTextTip::show(*event, view->viewport(), tip.empty() ? std::nullopt : std::optional<ShownText>(tip));
    }

private:
    DanteTableView& view_;
};

DanteTableView::DanteTableView(DanteTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    // The view takes the model over and deletes it with itself; the caller must pass a model and
    // not own it elsewhere.
    model_->setParent(this);
    setModel(model_);
    copied::guardItemCopy(*this);
    setItemDelegate(new Delegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control (an export's Cancel among
    // them); the arrows move between rows.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);

    QHeaderView* header = horizontalHeader();
    applyTones();
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(40);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Set before measureColumns runs, which measures the titles in the header's font.
    header->setFont(face(11, Faces::Weight::medium));
    for (int c = 0; c < int(model_->columns().size()); ++c) {
        const DanteColumn& column = model_->columns()[size_t(c)];
        header->setSectionResizeMode(c, column.fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        header->resizeSection(c, column.width);
    }
    // The columns share the width by the spare-width rule, not by
    // stretching the last one: a cut text gets the room first.
    header->setStretchLastSection(false);
    // Measuring words every row of each growing column, so it is done on a reset and not on a
    // resize, which refits from the needs already kept.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        measureColumns();
        fitColumns();
    });
    measureColumns();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (sortClicked) sortClicked(column);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (activated && index.isValid()) activated(index.row());
    });
}

// The palette of the appearance shown now; the application's palette change
// brings the other appearance's.
void DanteTableView::applyTones() {
    // Starts from the present palette, so colours not named here stay as they are.
    QPalette p = palette();
    p.setColor(QPalette::Base, Tone::ground());
    p.setColor(QPalette::AlternateBase, Tone::faded(Tone::cell(), 0.9));
    p.setColor(QPalette::Text, Tone::ink());
    p.setColor(QPalette::Button, Tone::ground());
    p.setColor(QPalette::ButtonText, Tone::inkContext());
    p.setColor(QPalette::Window, Tone::ground());
    p.setColor(QPalette::WindowText, Tone::inkContext());
    setPalette(p);
    horizontalHeader()->setPalette(p);
}

void DanteTableView::paintEvent(QPaintEvent* event) {
    // The Base colour tells which appearance the palette was made for. Once applied it matches, so
    // the repaint that setPalette causes does not set it again.
    if (palette().color(QPalette::Base) != Tone::ground()) applyTones();
    // Covers the area below the last row, which the delegate never paints. The painter is a
    // temporary that ends with this statement, before the table opens its own on the same
    // viewport.
    QPainter(viewport()).fillRect(event->rect(), Tone::ground());
    QTableView::paintEvent(event);
}

void DanteTableView::measureColumns() {
    const auto& columns = model_->columns();
    const QFontMetricsF headerMetrics(horizontalHeader()->font());
    needed_.assign(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].fixed) continue;
        double widest = headerMetrics.horizontalAdvance(columns[c].title) + headerSlack;
        for (int row = 0; row < model_->rowCount(); ++row) {
            const DanteCell cell = model_->cell(row, int(c));
            widest = std::max(widest, neededLineWidth(shownText(cell.text), cell.font) + 2 * padX);
        }
        // The wider of heading and widest cell, rounded up: a heading of 90 needs 118, a cell text
        // of 150.3 needs 162.3, so the column needs 163. Fixed columns keep 0.
        needed_[c] = std::ceil(widest);
    }
}

void DanteTableView::fitColumns() {
    // Each column starts at its least width; the room beyond goes to the
    // columns whose text is cut, then to all that may grow.
    const auto& columns = model_->columns();
    std::vector<SpareColumn> spans;
    spans.reserve(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const double least = columns[c].width;
        spans.push_back({least, c < needed_.size() ? needed_[c] : 0, !columns[c].fixed});
    }
    // The viewport's width leaves out a vertical scroll bar, so the columns do not run under it.
    fitSections(*horizontalHeader(), spans, viewport()->width());
}

void DanteTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void DanteTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) applyTones();
}

void DanteTableView::setQuery(Query query) {
    // The query changes only the marks, not the texts, so a repaint is enough and no column is
    // measured again.
    query_ = std::move(query);
    viewport()->update();
}

void DanteTableView::showSort(int column, bool ascending) {
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DanteTableView::contextMenuEvent(QContextMenuEvent* event) {
    const ContextMenuRow place = contextMenuRow(*this, *event);
    if (!place.index.isValid() || !menuItem) return;
    // The row is copied out because the menu runs its own event loop, and a reset meanwhile would
    // leave the index stale.
    const int row = place.index.row();
    auto title = menuItem(row);
    if (!title) return;
    QMenu menu(this);
    QAction* action = addMenuItem(menu, *title);
    // A dismissed menu returns null, which never equals the action.
    if (menu.exec(place.globalPlace) == action && menuChosen) menuChosen(row);
}

void DanteTableView::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key. With no callback or no current row, the key goes on to the
    // table's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && activated && currentIndex().isValid()) {
        activated(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace rigmere
