/*
 * Shows sections of rows as one flat list and reports when its current row changes.
 * IntercomSidebarRows flattens the model into entries and answers the list's roles;
 * SidebarDelegate measures and paints from those roles, and asks the rows for the full text when a
 * tip is due. IntercomSidebar joins them: setModel resets the rows and then finds the selection
 * again by item, and a change of current row reaches `chosen` only while quiet_ is off. A click
 * alone does not update selection_; only setSelection does.
 */
#include "windows/intercom/IntercomSidebar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {
namespace {

constexpr int headingHeight = 28, rowHeight = 26;

// Paints a row: a heading in small faint type, or the symbol, the text with
// the search's match, and the count badge on the right.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the height matters here: 28 for a heading, 26 for a row. The width is left at 0 so that
    // long text does not widen the list.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {0, index.data(IntercomSidebarRows::headingRole).toBool() ? headingHeight : rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const QRectF r = option.rect;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.data(IntercomSidebarRows::headingRole).toBool()) {
            const QFont font = face(11, Faces::Weight::semibold);
            painter->setFont(font);
            painter->setPen(Tone::inkFaint());
            painter->drawText(r.adjusted(10, 0, -8, -4), Qt::AlignLeft | Qt::AlignBottom, text);
            painter->restore();
            return;
        }
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r.adjusted(4, 1, -4, -1), Tone::faded(Tone::selection(), 0.25));
        const QString symbol = index.data(IntercomSidebarRows::symbolRole).toString();
        if (!symbol.isEmpty()) {
            // The glyph is asked for at the device's pixel ratio, then its full pixel rect is
            // drawn into a 16 by 16 logical box, so its size on the page stays the same at every
            // ratio.
            const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QPixmap glyph = Icons::pixmap(symbol, 16, Tone::selection(), ratio);
            painter->drawPixmap(QRectF(r.left() + 14, r.center().y() - 8, 16, 16), glyph, QRectF(glyph.rect()));
        }
        const int badge = index.data(IntercomSidebarRows::badgeRole).toInt();
        if (badge > 0) {
            const QString number = QString::number(badge);
            const QRectF pill = badgeBox(r, badge);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Tone::faded(Tone::inkFaint(), 0.25));
            painter->drawRoundedRect(pill, 9, 9);
            painter->setFont(badgeFont());
            painter->setPen(Tone::inkContext());
            painter->drawText(pill, Qt::AlignCenter, number);
        }
        std::optional<Utf16Range> highlight;
        // The range travels as a QPoint, x for the start and y for the length, as data() packs it.
        // An invalid variant means no match to mark.
        if (const QVariant range = index.data(IntercomSidebarRows::highlightRole); range.isValid()) {
            const QPoint p = range.toPoint();
            highlight = Utf16Range{p.x(), p.y()};
        }
        // helpEvent measures with the same span and font. If the two differed, a tip could appear
        // for text that fits, or be missing for text that is cut.
        const auto [x, right] = textSpan(r, index);
        const LaidText laid(text, textFont(), right - x, 1, highlight);
        laid.paint(*painter, QPointF(x, r.center().y() - laid.height() / 2), Tone::ink());
        painter->restore();
    }

    // A row's own tip, or else its whole text when the row cuts it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Headings, and rows with a tip of their own, take the standard path. The rest get a tip
        // only if their text is cut.
        if (!event || event->type() != QEvent::ToolTip || !index.isValid() ||
            index.data(IntercomSidebarRows::headingRole).toBool() || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // The cast requires the list to show IntercomSidebarRows directly; a proxy model in
        // between would break it.
        const ShownText whole = static_cast<const IntercomSidebarRows*>(index.model())->textAt(index.row());
        const auto [x, right] = textSpan(option.rect, index);
        return CutTextTip::show(*event, view->viewport(),
                                CutTextTip::ifCut(LaidText(shownText(whole), textFont(), right - x, 1), whole));
    }

private:
    static QFont textFont() { return face(13, Faces::Weight::regular); }
    static QFont badgeFont() { return face(11, Faces::Weight::semibold); }

    static QRectF badgeBox(const QRectF& r, int badge) {
        // The pill is the number plus 12, but at least 20 wide: a number 7 wide gives 19 and so
        // 20, one 21 wide gives 33.
        const double w = std::max(20.0, textWidth(QString::number(badge), badgeFont()) + 12);
        return QRectF(r.right() - 10 - w, r.center().y() - 9, w, 18);
    }

    // Where a row's text starts and ends: after the symbol, before the badge.
    static std::pair<double, double> textSpan(const QRectF& r, const QModelIndex& index) {
        // With a rect from 0 to 200, text starts at 14, or at 38 after a symbol (16 for the glyph,
        // 8 of space). It ends at 190, or at 164 before a badge 20 wide, whose left edge is at
        // 170.
        double x = r.left() + 14;
        if (!index.data(IntercomSidebarRows::symbolRole).toString().isEmpty()) x += 24;
        double right = r.right() - 10;
        if (const int badge = index.data(IntercomSidebarRows::badgeRole).toInt(); badge > 0)
            right = badgeBox(r, badge).left() - 6;
        return {x, right};
    }
};

}  // namespace

