/*
 * Shows sources in an upper table and the destinations of the selected one below it. The model
 * holds the rows, both sorts and the selection; fillSources and fillDestinations copy rows into
 * the tables, and showSelection carries the selection to the upper table, the header and the lower
 * table. A choice by the user comes back through selectRow, and syncing_ keeps the two directions
 * from calling each other. When the sources change, fillSources must run before showSelection,
 * which looks for the selected row by its position.
 */
#include "windows/dante/SourceFlowView.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "util/QuotedText.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/DanteTable.h"

namespace rigmere {

namespace {

ShownText orDash(const std::string& text) { return text.empty() ? ShownText("—") : ShownText::name(text); }
QFont body() { return face(13, Faces::Weight::regular); }
QFont medium() { return face(13, Faces::Weight::medium); }

// Makes one table column for each entry of the model's list, in its order. Sorting and filling
// turn a column index back through that same list, so nothing may be added or moved here alone.
std::vector<DanteColumn> sourceColumns(const SourceFlowModel& model) {
    std::vector<DanteColumn> out;
    for (auto column : model.sourceColumns()) {
        const QString title = QString::fromUtf8(SourceFlowModel::sourceHeading(column));
        switch (column) {
            case SourceFlowModel::transmitter: out.push_back({title, 150}); break;
            case SourceFlowModel::txNumber: out.push_back({title, 44, true}); break;
            case SourceFlowModel::channel: out.push_back({title, 160}); break;
            case SourceFlowModel::destinations: out.push_back({title, 84, true}); break;
            case SourceFlowModel::to: out.push_back({title, 220}); break;
        }
    }
    return out;
}

// This list is fixed and has to follow the order of the DestColumn values: filling and sorting use
// the table's column index directly as such a value.
std::vector<DanteColumn> destColumns() {
    using M = SourceFlowModel;
    auto title = [](M::DestColumn c) { return QString::fromUtf8(M::destHeading(c)); };
    return {{title(M::receiver), 150},
            {title(M::rxNumber), 44, true},
            {title(M::receiveChannel), 160},
            {title(M::note), 100},
            {title(M::path), 140}};
}

}  // namespace

SourceFlowView::SourceFlowView(std::vector<SourceRow> rows, bool showDevice, Query query, Open open,
                               SourceFlowModel::PathOf pathOf, std::optional<std::string> initialSelected,
                               const RenderCue& renderCue, QWidget* parent)
    : QWidget(parent),
      model_(std::move(rows), showDevice, std::move(pathOf), std::move(initialSelected)),
      query_(std::move(query)),
      open_(std::move(open)) {
    // Applied before the tables are first filled, so what it changes in the model is in the first
    // fill.
    model_.applyRenderCue(renderCue);

    auto* split = new QSplitter(Qt::Vertical);
    // Together with the minimum heights of 140 and 110, this keeps the user from dragging either
    // half out of sight.
    split->setChildrenCollapsible(false);
    sources_ = new DanteTableView(new DanteTableModel(sourceColumns(model_)));
    sources_->setMinimumHeight(140);
    split->addWidget(sources_);

    auto* lower = new QWidget;
    lower->setMinimumHeight(110);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(30);
    // Both header versions lie in one stack, and showSelection brings the right one to the front.
    auto* headerStack = new QStackedLayout(header);
    headerNone_ = new QWidget;
    auto* noneRow = new QHBoxLayout(headerNone_);
    noneRow->setContentsMargins(16, 0, 16, 0);
    noneRow->addWidget(new ToneLabel(SourceFlowModel::noSource, body(), Tone::inkContext));
    noneRow->addStretch(1);
    headerSource_ = new QWidget;
    auto* sourceRow = new QHBoxLayout(headerSource_);
    sourceRow->setContentsMargins(16, 0, 16, 0);
    sourceRow->setSpacing(8);
    sourceName_ = new ToneLabel(ShownText(), face(13, Faces::Weight::semibold), Tone::ink);
    auto* arrow = new QLabel;
    arrow->setPixmap(Icons::icon(QStringLiteral("arrow.right")).pixmap(14, 14));
    feedText_ = new ToneLabel(ShownText(), body(), Tone::inkContext);
    sourceRow->addWidget(sourceName_);
    sourceRow->addWidget(arrow);
    sourceRow->addWidget(feedText_);
    sourceRow->addStretch(1);
    headerStack->addWidget(headerNone_);
    headerStack->addWidget(headerSource_);
    lowerLayout->addWidget(header);
    lowerLayout->addWidget(new Divider);
    destinations_ = new DanteTableView(new DanteTableModel(destColumns()));
    // A destination cannot be selected; its row only offers the menu and activation set below.
    destinations_->setSelectionMode(QAbstractItemView::NoSelection);
    lowerLayout->addWidget(destinations_, 1);
    split->addWidget(lower);
    // Spare height is shared about 3 to 2, so 100 more pixels give the sources some 60 of them.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    sources_->setQuery(query_);
    destinations_->setQuery(query_);
    sources_->sortClicked = [this](int column) {
        // Sorting moves rows while the model keeps the selection by id, so showSelection has to
        // find its new position afterwards.
        model_.sortSourcesBy(model_.sourceColumns()[size_t(column)]);
        fillSources();
        showSelection();
    };
    destinations_->sortClicked = [this](int column) {
        // The order of the destinations has no bearing on the selected source, so refilling the
        // lower table is enough.
        model_.sortDestinationsBy(column);
        fillDestinations();
    };
    // When the view does not show the device, its sources get neither a menu nor an action on
    // activation.
    if (model_.showDevice()) {
        // Gives the device that a row opens, or nothing for a row out of range or one the model
        // has no device for. The menu text and the action both ask it, so an entry is offered just
        // where it can act.
        auto sourceDevice = [this](int row) -> std::optional<SidebarItem> {
            if (row < 0 || size_t(row) >= model_.count()) return std::nullopt;
            return model_.sourceToOpen(model_.sortedRow(size_t(row)).id);
        };
        sources_->menuItem = [this, sourceDevice](int row) -> std::optional<Sentence> {
            if (sourceDevice(row)) return Sentence("Show ") + Sentence::worded(model_.sortedRow(size_t(row)).shownTitle.text());
            return std::nullopt;
        };
        sources_->menuChosen = sources_->activated = [this, sourceDevice](int row) {
            if (auto device = sourceDevice(row)) open_(*device);
        };
    }
    auto destDevice = [this](int row) -> std::optional<SidebarItem> {
        // Looks in dests_, the list the table was last filled from, so a row number means the row
        // on screen.
        if (row < 0 || size_t(row) >= dests_.size()) return std::nullopt;
        return model_.destinationToOpen(dests_[size_t(row)].id);
    };
    destinations_->menuItem = [this, destDevice](int row) -> std::optional<Sentence> {
        if (destDevice(row)) return Sentence("Show ") + Sentence::worded(dests_[size_t(row)].rxShownTitle.text());
        return std::nullopt;
    };
    destinations_->menuChosen = destinations_->activated = [this, destDevice](int row) {
        if (auto device = destDevice(row)) open_(*device);
    };

    // Both run before the connection below, so the first selection is not taken for a choice by
    // the user.
    fillSources();
    showSelection();
    connect(sources_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // showSelection is moving the current row itself; without this check that move
                // would come back through selectRow and start showSelection again.
                if (syncing_) return;
                selectRow(current.isValid() ? std::optional<int>(current.row()) : std::nullopt);
            });
}

