/*
 * Builds the event log page and keeps its list in step with the filters and the search. Each
 * change of either ends in refilter, which picks events at once for a short log or through the
 * read queue for a long one; both ways lead to showChosen, which updates the count, the list and
 * the empty text. A counter shared with the queued work lets a newer request overtake an older
 * one. The rows object reads the view's model, so the model has to be updated before the list is
 * given its rows.
 */
#include "windows/intercom/IntercomEventLogView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "windows/common/Faces.h"
#include "windows/common/PageFrame.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/RowCopy.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/StatTile.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/VirtualList.h"
#include "windows/intercom/IntercomEventLogRows.h"

namespace rigmere {
namespace {


}  // namespace

// The model is built from *log_, which relies on log_ being declared before model_ in the class.
IntercomEventLogView::IntercomEventLogView(std::shared_ptr<const IntercomEventLog> log, Query query, QWidget* parent)
    : QWidget(parent), log_(std::move(log)), model_(*log_), query_(std::move(query)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Divider(this));

    rows_ = std::make_unique<IntercomEventLogRows>(model_);
    if (log_->events().size() > IntercomEventLogModel::chosenAtOnceUpTo) {
        // A long log's texts are read for their rows' heights once, away
        // from the window; meanwhile its rows are taken as one line each.
        rows_->awaitGuesses();
        // The work uses only its captured copies of the log and the guesser; the view's own
        // members are touched in the step it returns. That step needs list_, which is created
        // further down, so it must not run before the constructor has got there.
        ReadQueue::runFor(
            this,
            [this, log = log_, guesser = rows_->guesser()]() -> ReadQueue::Then {
                auto guesses = std::make_shared<const IntercomEventLogRows::Guesses>(guesser.of(*log));
                return [this, guesses] {
                    rows_->setGuesses(guesses);
                    list_->rowsChanged();
                };
            },
            ReadQueue::Lane::pages);
    }
    list_ = new VirtualList(this);
    // The event's position is stored, not the row, because rows move with the filters: with events
    // 9, 7, 4 shown, row 1 stores 7.
    list_->onSelect = [this](int row) { selectedEvent_ = model_.shown()[size_t(row)]; };
    // A row shows at most so many lines of its event; Copy gives it whole.
    offerRowCopy(*list_, [this](int row) { return rows_->copyText(row); });
    column->addWidget(list_, 1);

    auto* noEvent = new ToneLabel(IntercomEventLogModel::noEvent, Faces::sans(13), Tone::inkContext);
    noEvent_ = new QWidget(this);
    auto* noEventLayout = new QVBoxLayout(noEvent_);
    noEventLayout->setContentsMargins(20, 20, 20, 20);
    noEventLayout->addWidget(noEvent);
    noEventLayout->addStretch(1);
    column->addWidget(noEvent_, 1);

    // Comes last because showing the choice uses the count label, the list, the empty text and the
    // rows, which must all exist by then.
    refilter();
}

// Members are destroyed before QWidget deletes its child widgets, so without this the list would
// briefly outlive rows_ and hold a dangling pointer.
IntercomEventLogView::~IntercomEventLogView() {
    // The list paints from the rows object: let go of it first.
    list_->setRows(nullptr);
}

QWidget* IntercomEventLogView::buildHeader() {
    auto* header = new QWidget(this);
    auto* stack = new QVBoxLayout(header);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    stack->addWidget(new PageTitle(IntercomEventLogModel::title, model_.subtitle()));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    for (const auto& tile : model_.tiles())
        tiles->addWidget(new StatTile(tile.value, tile.caption, tile.warn, false), 0, Qt::AlignVCenter);
    tiles->addStretch(1);
    stack->addLayout(tiles);
    stack->addWidget(buildControls());
    return header;
}

