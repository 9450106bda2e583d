#include "windows/dante/PDFOptionsAccessory.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "windows/dante/DanteExporter.h"
#include "windows/dante/model/PDFOptionsModel.h"

namespace rigmere {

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
        auto* box = new QCheckBox(QString::fromUtf8(row.label));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            flag(exporter_.pdfOptions, i) = on;
            updateEnabled();
        });
        if (row.indented) {
            // A checkbox draws over its whole rectangle; the indent is the layout's.
            auto* line = new QHBoxLayout;
            line->setContentsMargins(M::indent, 0, 0, 0);
            line->addWidget(box);
            column->addLayout(line);
        } else {
            column->addWidget(box);
        }
        boxes_[i] = box;
    }
    column->addStretch(1);
    setFixedWidth(M::areaWidth);
    refresh();
}

void PDFOptionsAccessory::refresh() {
    for (int i = 0; i < 8; ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(flag(exporter_.pdfOptions, i));
    }
    updateEnabled();
}

void PDFOptionsAccessory::updateEnabled() {
    const bool devicePages = exporter_.pdfOptions.devicePages;
    for (int i = 0; i < 8; ++i)
        boxes_[i]->setEnabled(PDFOptionsModel::isEnabled(PDFOptionsModel::rows[size_t(i)], devicePages));
}

}  // namespace rigmere