void SourceFlowView::setRows(std::vector<SourceRow> rows, Query query) {
    // The query reaches both tables before the rows do, so the new rows are not filled under the
    // old search.
    query_ = std::move(query);
    sources_->setQuery(query_);
    destinations_->setQuery(query_);
    model_.setRows(std::move(rows));
    fillSources();
    showSelection();
}

// Takes a position in the sorted table and stores the id behind it, which stays right after a
// sort. No row, or one out of range, clears the selection.
void SourceFlowView::selectRow(std::optional<int> row) {
    if (row && *row >= 0 && size_t(*row) < model_.count()) model_.select(model_.sortedRow(size_t(*row)).id);
    else model_.select(std::nullopt);
    showSelection();
}

void SourceFlowView::fillSources() {
    const bool deviceFace = !model_.showDevice();
    sources_->tableModel()->setRows(int(model_.count()), [this, deviceFace](int row, int column) {
        const SourceRow& r = model_.sortedRow(size_t(row));
        DanteCell cell;
        cell.font = body();
        switch (model_.sourceColumns()[size_t(column)]) {
            case SourceFlowModel::transmitter:
                cell.text = r.shownTitle;
                cell.font = medium();
                cell.highlight = true;
                break;
            case SourceFlowModel::txNumber:
                cell.text = ShownText::number(r.txId);
                cell.font = ChannelFonts::channel();
                cell.tone = Tone::inkContext;
                break;
            case SourceFlowModel::channel:
                cell.text = orDash(r.label);
                // Where the device is not shown, channels that feed at least one destination stand
                // out in the medium face; with 0 feeds they keep the regular one.
                cell.font = deviceFace && r.feeds >= 1 ? ChannelFonts::channelMedium() : ChannelFonts::channel();
                cell.highlight = true;
                break;
            case SourceFlowModel::destinations: cell.text = ShownText::number(r.feeds); break;
            case SourceFlowModel::to:
                cell.text = r.shownTo;
                cell.tone = Tone::inkContext;
                cell.highlight = true;
                // Repeats the cell's text in full, for a list too long for its column.
                cell.tooltip = cell.text;
                break;
        }
        return cell;
    });
    // The sort must hold at least one key. The key names a column and not its place, so the place
    // is looked up in the list shown; if the column is not in it, no sort mark is set.
    const SortKey lead = model_.sourceSort().front();
    const auto columns = model_.sourceColumns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == lead.column) sources_->showSort(int(c), lead.ascending);
}