// Entries hold positions in model_, so both must change inside the same reset. Sections of two
// rows and one row give five entries: heading, row, row, heading, row. A section without rows
// still gets its heading.
void IntercomSidebarRows::setModel(IntercomSidebarModel model) {
    beginResetModel();
    model_ = std::move(model);
    entries_.clear();
    for (size_t s = 0; s < model_.sections.size(); ++s) {
        entries_.push_back({s, std::nullopt});
        for (size_t r = 0; r < model_.sections[s].rows.size(); ++r) entries_.push_back({s, r});
    }
    endResetModel();
}

// Walks the entries in order and returns the first match; headings have no item and are passed
// over.
int IntercomSidebarRows::rowOf(const IntercomItem& item) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].row && model_.sections[entries_[i].section].rows[*entries_[i].row].item == item) return int(i);
    return -1;
}

std::optional<IntercomItem> IntercomSidebarRows::itemAt(int row) const {
    // Row -1, which an invalid index reports, ends here too, so clearing the current row yields no
    // item.
    if (row < 0 || size_t(row) >= entries_.size() || !entries_[size_t(row)].row) return std::nullopt;
    const Entry& e = entries_[size_t(row)];
    return model_.sections[e.section].rows[*e.row].item;
}

ShownText IntercomSidebarRows::textAt(int row) const {
    if (row < 0 || size_t(row) >= entries_.size()) return {};
    const Entry& e = entries_[size_t(row)];
    const auto& section = model_.sections[e.section];
    return e.row ? section.rows[*e.row].text : section.header;
}

int IntercomSidebarRows::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant IntercomSidebarRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= entries_.size()) return {};
    const Entry& e = entries_[size_t(index.row())];
    const auto& section = model_.sections[e.section];
    // A heading answers two roles only. The delegate reads the invalid variants for the others as
    // no symbol and no badge.
    if (!e.row) {
        if (role == Qt::DisplayRole) return shownText(section.header);
        if (role == headingRole) return true;
        return {};
    }
    const auto& row = section.rows[*e.row];
    switch (role) {
    case Qt::DisplayRole: return shownText(row.text);
    case copied::copyRole: return copiedText(row.text);
    case Qt::ToolTipRole:
        // An empty tip must come back invalid, not as an empty string: the delegate tests
        // isValid() to decide whether to offer the cut text instead.
        return row.tooltip.empty() ? QVariant() : QVariant(CutTextTip::markup(shownText(row.tooltip)));
    case headingRole: return false;
    case symbolRole: return QString::fromStdString(row.symbol);
    case badgeRole: return row.badge;
    case highlightRole:
        return row.highlight ? QVariant(QPoint(row.highlight->begin, row.highlight->length)) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags IntercomSidebarRows::flags(const QModelIndex& index) const {
    // Without flags a heading can be neither selected nor chosen by a click.
    if (!index.isValid() || size_t(index.row()) >= entries_.size() || !entries_[size_t(index.row())].row)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

IntercomSidebar::IntercomSidebar(QWidget* parent) : QWidget(parent), list_(new QListView(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setModel(&rows_);
    list_->setItemDelegate(new SidebarDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    copied::guardItemCopy(*list_);
    // Headings and rows differ in height, so the list must not take one size for all.
    list_->setUniformItemSizes(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must come after list_->setModel, which creates the selection model connected here. Giving
    // the list another model later would leave this connection on the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (quiet_ || !chosen) return;
        if (auto item = rows_.itemAt(current.row())) chosen(*item);
    });
    applyTones();
}

// A reset loses the list's current row, and the item may now sit at another position, so it is
// looked up again from selection_.
void IntercomSidebar::setModel(IntercomSidebarModel model) {
    quiet_ = true;
    rows_.setModel(std::move(model));
    quiet_ = false;
    setSelection(selection_);
}

void IntercomSidebar::setSelection(const std::optional<IntercomItem>& item) {
    // Kept even when no row shows the item, so that a later setModel that brings the row back
    // selects it again.
    selection_ = item;
    quiet_ = true;
    const int row = item ? rows_.rowOf(*item) : -1;
    if (row >= 0) {
        list_->setCurrentIndex(rows_.index(row));
    } else {
        list_->selectionModel()->clearSelection();
        // The current index is cleared along with the selection. If it stayed, clicking that same
        // row would be no change of current row, and `chosen` would not be called.
        list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    // quiet_ is a plain flag, not a count: calling setSelection inside another quiet stretch would
    // end that stretch early.
    quiet_ = false;
}

void IntercomSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The tones are read afresh on each palette change. applyTones sets the palette of the list,
    // not of this widget, so it does not trigger this handler again.
    if (event->type() == QEvent::PaletteChange) applyTones();
}

void IntercomSidebar::applyTones() {
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, Tone::ground());
    palette.setColor(QPalette::Window, Tone::ground());
    palette.setColor(QPalette::Text, Tone::ink());
    list_->setPalette(palette);
    list_->viewport()->setAutoFillBackground(true);
}

}  // namespace rigmere
