/*
 * Shows a comparison model as a heading with a picker and a button, above an error or a table of
 * changes. A change of side or query ends in refresh(), which makes the page at once or, for a
 * search over many changes, hands the work to the read queue. Both ways end in showChanges(),
 * which rebuilds the heading view and the content. A counter shared with the queued work lets a
 * newer refresh overtake an older one.
 */
#include "windows/common/SegmentedPicker.h"
#include "windows/switches/SwitchCompareView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include "windows/common/Faces.h"
#include "windows/common/FreedAway.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/ShownSentence.h"
#include "windows/switches/SwitchHeadingView.h"
#include "windows/switches/model/SwitchChangesTable.h"
#include "windows/switches/model/SwitchCompareModel.h"

namespace rigmere {
namespace {

// A button takes a single & as the mark of its shortcut letter, so "R&D" would show as "RD";
// doubled, it shows as written.
QString buttonText(const ShownText& text) { return shownText(text).replace('&', "&&"); }

}  // namespace

// page_ starts with an empty query only to be constructed; the refresh() at the end replaces it,
// once the picker and button it updates exist.
SwitchCompareView::SwitchCompareView(SwitchCompareModel& model, std::function<void()> chooseFile, const Query& query,
                                     QWidget* parent)
    : PageFrame(new QWidget, parent), model_(model), query_(query), page_(model, Query()) {
    headingRow_ = new QHBoxLayout(heading());
    headingRow_->setContentsMargins(0, 0, 0, 0);
    headingRow_->setSpacing(12);

    auto* picker = new SegmentedPicker;
    picker_ = picker;
    picker_->setFixedWidth(220);
    choices_ = picker->group();
    // The ids are 1 for older and 0 for newer; the click handler and choiceButton() rely on the
    // same pair.
    for (bool older : {true, false})
        picker->addSegment(older ? ShownText(SwitchComparePageModel::olderChoice) : ShownText(SwitchComparePageModel::newerChoice),
                           older ? 1 : 0);
    connect(choices_, &QButtonGroup::idClicked, this, [this](int id) {
        if ((id == 1) == model_.otherIsOlder()) return;
        // The page shows the changes the other way once they are compared.
        model_.setOtherIsOlder(id == 1, [page = QPointer<SwitchCompareView>(this)] {
            if (page) page->refresh();
        });
    });
    choose_ = new QPushButton;
    connect(choose_, &QPushButton::clicked, this, [chooseFile = std::move(chooseFile)] {
        if (chooseFile) chooseFile();
    });
    headingRow_->addWidget(picker_, 0, Qt::AlignTop);
    headingRow_->addWidget(choose_, 0, Qt::AlignTop);
    refresh();
}

QPushButton* SwitchCompareView::choiceButton(bool older) const {
    return static_cast<QPushButton*>(choices_->button(older ? 1 : 0));
}

void SwitchCompareView::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    refresh();
}

void SwitchCompareView::refresh() {
    using Search = SwitchComparePageModel::Search;
    // Even a refresh answered at once raises the count, so a search still queued from before it is
    // out of date: one started as 3 is dropped once the count is 4.
    const uint64_t asked = ++*asked_;
    const auto changes = model_.sharedChanges();
    // Exactly 5000 changes are still searched here; 5001 go to the queue.
    if (query_.isEmpty() || !model_.other() || !*changes || (*changes)->size() <= searchedAtOnce)
        return showChanges(Search::madeHere, nullptr);
    showChanges(Search::beingMade, nullptr);
    // Page work on rigs already read: the pages' line, never behind another file's read.
    ReadQueue::runFor(
        this,
        [this, self = model_.sharedSelf(), other = model_.other(), older = model_.otherIsOlder(), changes,
         query = query_, latest = asked_, asked]() -> ReadQueue::Then {
            const auto overtaken = [&] { return *latest != asked; };
            if (overtaken()) return {};
            auto table = std::make_shared<const StripedTable>(
                SwitchChangesTable::of(*self, *other, older, **changes, query, overtaken));
            // Rows made for a query already replaced are freed here, not by the window.
            if (overtaken()) return {};
            // Tested again, because a newer refresh can come between the making of the table and
            // this step.
            return [this, table, latest, asked]() mutable {
                if (*latest == asked)
                    showChanges(Search::made, std::move(table));
                else
                    FreedAway::letGo(std::move(table));
            };
        },
        ReadQueue::Lane::pages);
}

void SwitchCompareView::showChanges(SwitchComparePageModel::Search search,
                                    std::shared_ptr<const StripedTable> filtered) {
    // The rows shown stay until the search's rows come.
    if (search == SwitchComparePageModel::Search::beingMade && table_) return;
    page_ = SwitchComparePageModel(model_, query_, search, std::move(filtered));
    auto* headingView = new SwitchHeadingView(page_.heading);
    if (headingView_) {
        // replaceWidget() hands back the old layout item, which the caller must delete; that does
        // not delete the old view, hence the second delete.
        delete headingRow_->replaceWidget(headingView_, headingView);
        delete headingView_;
    } else {
        headingRow_->insertWidget(0, headingView, 1);
    }
    headingView_ = headingView;
    picker_->setVisible(page_.showsPicker);
    // Checking a button from code does not emit idClicked, so this starts no comparison.
    choiceButton(page_.otherIsOlder)->setChecked(true);
    choose_->setText(buttonText(page_.buttonTitle));

    clearContent();
    // A page may have neither an error nor a table, and the accessors must then give null.
    error_ = nullptr;
    table_ = nullptr;
    if (page_.error) {
        error_ = new ToneLabel(*page_.error, Faces::sans(12.5), Tone::inkContext);
        error_->setWordWrap(true);
        addContent(error_);
    }
    if (page_.changes) {
        table_ = new StripedTableView(page_.changes);
        // The page's last copy of a long table goes with its view, and is
        // freed away from the window.
        if (page_.changes->rows.size() > searchedAtOnce) FreedAway::untilGone(table_, page_.changes);
        addContent(table_);
    }
}

}  // namespace rigmere