void SourceFlowView::fillDestinations() {
    // Copied before the table is refilled, because the cells below and the row actions index this
    // list.
    dests_ = model_.dests();
    destinations_->tableModel()->setRows(int(dests_.size()), [this](int row, int column) {
        const DestRow& r = dests_[size_t(row)];
        DanteCell cell;
        cell.font = body();
        switch (column) {
            case SourceFlowModel::receiver:
                cell.text = r.rxShownTitle;
                cell.font = medium();
                cell.highlight = true;
                break;
            case SourceFlowModel::rxNumber:
                cell.text = ShownText::number(r.rxId);
                cell.font = ChannelFonts::channel();
                cell.tone = Tone::inkContext;
                break;
            case SourceFlowModel::receiveChannel:
                cell.text = orDash(r.rxName);
                cell.font = ChannelFonts::channel();
                cell.highlight = true;
                break;
            case SourceFlowModel::note:
                cell.text = ShownText::name(r.note);
                cell.tone = Tone::warn;
                break;
            case SourceFlowModel::path:
                cell.text = r.path;
                cell.tone = Tone::inkContext;
                cell.highlight = true;
                break;
        }
        return cell;
    });
    const SortKey lead = model_.destSort().front();
    // The key's column serves as the index directly, as destColumns keeps the order of those
    // values.
    destinations_->showSort(lead.column, lead.ascending);
}

void SourceFlowView::showSelection() {
    syncing_ = true;
    // An id that is no longer among the rows gives no position, and the table is then cleared as
    // if nothing were selected.
    const auto position = model_.selected() ? model_.positionOf(*model_.selected()) : std::nullopt;
    if (position) {
        // The cell the user clicked stays the current one: a copy takes it.
        const QModelIndex current = sources_->currentIndex();
        // With the cell at row 4, column 2 current, position 4 keeps column 2, while position 7
        // starts at column 0.
        const int column = current.isValid() && current.row() == int(*position) ? current.column() : 0;
        const QModelIndex index = sources_->model()->index(int(*position), column);
        sources_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sources_->scrollTo(index);
    } else {
        sources_->selectionModel()->clearSelection();
        // clearSelection leaves the current cell as it is, so that is reset on its own.
        sources_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;

    const SourceRow* current = model_.current();
    // Without a source the labels keep their old text, which does no harm while the other header
    // is in front.
    if (current) {
        sourceName_->setText(SourceFlowModel::sourceName(*current) + " @ " + current->shownTitle);
        feedText_->setText(SourceFlowModel::feedText(*current));
    }
    // The stack is the layout of the widget that holds headerNone_, so it is reached from there
    // and not kept in a member.
    static_cast<QStackedLayout*>(headerNone_->parentWidget()->layout())->setCurrentWidget(current ? headerSource_ : headerNone_);
    fillDestinations();
}

// Reads the labels that showSelection last filled, giving the source's name, " @ ", its device, an
// arrow and the feed text. The check comes first because those labels are stale when nothing is
// selected.
QString SourceFlowView::destinationsHeader() const {
    if (!model_.current()) return QString::fromUtf8(SourceFlowModel::noSource);
    return sourceName_->text() + QStringLiteral(" → ") + feedText_->text();
}

}  // namespace rigmere
