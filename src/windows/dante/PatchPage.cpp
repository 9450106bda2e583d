/*
 * Shows the patch subscriptions as a table that can be filtered and sorted, with a count above it.
 * The model holds query, filter and sort; an adapter lets the table read its rows by position.
 * Changes from setQuery and setFilter go to the model first and then through rowsChanged, which
 * refreshes count and table together. Opening a row, by activation or by its menu, ends in
 * openDevice.
 */
#include "windows/common/MenuItems.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/dante/PatchPage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/PatchCells.h"
#include "windows/dante/TableWidths.h"

namespace rigmere {

// Borrows the page's model, so it must not outlive the page, and takes the fonts once when it is
// built.
class PatchPage::Rows : public PageTableRows {
public:
    explicit Rows(PatchPageModel& model) : model_(model), faces_(TableFaces::now()) {}

    int count() const override { return int(model_.rowCount()); }

    PageCell cell(int at, int column) const override {
        return patchCell(model_.row(size_t(at)), PatchPageModel::allColumns[size_t(column)], model_.query(), faces_);
    }

    void sort(int column, bool ascending) override {
        model_.sortBy(PatchPageModel::allColumns[size_t(column)], ascending);
    }

private:
    PatchPageModel& model_;
    TableFaces faces_;
};

// index_ is declared before model_, so the pointer is in place when the model is built from
// *index_; the other order would read an empty pointer.
PatchPage::PatchPage(std::shared_ptr<const PresetIndex> index, const Query& query, Open open, OpenItem openItem,
                     TableWidths* widths, QWidget* parent)
    : QWidget(parent), index_(std::move(index)), model_(*index_), open_(std::move(open)), openItem_(std::move(openItem)) {
    model_.setQuery(query);
    rows_ = std::make_unique<Rows>(model_);
    // widths_ points at whichever store is in use; only the page's own is deleted with the page.
    if (!widths) ownWidths_ = std::make_unique<TableWidths>(this);
    widths_ = widths ? widths : ownWidths_.get();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 16, 8);
    headerRow->setSpacing(0);
    auto* segments = new SegmentedPicker;
    segments->setFixedWidth(220);
    filterPicker_ = segments->group();
    for (PatchPageModel::Filter filter : PatchPageModel::allFilters)
        segments->addSegment(ShownText::worded(PatchPageModel::rawValue(filter)), int(filter))->setChecked(filter == model_.filter());
    // idClicked comes from clicks and not from setChecked, so the button update in setFilter does
    // not call back here.
    connect(filterPicker_, &QButtonGroup::idClicked, this,
            [this](int id) { setFilter(PatchPageModel::Filter(id)); });
    headerRow->addWidget(segments);
    headerRow->addStretch(1);
    count_ = new ToneLabel(ShownText(), face(13, Faces::Weight::regular), Tone::inkContext);
    count_->setFixedWidth(220);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setTextFormat(Qt::PlainText);
    headerRow->addWidget(count_);
    column->addWidget(header);
    column->addWidget(new PageRule);

    // A position here is also the index into PatchPageModel::allColumns that cell, sort and the
    // measuring use, so both lists must keep the same order.
    std::vector<PageColumn> columns{{QStringLiteral("Receiver"), 150, false},
                                    {QStringLiteral("Rx #"), 44, true},
                                    {QStringLiteral("Receive channel"), 140, false},
                                    {QStringLiteral("Transmitter"), 150, false},
                                    {QStringLiteral("Tx channel"), 140, false},
                                    {QStringLiteral("Note"), 130, false},
                                    {QStringLiteral("Path"), 150, false}};
    std::vector<bool> grows;
    // Worked out now and copied into the function below, because `columns` itself is moved into
    // the table.
    for (const PageColumn& each : columns) grows.push_back(!each.fixed);
    // The columns fit the widest cells of the rows shown; a long patch's are
    // measured once, away from the window, its rows shown meanwhile.
    auto widest = [this, grows] {
        // Captures the shared index and nothing of the page, so the preset stays alive for a
        // measure that outlasts the page.
        const TableWidths::CellMaker cells = [index = index_] {
            // The model words the rows; made where the measure runs.
            auto words = std::make_shared<const PatchPageModel>(*index);
            return [index, words](uint32_t subscription, size_t column, const TableFaces& faces) {
                // An empty query is enough here: in patchCell it affects the mark and not the text
                // or font.
                return patchCell(words->rowOf(subscription), PatchPageModel::allColumns[column], Query(), faces);
            };
        };
        return widths_->widest(index_, index_->subscriptions().size(), cells, model_.shownSubscriptions(), grows,
                               [page = QPointer<PatchPage>(this)] {
                                   // The pointer turns null once the page is deleted, and table_
                                   // is null until the table is built, so a result at either time
                                   // is dropped.
                                   if (page && page->table_) page->table_->columnsMeasured();
                               });
    };
    table_ = new PageTable(std::move(columns), *rows_, 0, std::move(widest));
    table_->activated = [this](int row) {
        if (auto device = model_.activate(size_t(row))) openDevice(*device);
    };
    table_->menuFor = [this](int row, QMenu& menu) {
        for (const auto& item : model_.menu(size_t(row))) {
            QAction* action = addMenuItem(menu, Sentence::worded(item.title));
            // The handler keeps its own copy of the device, so it does not depend on the row still
            // being there when the item is chosen.
            connect(action, &QAction::triggered, this,
                    [this, device = SidebarItem::device(item.device, item.ordinal)] { openDevice(device); });
        }
    };
    column->addWidget(table_, 1);
    rowsChanged();
}

void PatchPage::openDevice(const SidebarItem& device) {
    if (openItem_) openItem_(device);
    else if (open_) open_(device.name);
}

PatchPage::~PatchPage() {
    // The table reads the rows until it is gone, and the rows go first.
    delete table_;
}

void PatchPage::setQuery(const Query& query) {
    model_.setQuery(query);
    rowsChanged();
}

void PatchPage::setFilter(PatchPageModel::Filter filter) {
    model_.setFilter(filter);
    // After a click the button is already checked; this brings the picker into line when the
    // filter is set from code.
    if (QAbstractButton* button = filterPicker_->button(int(filter)); button && !button->isChecked())
        button->setChecked(true);
    rowsChanged();
}

void PatchPage::rowsChanged() {
    count_->setText(model_.countText());
    table_->reload();
}

}  // namespace rigmere
