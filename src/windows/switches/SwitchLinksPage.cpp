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

SwitchLinksPage::SwitchLinksPage(const SwitchRig& rig, const SwitchTopologyModel& model,
                                 std::function<void()> chooseFile, const Query& query, QWidget* parent)
    : SwitchLinksPage(SwitchLinksModel(rig, model, query), std::move(chooseFile), parent) {}

SwitchLinksPage::SwitchLinksPage(SwitchLinksModel model, std::function<void()> chooseFile, QWidget* parent)
    : PageFrame(new QWidget, parent), model_(std::move(model)) {
    auto* row = new QHBoxLayout(heading());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    headingView_ = new SwitchHeadingView(model_.heading);
    row->addWidget(headingView_, 1);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(6);
    facts_ = new ToneLabel(model_.facts, Faces::mono(11), Tone::inkFaint);
    facts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    side->addWidget(facts_, 0, Qt::AlignRight);
    choose_ = new QPushButton(shownText(model_.buttonTitle).replace('&', "&&"));
    connect(choose_, &QPushButton::clicked, this, [chooseFile = std::move(chooseFile)] {
        if (chooseFile) chooseFile();
    });
    side->addWidget(choose_, 0, Qt::AlignRight);
    row->addLayout(side);
    row->setAlignment(side, Qt::AlignTop);

    if (model_.error) {
        error_ = new ToneLabel(*model_.error, Faces::sans(12.5), Tone::inkContext);
        error_->setWordWrap(true);
        addContent(error_);
    }
    for (const auto& table : model_.tables) {
        tables_.push_back(new StripedTableView(table));
        addContent(tables_.back());
    }
}

void SwitchLinksPage::setQuery(const Query& query) {
    for (size_t i = 0; i < tables_.size(); ++i) {
        model_.tables[i].query = query;
        tables_[i]->setQuery(query);
    }
}

}  // namespace rigmere
