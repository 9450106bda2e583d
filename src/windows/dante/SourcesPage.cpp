/*
 * Keeps a checkbox, a count and a SourceFlowView in step on one page. The rows are worked out from
 * the preset index, the search text and the in-use flag, and the count is worded from those same
 * rows before they are moved into the view. A new search text or a toggled box ends in refresh(),
 * which gives the existing view new rows instead of building another.
 */
#include "windows/dante/SourcesPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/SourceFlowView.h"
#include "windows/dante/model/SourcesPageModel.h"

namespace rigmere {

SourcesPage::SourcesPage(const PresetIndex& index, Query query, Open open, const RenderCue& renderCue, QWidget* parent)
    : QWidget(parent), index_(index), query_(std::move(query)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    inUseBox_ = new QCheckBox(QString::fromUtf8(SourcesPageModel::inUseTitle));
    CutTextTip::set(inUseBox_, SourcesPageModel::inUseTooltip);
    // Set before the signal is connected below: a toggle that reached refresh() here would find
    // flow_ still null.
    inUseBox_->setChecked(inUseOnly_);
    row->addWidget(inUseBox_);
    row->addStretch(1);
    count_ = new ToneLabel(ShownText(), face(13, Faces::Weight::regular), Tone::inkContext);
    count_->setFixedWidth(300);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_);
    layout->addWidget(header);
    layout->addWidget(new Divider);

    auto rows = SourcesPageModel::rows(index_, query_, inUseOnly_);
    count_->setText(SourcesPageModel::count(rows));
    flow_ = new SourceFlowView(std::move(rows), true, query_, std::move(open), SourcesPageModel::pathOf(index_),
                               std::nullopt, renderCue);
    layout->addWidget(flow_, 1);
    connect(inUseBox_, &QCheckBox::toggled, this, [this](bool on) { setInUseOnly(on); });
}

void SourcesPage::setQuery(Query query) {
    query_ = std::move(query);
    refresh();
}

// The box leads and the flag follows. With the box ticked, a call with false clears the box and
// returns; its signal calls again with false, finds the two equal, and refreshes once.
void SourcesPage::setInUseOnly(bool inUseOnly) {
    if (inUseBox_->isChecked() != inUseOnly) {
        inUseBox_->setChecked(inUseOnly);  // comes back here through the box's signal
        return;
    }
    inUseOnly_ = inUseOnly;
    refresh();
}

void SourcesPage::refresh() {
    auto rows = SourcesPageModel::rows(index_, query_, inUseOnly_);
    count_->setText(SourcesPageModel::count(rows));
    flow_->setRows(std::move(rows), query_);
}

}  // namespace rigmere
