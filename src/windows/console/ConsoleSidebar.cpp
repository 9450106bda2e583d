/*
 * Shows the model's sections as one flat list in which headers and pages are both rows. items_ and
 * titles_ run in step with the list's rows, so a row number finds its item or its full title. A
 * user's choice goes out through `chosen`, while setSelection moves the current row with quiet_
 * set, so the window is not told of its own change.
 */
#include "windows/console/ConsoleSidebar.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {
namespace {

// Rows drawn by the style; a row whose title the style cuts gives it whole
// as its tip.
class CutRowTips final : public QStyledItemDelegate {
public:
    // `titles`: each row's title as the model hands it, by row.
    CutRowTips(const std::vector<ShownText>& titles, QObject* parent) : QStyledItemDelegate(parent), titles_(titles) {}

    // Measures the text as the style would draw it and offers the full title only if it does not
    // fit. Other events, and points on no row, go to the base class.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (!event || event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        // Fills in this row's own text and font; the option passed in does not carry the text to
        // measure.
        initStyleOption(&item, index);
        const QStyle* style = view->style();
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        // The style keeps a margin inside the text's box on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const bool cut = QFontMetricsF(item.font).horizontalAdvance(item.text) > room.width() - 2 * margin;
        const bool known = size_t(index.row()) < titles_.size();
        // With no text to show, the call is still made, with an empty optional.
        return CutTextTip::show(*event, view->viewport(),
                                cut && known ? std::optional<ShownText>(titles_[size_t(index.row())]) : std::nullopt);
    }

private:
    // A reference to the sidebar's own vector, which is still empty when the delegate is made. It
    // must refer to the vector and not to its elements, as these move while the rows are added.
    const std::vector<ShownText>& titles_;
};

}  // namespace

ConsoleSidebar::ConsoleSidebar(ConsoleSidebarModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), list_(new QListWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setIconSize(QSize(16, 16));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    copied::guardItemCopy(*list_);
    list_->setFont(face(13, Faces::Weight::regular));
    list_->setItemDelegate(new CutRowTips(titles_, list_));
    for (const auto& section : model_.sections) {
        auto* header = new QListWidgetItem(shownText(section.header));
        // Without flags a header can be neither selected nor chosen with the mouse or keys.
        header->setFlags(Qt::NoItemFlags);
        header->setFont(face(11, Faces::Weight::semibold));
        header->setSizeHint(QSize(0, 28));
        list_->addItem(header);
        // Each row added to the list needs one entry here and one in titles_, in the same order,
        // or later rows would give the wrong item and tip.
        items_.push_back(std::nullopt);
        titles_.push_back(section.header);
        for (const auto& row : section.rows) {
            auto* item = new QListWidgetItem(shownText(row.title));
            item->setData(copied::copyRole, copiedText(row.title));
            if (!row.symbol.empty()) item->setIcon(Icons::icon(QString::fromStdString(row.symbol), Tone::selection));
            item->setSizeHint(QSize(0, 26));
            list_->addItem(item);
            items_.push_back(row.item);
            titles_.push_back(row.title);
        }
    }
    // Connected once the rows are in, so filling the list calls nothing. Row -1 and header rows
    // both hand on an empty optional.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (quiet_ || !chosen) return;
        chosen(row >= 0 && size_t(row) < items_.size() ? items_[size_t(row)] : std::nullopt);
    });
    applyTones();
}

void ConsoleSidebar::setSelection(const std::optional<ConsoleItem>& item) {
    quiet_ = true;
    int found = -1;
    // The test of `item` matters: an empty optional equals the entry of a header, so without it
    // clearing the selection would stop at the first header instead of finding nothing.
    for (size_t i = 0; item && i < items_.size(); ++i)
        if (items_[i] == item) {
            found = int(i);
            break;
        }
    list_->setCurrentRow(found);
    if (found < 0) list_->clearSelection();
    quiet_ = false;
}

void ConsoleSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // applyTones sets the palette of the list, not of this widget, so it does not bring this event
    // about again.
    if (event->type() == QEvent::PaletteChange) applyTones();
}

void ConsoleSidebar::applyTones() {
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, Tone::ground());
    palette.setColor(QPalette::Text, Tone::ink());
    palette.setColor(QPalette::Highlight, Tone::faded(Tone::selection(), 0.25));
    palette.setColor(QPalette::HighlightedText, Tone::ink());
    list_->setPalette(palette);
    // Headers carry a colour of their own, which the list's palette does not change, so they are
    // coloured anew each time.
    for (int i = 0; i < list_->count(); ++i)
        if (!items_[size_t(i)]) list_->item(i)->setForeground(Tone::inkFaint());
}

}  // namespace rigmere