// Each control gets its starting state before its signal is connected, so building the page does
// not set off a refilter; the constructor asks for the first one itself.
QWidget* IntercomEventLogView::buildControls() {
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* segments = new SegmentedPicker;
    segments->setFixedWidth(int(IntercomEventLogModel::floorWidth));
    segments->setAccessibleName(QStringLiteral("Show"));
    floor_ = segments->group();
    for (int i = 0; i < 3; ++i)
        segments->addSegment(IntercomEventLogModel::floorTitles[i], i)->setChecked(i == filters_.floor);
    // idClicked comes from clicks and not from setChecked, so this handler needs no quiet_ check
    // when setFilters moves the button.
    connect(floor_, &QButtonGroup::idClicked, this, [this](int id) {
        filters_.floor = id;
        refilter();
    });
    row->addWidget(segments);

    unit_ = new QComboBox;
    unit_->setFixedWidth(int(IntercomEventLogModel::unitWidth));
    unit_->setAccessibleName(QStringLiteral("Unit"));
    // A combo box shows its texts as they are: no mnemonic to escape.
    for (const auto& item : model_.unitItems()) unit_->addItem(shownText(item.title));
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means no item is current; cast to size_t it would read far outside the
        // unit items.
        if (quiet_ || i < 0) return;
        filters_.unit = model_.unitItems()[size_t(i)].unit;
        refilter();
    });
    row->addWidget(unit_);

    newestFirst_ = new QCheckBox(QStringLiteral("Newest first"));
    newestFirst_->setChecked(filters_.newestFirst);
    connect(newestFirst_, &QCheckBox::toggled, this, [this](bool on) {
        if (quiet_) return;
        filters_.newestFirst = on;
        refilter();
    });
    row->addWidget(newestFirst_);
    row->addStretch(1);

    count_ = new ToneLabel(ShownText(), Faces::mono(11), Tone::inkFaint);
    count_->setFixedWidth(int(IntercomEventLogModel::countWidth));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_);
    return controls;
}

// An equal query returns early, which spares a long log another walk over its events.
void IntercomEventLogView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    refilter();
}

// Defined here because the header only forward-declares ToneLabel, and converting it to QLabel*
// needs the full type.
QLabel* IntercomEventLogView::countLabel() const { return count_; }

void IntercomEventLogView::setFilters(const IntercomEventLogModel::Filters& filters) {
    filters_ = filters;
    // Moving the combo box and the check box emits their change signals. With quiet_ set their
    // handlers do nothing, so the whole new set of filters is applied by the one refilter at the
    // end rather than up to three times.
    quiet_ = true;
    if (auto* button = floor_->button(int(std::clamp<int64_t>(filters_.floor, 0, 2)))) button->setChecked(true);
    for (size_t i = 0; i < model_.unitItems().size(); ++i)
        if (model_.unitItems()[i].unit == filters_.unit) unit_->setCurrentIndex(int(i));
    newestFirst_->setChecked(filters_.newestFirst);
    quiet_ = false;
    refilter();
}

void IntercomEventLogView::refilter() {
    // Raising the counter marks all earlier requests as overtaken, even when this one is answered
    // at once. After two quick changes the first holds 1 while the counter reads 2, so its walk
    // gives up and its result is dropped.
    const uint64_t asked = ++*picked_;
    // A short log is walked here.
    if (log_->events().size() <= IntercomEventLogModel::chosenAtOnceUpTo) {
        model_.apply(filters_, query_);
        return showChosen();
    }
    ReadQueue::runFor(
        this,
        [this, log = log_, filters = filters_, query = query_, latest = picked_, asked]() -> ReadQueue::Then {
            // The work reads the counter through its own shared pointer, not through the view, so
            // it stays valid however long the walk takes.
            const auto overtaken = [&] { return *latest != asked; };
            auto shown = std::make_shared<std::vector<size_t>>();
            if (!overtaken()) *shown = IntercomEventLogModel::choose(*log, filters, query, overtaken);
            return [this, filters, query, shown, latest, asked] {
                // Checked again because a newer request may have come after the walk ended, and
                // because a walk that gave up may have left only part of the list. The model
                // changes only past this point, so until then it still matches the rows on screen.
                if (*latest != asked) return;
                model_.show(filters, query, std::move(*shown));
                showChosen();
            };
        },
        ReadQueue::Lane::pages);
}

void IntercomEventLogView::showChosen() {
    count_->setText(model_.countText());
    const bool empty = model_.shown().empty();
    list_->setVisible(!empty);
    noEvent_->setVisible(empty);
    // The same rows object is handed over each time, since what changed is the model behind it.
    // This comes before the selection is restored, because the row number found below counts in
    // the new list.
    list_->setRows(rows_.get());
    // The selection follows its event, not its row.
    if (selectedEvent_) {
        // Searched from the start because the order may have turned round: event 4 is row 2 in 9,
        // 7, 4 but row 0 in 4, 7, 9. If it is filtered out, selectedEvent_ is left as it is here,
        // so the event can be selected again once the filters bring it back.
        const auto& shown = model_.shown();
        const auto it = std::find(shown.begin(), shown.end(), *selectedEvent_);
        if (it != shown.end()) list_->setSelectedRow(int(it - shown.begin()));
    }
}

}  // namespace rigmere
