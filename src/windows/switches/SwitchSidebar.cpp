/*
 * Draws the rig's views and switches as one list and keeps the choice across searches. rebuild()
 * makes a model from the rig and the query, flattens it into Rows and gives these to the list,
 * which asks them to paint and reports a selected row through onSelect. Rows points into the
 * model, and the list into Rows, so the three must be replaced in a fixed order. selection_ holds
 * the chosen item and not a row number, since row numbers shift with the search.
 */
#include "windows/switches/SwitchSidebar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/Tone.h"
#include "windows/common/VirtualList.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/common/LaidText.h"
#include "windows/common/MarkedGlyphs.h"
#include "windows/common/ParagraphDirection.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

// The model's sections flattened into list rows: a header row before each
// section's rows.
class SwitchSidebar::Rows : public VirtualListRows {
public:
    struct Entry {
        const SwitchSidebarModel::Section* section = nullptr;
        const SwitchSidebarModel::Row* row = nullptr;  // none for a header
    };

    // Two sections with 2 and 3 rows give 7 entries: headers at 0 and 3, rows at 1 to 2 and 4 to
    // 6. The entries point into the model, so it must outlive them unchanged.
    explicit Rows(const SwitchSidebarModel& model) {
        for (const auto& section : model.sections) {
            entries.push_back({&section, nullptr});
            for (const auto& row : section.rows) entries.push_back({&section, &row});
        }
    }

    int count() const override { return int(entries.size()); }
    double height(int row, double) const override { return entries[size_t(row)].row ? 26 : 28; }

    void paint(QPainter& painter, int index, const QRectF& rect, bool selected) const override {
        const Entry& entry = entries[size_t(index)];
        painter.save();
        if (!entry.row) {
            painter.setFont(Faces::sans(11, Faces::Weight::semibold));
            painter.setPen(Tone::inkFaint());
            painter.drawText(rect.adjusted(12, 0, -8, -4), Qt::AlignLeft | Qt::AlignBottom,
                             shownText(entry.section->header));
            painter.restore();
            return;
        }
        if (selected) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Tone::faded(Tone::selection(), 0.25));
            painter.drawRoundedRect(rect.adjusted(6, 1, -6, -1), 5, 5);
        }
        double x = titleLeft(*entry.row, rect);
        if (!entry.row->symbol.empty()) {
            const QPixmap icon = Icons::pixmap(QString::fromStdString(entry.row->symbol), 16, Tone::selection(),
                                               painter.device()->devicePixelRatioF());
            painter.drawPixmap(QPointF(rect.left() + 14, rect.center().y() - 8), icon);
        }
        const QFont font = titleFont();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QString text = shownText(entry.row->title.text);
        // In a row from 0 to 220 with a symbol, the title starts at 38 and has 220 - 10 - 38 = 172
        // points before it is cut.
        const QString shown = elidedLine(text, metrics, rect.right() - 10 - x, elision(*entry.row));
        // Centres ascent and descent together: in a 26 point row with ascent 12 and descent 4, the
        // baseline is 13 + 4 = 17 and the text runs from 5 to 21.
        const double baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        // A match is marked only where it stands whole before the cut.
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        // For "core-s…" whole is 6: a match on the first 4 characters is marked, one that runs
        // from 5 to 11 is not. After a middle cut the later characters have moved, so their
        // offsets no longer fit.
        const qsizetype whole = cut < 0 ? shown.size() : cut;
        if (entry.row->title.match)
            if (auto range = utf16Range(entry.row->title.text.text(), *entry.row->title.match);
                range && range->begin + range->length <= whole) {
                MarkedGlyphs::paint(painter, shown, font, *range, x, baseline - metrics.ascent(), metrics.height(),
                                    Tone::highlight());
            }
        painter.setPen(Tone::ink());
        ParagraphDirection::keep(painter);
        painter.drawText(QPointF(x, baseline), shown);
        painter.restore();
    }

    // The whole title of a row whose title the row cuts; none otherwise.
    std::optional<ShownText> cutTitle(int index, const QRectF& rect) const {
        const Entry& entry = entries[size_t(index)];
        if (!entry.row) return std::nullopt;
        const QString text = shownText(entry.row->title.text);
        // Font, room and elision must be the same as in paint(), or the tooltip would appear for
        // whole titles or be missing for cut ones.
        const double room = rect.right() - 10 - titleLeft(*entry.row, rect);
        if (elidedLine(text, titleFont(), room, elision(*entry.row)) == text) return std::nullopt;
        return entry.row->title.text;
    }

    std::vector<Entry> entries;

