/*
 * Switches between an empty page with a file button and a drawing page with zoom bar, notice and
 * sheet. modelChanged() picks the page by whether model_.engage() is null, then calls fit() or
 * refresh(). updateSheet() hands the topology and the prepared runs to the sheet, and the sheet's
 * onSettled brings the notice up to date once the drawing's state is known.
 */
#include "windows/switches/SwitchTopologyView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/ShownSentence.h"
#include "windows/sheet/PaneDivider.h"
#include "windows/sheet/ZoomBar.h"
#include "windows/switches/EngageDrawingSheet.h"
#include "windows/switches/model/SwitchTopologyModel.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

namespace rigmere {

SwitchTopologyView::SwitchTopologyView(SwitchTopologyModel& model, std::function<void()> chooseFile,
                                       std::function<std::shared_ptr<EngageDrawingRuns>()> prepared, QWidget* parent)
    : ZoomedPane(parent), model_(model), prepared_(std::move(prepared)) {
    stack_ = new QStackedLayout(this);

    emptyPage_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(emptyPage_);
    // This stretch and the equal one below the button keep the two in the vertical middle.
    emptyColumn->addStretch(1);
    empty_ = new EmptyState(QString::fromUtf8(SwitchTopologyPageModel::emptySymbol),
                            SwitchTopologyPageModel::emptyTitle, SwitchTopologyPageModel::emptyDescription, emptyPage_);
    empty_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    empty_->setFixedHeight(210);
    emptyColumn->addWidget(empty_);
    choose_ = new QPushButton(shownText(ShownText(SwitchTopologyPageModel::chooseButton)).replace('&', "&&"), emptyPage_);
    connect(choose_, &QPushButton::clicked, this, [chooseFile = std::move(chooseFile)] {
        if (chooseFile) chooseFile();
    });
    emptyColumn->addWidget(choose_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    stack_->addWidget(emptyPage_);

    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new ZoomBar(560, content_);
    header_->selectionButton()->hide();
    setZoomBar(header_);
    column->addWidget(header_);
    column->addWidget(new PaneDivider(content_));
    notice_ = new ToneLabel(SwitchTopologyPageModel::notDrawable, Faces::sans(12.5), Tone::warn, 1.0,
                            content_);
    notice_->setContentsMargins(16, 8, 16, 8);
    notice_->setWordWrap(true);
    column->addWidget(notice_);
    sheet_ = new EngageDrawingSheet(content_);
    // updateSheet() may run before the sheet has settled, so the notice is checked again here.
    sheet_->onSettled = [this] { showNotice(); };
    column->addWidget(sheet_, 1);
    stack_->addWidget(content_);
    // Runs once both pages are in the stack, because it chooses one of them.
    modelChanged();
    host(sheet_);
}

SwitchTopologyView::~SwitchTopologyView() = default;

std::optional<ZoomActions> SwitchTopologyView::zoomActions() {
    auto actions = ZoomedPane::zoomActions();
    // The selection button is hidden in this pane, so the matching action is made to do nothing.
    if (actions) actions->fitSelection = [] {};
    return actions;
}

bool SwitchTopologyView::showsEmptyState() const { return stack_->currentWidget() == emptyPage_; }

void SwitchTopologyView::modelChanged() {
    const EngageTopology* engage = model_.engage();
    stack_->setCurrentWidget(engage ? content_ : emptyPage_);
    if (engage)
        header_->showSummary(SwitchTopologyPageModel::captionPlace(*engage),
                             SwitchTopologyPageModel::captionSeparator + SwitchTopologyPageModel::captionCounts(*engage));
    // A drawing opens fitted to the window; another load keeps the zoom.
    if (engage && !showedDrawing_) {
        // Stays true from here on: if the model loses its drawing and gets another, that one takes
        // the refresh() branch too.
        showedDrawing_ = true;
        fit();
    } else {
        refresh();
    }
}

void SwitchTopologyView::updateSheet() {
    // Without a prepared_ function the sheet gets null runs.
    sheet_->setTopology(model_.sharedEngage(), prepared_ ? prepared_() : nullptr);
    showNotice();
}

// Three things must hold: there is a topology, the sheet has settled, and it reports that it
// cannot draw. Until it settles the notice stays hidden.
void SwitchTopologyView::showNotice() {
    // Whether the drawing can be drawn is known once it has been parsed.
    notice_->setVisible(model_.engage() && sheet_->settled() && !sheet_->drawable());
}

}  // namespace rigmere
