/*
 * Shows the cues of one group that match a query. The query and the group are the page's state:
 * changing either goes through refilter(), which builds a new model and passes its count and rows
 * to the widgets. The heading is built once, from the first model, and its widgets are then looked
 * up in it.
 */
#include "windows/console/ConsoleCuesView.h"

#include <QComboBox>
#include <QHBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/console/ConsoleCuesTable.h"

namespace rigmere {
namespace {

// The title; the group picker when the session names groups; the count.
QWidget* headingOf(const ConsoleCuesModel& model) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitle(ConsoleCuesModel::title, model.subtitle), 1);
    if (!model.groupItems.empty()) {
        auto* picker = new QComboBox;
        picker->setFixedWidth(240);
        for (const auto& item : model.groupItems) picker->addItem(shownText(item.title));
        layout->addWidget(picker, 0, Qt::AlignTop);
    }
    // Starts empty; refilter() sets its text.
    auto* count = new ToneLabel(ShownText(), Faces::mono(11), Tone::inkFaint);
    count->setFixedWidth(90);
    count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(count, 0, Qt::AlignTop);
    return row;
}

}  // namespace

// Builds a model first, because the base class needs a heading made from it before any member of
// this class exists.
ConsoleCuesView::ConsoleCuesView(const ConsoleIndex& index, Query query, QWidget* parent)
    : ConsoleCuesView(index, query, ConsoleCuesModel(index, query, 0), parent) {}

// The base is initialised before the members, so headingOf() reads the parameter before it is
// moved into model_.
ConsoleCuesView::ConsoleCuesView(const ConsoleIndex& index, Query query, ConsoleCuesModel model, QWidget* parent)
    : PageFrame(headingOf(model), parent), index_(index), query_(std::move(query)), model_(std::move(model)) {
    // Null when the model has no group items, since headingOf() then makes no picker.
    picker_ = heading()->findChild<QComboBox*>();
    // The count is the heading's one label of its own (the title's are deeper).
    for (QObject* child : heading()->children())
        if (auto* label = dynamic_cast<ToneLabel*>(child)) count_ = label;
    if (picker_)
        connect(picker_, &QComboBox::currentIndexChanged, this, [this](int i) {
            // Qt reports -1 when nothing is selected, so the index is checked before the cast to
            // size_t.
            if (i >= 0 && size_t(i) < model_.groupItems.size()) setGroup(model_.groupItems[size_t(i)].group);
        });
    table_ = new ConsoleCuesTable;
    addContent(table_);
    // Needed once here, as the table and the count are still empty.
    refilter();
}

void ConsoleCuesView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    refilter();
}

void ConsoleCuesView::setGroup(int64_t group) {
    if (group == group_) return;
    group_ = group;
    refilter();
}

void ConsoleCuesView::refilter() {
    model_ = ConsoleCuesModel(index_, query_, group_);
    count_->setText(model_.countText());
    table_->setRows(model_.rows, query_);
}

}  // namespace rigmere
