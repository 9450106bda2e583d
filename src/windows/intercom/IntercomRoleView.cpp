/*
 * Lays out one role's page from a model built for the current query: a fixed heading above a
 * scrolling body of tables. The widgets are made once, in the constructor, and a new query
 * rebuilds the model and hands its tables to the existing views. The views are therefore matched
 * to the model's tables by position.
 */
#include "windows/intercom/IntercomRoleView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/ToneLabel.h"
#include "windows/intercom/IntercomPlainButton.h"

namespace rigmere {

IntercomRoleView::IntercomRoleView(std::shared_ptr<const IntercomIndex> index, const IntercomRole& role,
                                   const Query& query, const IntercomStations* stations,
                                   std::function<void(const IntercomItem&)> open, QWidget* parent)
    : QWidget(parent), index_(std::move(index)), role_(role), stations_(stations) {
    // Built from `index_`, as the parameter has been moved from. The role and the stations are not
    // owned, so both must outlive the view.
    model_.emplace(*index_, role_, query, stations_);
    const IntercomRolePageModel& model = *model_;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(16, 12, 16, 10);
    headingRow->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    const QFont backFont = face(11.5, Faces::Weight::medium);
    back_ = new IntercomPlainButton(model.back, backFont, Tone::selection);
    CutTextTip::set(back_, IntercomRolePageModel::backTooltip);
    // Captured by value below, so the link does not reach into `model_`, which every new query
    // replaces.
    const IntercomItem department = IntercomItem::department(model.departmentCode);
    connect(back_, &QAbstractButton::clicked, this, [open, department] {
        if (open) open(department);
    });
    left->addWidget(back_, 0, Qt::AlignLeft);
    auto* title = new ToneLabel(model.title, face(24, Faces::Weight::semibold), Tone::ink);
    // With its width ignored, a long name cannot widen the page; it takes the room there is and is
    // elided.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    title->setFit(ToneLabel::Fit::elide);
    left->addWidget(title);
    auto* subtitle = new ToneLabel(model.subtitle, Faces::sans(13), Tone::inkContext);
    subtitle->setFit(ToneLabel::Fit::wrapAnywhere);
    left->addWidget(subtitle);
    headingRow->addLayout(left, 1);
    const QFont summaryFont = Faces::mono(11);
    auto* summary = new ToneLabel(model.summary, summaryFont, Tone::inkFaint);
    summary->setFixedWidth(300);
    summary->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // On the back link's first baseline.
    const int drop = int(QFontMetricsF(backFont).ascent() - QFontMetricsF(summaryFont).ascent() + 0.5);
    // Adding 0.5 before the cut to int rounds to the nearest pixel: ascents of 13.2 and 10.6 give
    // a drop of 3. A summary face with the larger ascent would give a negative margin, hence the
    // floor at zero.
    summary->setContentsMargins(0, std::max(0, drop), 0, 0);
    headingRow->addWidget(summary, 0, Qt::AlignTop);
    page->addWidget(heading);
    page->addWidget(new Divider);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);
    keys_ = new StripedTableView(model.keys);
    stack->addWidget(keys_);
    auto* note = new ToneLabel(model.note, Faces::sans(11.5), Tone::inkContext);
    note->setWordWrap(true);
    stack->addWidget(note);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // One loop fills both columns. Each view is stored in the order of its table, which `setQuery`
    // relies on to pair them again.
    for (auto [tables, views] : {std::pair{&model.left, &left_}, std::pair{&model.right, &right_}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(16);
        for (const StripedTable& table : *tables) {
            views->push_back(new StripedTableView(table));
            column->addWidget(views->back());
        }
        // Keeps the tables of the shorter column at the top instead of spreading them over the
        // height of the longer one.
        column->addStretch(1);
        columns->addLayout(column, 1);
    }
    stack->addLayout(columns);
    if (!model.hasSettings) {
        auto* none = new ToneLabel(IntercomRolePageModel::noSettings,
                                   Faces::sans(13, Faces::Weight::italic), Tone::inkFaint);
        stack->addWidget(none);
    }
    stack->addStretch(1);
    scroll_->setWidget(body);
    scroll_->setAutoFillBackground(false);
    page->addWidget(scroll_, 1);
}

void IntercomRoleView::setQuery(const Query& query) {
    // The keys table carries the query it was made for, so asking for the same one again costs
    // nothing.
    if (model_->keys.query == query) return;
    // The old model is destroyed here; no reference into it may be kept across this line.
    model_.emplace(*index_, role_, query, stations_);
    keys_->setTable(model_->keys);
    // The loops count the views and index the new model, so a role must have the same number of
    // left and right tables, in the same order, under every query. The heading and the note stay
    // as first built.
    for (size_t i = 0; i < left_.size(); ++i) left_[i]->setTable(model_->left[i]);
    for (size_t i = 0; i < right_.size(); ++i) right_[i]->setTable(model_->right[i]);
}

}  // namespace rigmere
