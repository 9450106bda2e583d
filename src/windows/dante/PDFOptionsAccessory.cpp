/*
 * Shows eight checkboxes with wrapping labels, each tied by its row number to one flag of the
 * exporter's options. A toggle writes straight into those options through flag() and then updates
 * which rows are enabled, since that depends on the device pages flag. In the other direction,
 * refresh copies the options back into the boxes without setting off the toggle handlers. The
 * exporter is held by reference and must outlive the widget.
 */
#include "windows/dante/PDFOptionsAccessory.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "windows/dante/DanteExporter.h"
#include "windows/dante/model/PDFOptionsModel.h"

namespace rigmere {

namespace {

// A checkbox's words that wrap within the accessory's width (a checkbox's
// own text stays on one line and is cut); clicking them clicks the box.
class BoxLabel : public QLabel {
public:
    BoxLabel(const QString& text, QCheckBox* box) : QLabel(text), box_(box) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // click() toggles the box and emits its signals, so a click on the words takes the same
        // path as one on the box itself.
        if (event->button() == Qt::LeftButton && box_->isEnabled() && rect().contains(event->position().toPoint()))
            box_->click();
    }

private:
    QCheckBox* box_;
};

}  // namespace

// Returns a reference into the options passed in, so callers can read or assign through it. The
// row must be 0 to 7, as nothing checks it. The array must keep the order of
// PDFOptionsModel::rows, because one index picks both label and flag: row 5 is devicePages.
bool& PDFOptionsAccessory::flag(PatchReportOptions& options, int row) {
    static constexpr bool PatchReportOptions::*flags[8] = {
        &PatchReportOptions::summary,     &PatchReportOptions::map,          &PatchReportOptions::networkMap,
        &PatchReportOptions::sourcesList, &PatchReportOptions::patchList,    &PatchReportOptions::devicePages,
        &PatchReportOptions::flowDiagrams, &PatchReportOptions::allChannels,
    };
    return options.*flags[row];
}

PDFOptionsAccessory::PDFOptionsAccessory(DanteExporter& exporter, QWidget* parent)
    : QWidget(parent), exporter_(exporter) {
    namespace M = PDFOptionsModel;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(M::padX, M::padY, M::padX, M::padY);
    column->setSpacing(M::spacing);
    for (int i = 0; i < 8; ++i) {
        const M::Row& row = M::rows[size_t(i)];
        auto* box = new QCheckBox;
        box->setAccessibleName(QString::fromUtf8(row.label));
        // The row number is captured by value, as the loop variable is gone by the time a box is
        // toggled.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            flag(exporter_.pdfOptions, i) = on;
            updateEnabled();
        });
        auto* label = new BoxLabel(QString::fromUtf8(row.label), box);
        // The indent is the layout's: a checkbox draws over its whole rectangle.
        auto* line = new QHBoxLayout;
        line->setContentsMargins(row.indented ? M::indent : 0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(box, 0, Qt::AlignTop);
        line->addWidget(label, 1);
        column->addLayout(line);
        boxes_[i] = box;
        labels_[i] = label;
    }
    column->addStretch(1);
    setFixedWidth(M::areaWidth);
    // Runs after the loop because it dereferences all eight boxes and labels.
    refresh();
}

void PDFOptionsAccessory::refresh() {
    for (int i = 0; i < 8; ++i) {
        // Without the blocker, each setChecked that changes a box would run the toggle handler,
        // writing the flag back and updating all rows again. One updateEnabled after the loop does
        // instead.
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(flag(exporter_.pdfOptions, i));
    }
    updateEnabled();
}

// Disabling a row leaves its check mark and its flag as they are, so the choice is still there
// when the row is enabled again.
void PDFOptionsAccessory::updateEnabled() {
    const bool devicePages = exporter_.pdfOptions.devicePages;
    for (int i = 0; i < 8; ++i) {
        const bool enabled = PDFOptionsModel::isEnabled(PDFOptionsModel::rows[size_t(i)], devicePages);
        boxes_[i]->setEnabled(enabled);
        labels_[i]->setEnabled(enabled);
    }
}

}  // namespace rigmere
