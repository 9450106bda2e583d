#include "windows/common/MenuItems.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/dante/PatchPage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/QuotedText.h"
#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/PageTable.h"

namespace rigmere {

namespace {

using Column = PatchPageModel::Column;


}  // namespace

class PatchPage::Rows : public PageTableRows {
public:
    explicit Rows(PatchPageModel& model) : model_(model) {}

    int count() const override { return int(model_.rowCount()); }

    PageCell cell(int at, int column) const override {
        const PatchRow& row = model_.row(size_t(at));
        const Query& query = model_.query();
        auto marked = [&](const ShownText& text, QFont font, Tone::Choice tone) {
            return PageCell{text, std::move(font), tone, highlightRange(text.text(), query), {}};
        };
        // A device's title that says which of its name it is keeps that end.
        auto titled = [&](const ShownText& title, bool told, QFont font) {
            PageCell cell = marked(title, std::move(font), Tone::ink);
            cell.keepsEnd = told;
            return cell;
        };
        const QFont body = face(13, Faces::Weight::regular);
        const QFont name = face(13, Faces::Weight::medium);
        switch (PatchPageModel::allColumns[size_t(column)]) {
            case Column::receiver: return titled(row.rxTitle, row.rxTold, name);
            case Column::rxId: return PageCell{ShownText::number(row.rxId), ChannelFonts::channel(), Tone::inkContext, {}, {}};
            case Column::rxName: return marked(ShownText::name(row.rxName), ChannelFonts::channel(), Tone::ink);
            case Column::transmitter: return titled(row.txTitle, row.txTold, name);
            case Column::txChannel: return marked(ShownText::name(row.txChannel), ChannelFonts::channel(), Tone::ink);
            case Column::note: return PageCell{ShownText::name(row.note), body, Tone::warn, {}, {}};
            case Column::path: return marked(row.path, body, Tone::inkContext);
        }
        return {};
    }

    void sort(int column, bool ascending) override {
        model_.sortBy(PatchPageModel::allColumns[size_t(column)], ascending);
    }

private:
    PatchPageModel& model_;
};

PatchPage::PatchPage(const PresetIndex& index, const Query& query, Open open, OpenItem openItem, QWidget* parent)
    : QWidget(parent), model_(index), open_(std::move(open)), openItem_(std::move(openItem)) {
    model_.setQuery(query);
    rows_ = std::make_unique<Rows>(model_);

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

    std::vector<PageColumn> columns{{QStringLiteral("Receiver"), 150, false},
                                    {QStringLiteral("Rx #"), 44, true},
                                    {QStringLiteral("Receive channel"), 140, false},
                                    {QStringLiteral("Transmitter"), 150, false},
                                    {QStringLiteral("Tx channel"), 140, false},
                                    {QStringLiteral("Note"), 130, false},
                                    {QStringLiteral("Path"), 150, false}};
    table_ = new PageTable(std::move(columns), *rows_, 0);
    table_->activated = [this](int row) {
        if (auto device = model_.activate(size_t(row))) openDevice(*device);
    };
    table_->menuFor = [this](int row, QMenu& menu) {
        for (const auto& item : model_.menu(size_t(row))) {
            QAction* action = addMenuItem(menu, Sentence::worded(item.title));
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
    if (QAbstractButton* button = filterPicker_->button(int(filter)); button && !button->isChecked())
        button->setChecked(true);
    rowsChanged();
}

void PatchPage::rowsChanged() {
    count_->setText(model_.countText());
    table_->reload();
}

}  // namespace rigmere
