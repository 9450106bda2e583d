/*
 * Builds the page from an OverviewModel made once from the index: a header with title, tiles and
 * facts, and below it either the device table or a notice. Only the table changes later. A new
 * query or a header click updates the stored query or sort order, and refill then computes the
 * rows afresh from the index and both of these. The attention tile's click toggles a popover that
 * the page tracks but may find already gone. For an empty export the table and the attention tile
 * stay null, which the methods using them check first.
 */
#include "windows/dante/OverviewPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/PageFrame.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/StatTile.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/AttentionList.h"
#include "windows/dante/DeviceTable.h"

namespace rigmere {

namespace {

constexpr double calloutSize = 12;


Tone::Choice toneOf(OverviewModel::Tone tone) {
    switch (tone) {
        case OverviewModel::Tone::ink: return Tone::ink;
        case OverviewModel::Tone::warn: return Tone::warn;
        case OverviewModel::Tone::secondary: return Tone::inkFaint;
    }
    // Reached only by a value none of the cases names, so ink is the fallback.
    return Tone::ink;
}

// The "Need attention" tile: the bare tile, clickable.
class ClickableTile : public StatTile {
public:
    ClickableTile(const OverviewModel::Tile& tile, std::function<void()> clicked)
        : StatTile(tile.value, tile.label, tile.warn, tile.small), clicked_(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The click counts on release and only inside the tile, so dragging off before letting go
        // cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
    }

private:
    std::function<void()> clicked_;
};

// The framed notice of an export that lists no devices.
class EmptyExportNotice : public QWidget {
public:
    explicit EmptyExportNotice(const std::vector<ShownText>& lines) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        column->addWidget(new DraftLabel(OverviewModel::noticeTitle, Tone::warn, 11));
        for (const ShownText& line : lines) {
            auto* label = new ToneLabel(line, face(14, Faces::Weight::regular), Tone::ink);
            label->setWordWrap(true);
            column->addWidget(label);
        }
        column->addSpacing(4);
        auto* advice = new ToneLabel(OverviewModel::noticeAdvice, face(13, Faces::Weight::regular),
                                     Tone::inkContext);
        advice->setWordWrap(true);
        column->addWidget(advice);
        setMaximumWidth(760);
        // The wrapped lines make the height depend on the width, so the policy tells the parent
        // layout to ask for a height at the width it gives.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::cell());
        painter.setPen(QPen(Tone::faded(Tone::warn(), 0.6), 1));
        // A pen one unit wide is centred on its path, so the half-unit inset keeps the whole frame
        // line inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

// The index and the navigator are kept as references and must outlive the page, while the query is
// copied. The model is built in the initializer list because buildHeader already reads it.
OverviewPage::OverviewPage(const PresetIndex& index, const Query& query, Navigator& nav, Open open, OpenItem openItem,
                           QWidget* parent)
    : QWidget(parent),
      index_(index),
      query_(query),
      nav_(nav),
      open_(std::move(open)),
      openItem_(std::move(openItem)),
      model_(OverviewModel::build(index)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Divider);
    // Leaving here keeps table_ null, so refill does nothing and setQuery only stores the query.
    if (model_.emptyExport) {
        column->addWidget(buildNotice(), 1);
        return;
    }
    table_ = new DeviceTable(query_, model_.showNetwork, open_);
    table_->openItem = openItem_;
    table_->headerClicked = [this](DeviceTableModel::Column c) { sortBy(c); };
    column->addWidget(table_, 1);
    // Fills the table for the first time, with the query passed in and the initial sort order.
    refill();
}

QWidget* OverviewPage::buildHeader() {
    auto* header = new QWidget;
    auto* block = new QVBoxLayout(header);
    block->setContentsMargins(16, 16, 16, 16);
    block->setSpacing(10);
    block->addWidget(new PageTitle(model_.title, model_.subtitle));
    if (model_.emptyExport) return header;

    auto* tiles = new QWidget;
    auto* flow = new TileFlowLayout(tiles, 10, 10);
    for (size_t i = 0; i < model_.tiles.size(); ++i) {
        const auto& tile = model_.tiles[i];
        // The model tells by index which tile is the attention one. Its pointer is kept as the
        // anchor for the popover.
        if (i == model_.attentionTile) {
            auto* clickable = new ClickableTile(tile, [this] { attentionClicked(); });
            // The click is wired either way, and attentionClicked tests attentionOpens itself.
            // Here the flag decides only whether the tile looks clickable, through its tip and
            // cursor.
            if (model_.attentionOpens) {
                CutTextTip::set(clickable, OverviewModel::attentionTooltip);
                clickable->setCursor(Qt::PointingHandCursor);
            }
            attentionTile_ = clickable;
            flow->addWidget(clickable);
        } else {
            flow->addWidget(new StatTile(tile.value, tile.label, tile.warn, tile.small));
        }
    }
    block->addWidget(tiles);

    auto* facts = new QWidget;
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(3);
    const QFont callout = face(calloutSize, Faces::Weight::regular);
    for (size_t i = 0; i < model_.facts.size(); ++i) {
        const auto& fact = model_.facts[i];
        auto* caption = new ToneLabel(fact.caption, callout, Tone::inkFaint);
        auto* value = new ToneLabel(fact.value, callout, toneOf(fact.tone));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        copied::guardSelection(*value);
        grid->addWidget(caption, int(i), 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, int(i), 1);
    }
    // Spare width goes to the value column, so captions keep their own width and values wrap as
    // late as possible.
    grid->setColumnStretch(1, 1);
    block->addWidget(facts);
    return header;
}

QWidget* OverviewPage::buildNotice() {
    auto* space = new QWidget;
    auto* place = new QVBoxLayout(space);
    place->setContentsMargins(24, 24, 24, 24);
    // As wide as the space allows up to its most, on the leading side.
    auto* row = new QHBoxLayout;
    // The notice has the row's only stretch factor, so it grows first. Once it reaches its maximum
    // of 760, the empty stretch after it takes the rest.
    row->addWidget(new EmptyExportNotice(model_.noticeLines), 1);
    row->addStretch(0);
    place->addLayout(row);
    place->addStretch(1);
    return space;
}

// Rows and header indicator are both set from sortOrder_, so the arrow shown matches the order of
// the rows.
void OverviewPage::refill() {
    if (!table_) return;
    table_->setRows(DeviceTableModel::rows(index_, query_, sortOrder_));
    table_->showSortOrder(sortOrder_);
}

void OverviewPage::setQuery(const Query& query) {
    // An unchanged query returns before any work, so the rows are not built again for nothing.
    if (query == query_) return;
    query_ = query;
    if (!table_) return;
    // The table gets the new query before the rows that were filtered by it.
    table_->setQuery(query_);
    refill();
}

void OverviewPage::sortBy(DeviceTableModel::Column column) {
    // The next order depends on the current one as well as on the column clicked, so the result
    // replaces sortOrder_ before the rows are built again.
    sortOrder_ = DeviceTableModel::clicked(sortOrder_, column);
    refill();
}

AttentionPopover* OverviewPage::attentionPopover() const { return popover_.data(); }

void OverviewPage::attentionClicked() {
    if (!model_.attentionOpens || !attentionTile_) return;
    // A click while the list exists closes it instead of opening a second one. The QPointer turns
    // null by itself when the popover is destroyed, so the click after that opens a new list.
    if (popover_) {
        popover_->close();
        return;
    }
    popover_ = showAttentionList(attentionTile_, index_.problems(), index_, nav_, open_, openItem_);
}

}  // namespace rigmere