private:
    static QFont titleFont() { return Faces::sans(13); }
    static Qt::TextElideMode elision(const SwitchSidebarModel::Row& row) {
        // A row told apart by its ending keeps that ending, with the cut in the middle.
        return row.tellsAtEnd ? Qt::ElideMiddle : Qt::ElideRight;
    }
    static double titleLeft(const SwitchSidebarModel::Row& row, const QRectF& rect) {
        return rect.left() + 14 + (row.symbol.empty() ? 0 : 24);
    }
};

SwitchSidebar::SwitchSidebar(std::shared_ptr<const SwitchRig> rig, QWidget* parent)
    : QWidget(parent), rig_(std::move(rig)), list_(new VirtualList(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    // A sidebar shows its bar only when the switches run past the bottom.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->onSelect = [this](int row) {
        const auto& entry = rows_->entries[size_t(row)];
        if (!entry.row) {
            // A header is no choice: the selection stays where it was.
            setSelection(selection_);
            return;
        }
        selection_ = entry.row->item;
        if (chosen) chosen(entry.row->item);
    };
    list_->viewport()->installEventFilter(this);
    rebuild();
    applyTones();
}

std::optional<ShownText> SwitchSidebar::toolTipAt(const QPoint& viewportPoint) const {
    const auto row = list_->rowAt(viewportPoint);
    if (!row) return std::nullopt;
    return rows_->cutTitle(*row, list_->rowRect(*row));
}

bool SwitchSidebar::eventFilter(QObject* watched, QEvent* event) {
    // The viewport, not the list, receives the tooltip events, so their positions suit rowAt() as
    // they are.
    if (watched != list_->viewport() || event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    return CutTextTip::show(*help, list_->viewport(), toolTipAt(help->pos()));
}

// The list is a child widget and is deleted after rows_, so it must let go of the rows first.
SwitchSidebar::~SwitchSidebar() { list_->setRows(nullptr); }

void SwitchSidebar::rebuild() {
    auto model = std::make_unique<SwitchSidebarModel>(*rig_, query_);
    auto rows = std::make_unique<Rows>(*model);
    // The list gets the new rows while the old ones still exist; the old model and rows are freed
    // only after that, so the list is not left with a dead pointer.
    list_->setRows(rows.get());
    model_ = std::move(model);
    rows_ = std::move(rows);
    list_->rowsChanged();
    // The item may now be at another row, or at none.
    setSelection(selection_);
}

void SwitchSidebar::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

std::optional<int> SwitchSidebar::rowOf(const SwitchItem& item) const {
    for (size_t i = 0; i < rows_->entries.size(); ++i)
        if (rows_->entries[i].row && rows_->entries[i].row->item == item) return int(i);
    return std::nullopt;
}

void SwitchSidebar::setSelection(const std::optional<SwitchItem>& item) {
    selection_ = item;
    // An item the search hides leaves the list without a selected row, yet selection_ keeps it, so
    // it is selected again when a later query shows it.
    list_->setSelectedRow(item ? rowOf(*item) : std::nullopt);
    list_->viewport()->update();
}

void SwitchSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTones();
}

void SwitchSidebar::applyTones() {
    // The column behind the list paints the ground of the appearance shown.
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
}

}  // namespace rigmere
