/*
 * Builds the Links page from a model: the heading at the left, the facts and the file button at
 * the right, then the error sentence if there is one, and one view for each table. The page holds
 * a share of the model, and so does each pointer given to a table view. After construction only
 * the query changes, and setQuery() passes it on.
 */
#include "windows/switches/SwitchLinksPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/ShownSentence.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchLinksPage::SwitchLinksPage(std::shared_ptr<const SwitchLinksModel> model, std::function<void()> chooseFile,
                                 const Query& query, QWidget* parent)
    : PageFrame(new QWidget, parent), model_(std::move(model)), query_(query) {
    auto* row = new QHBoxLayout(heading());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    headingView_ = new SwitchHeadingView(model_->heading);
    row->addWidget(headingView_, 1);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(6);
    facts_ = new ToneLabel(model_->facts, Faces::mono(11), Tone::inkFaint);
    facts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    side->addWidget(facts_, 0, Qt::AlignRight);
    // Qt reads a single & in a button's text as the mark of a shortcut letter, so it is doubled to
    // show as itself: "A & B" goes in as "A && B".
    choose_ = new QPushButton(shownText(model_->buttonTitle).replace('&', "&&"));
    connect(choose_, &QPushButton::clicked, this, [chooseFile = std::move(chooseFile)] {
        if (chooseFile) chooseFile();
    });
    side->addWidget(choose_, 0, Qt::AlignRight);
    row->addLayout(side);
    row->setAlignment(side, Qt::AlignTop);

    if (model_->error) {
        error_ = new ToneLabel(*model_->error, Faces::sans(12.5), Tone::inkContext);
        error_->setWordWrap(true);
        addContent(error_);
    }
    for (const auto& table : model_->tables) {
        // The pointer aims at one table but shares ownership of the whole model, so the table
        // stays alive for as long as the pointer is held.
        tables_.push_back(new StripedTableView(std::shared_ptr<const StripedTable>(model_, &table)));
        tables_.back()->setQuery(query_);
        addContent(tables_.back());
    }
}

void SwitchLinksPage::setQuery(const Query& query) {
    query_ = query;
    for (StripedTableView* table : tables_) table->setQuery(query_);
}

}  // namespace rigmere
