#include "windows/dante/PDFOptionsAccessory.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "windows/dante/DanteExporter.h"

namespace rigmere {

PDFOptionsAccessory::PDFOptionsAccessory(DanteExporter& exporter, QWidget* parent)
    : QWidget(parent), exporter_(exporter) {
    struct Row {
        const char* label;
        bool PatchReportOptions::*flag;
        bool indented;
    };
    static const Row rows[8] = {
        {"Summary and device table", &PatchReportOptions::summary, false},
        {"Signal-flow map of the whole rig, schematic style", &PatchReportOptions::map, false},
        {"Network diagram: switches, uplinks and every device's ports (needs a Portolan system)",
         &PatchReportOptions::networkMap, false},
        {"Sources, by transmitter, each with its destinations", &PatchReportOptions::sourcesList, false},
        {"Patch list, by receiver", &PatchReportOptions::patchList, false},
        {"A page per device", &PatchReportOptions::devicePages, false},
        {"Flow diagram on each device page", &PatchReportOptions::flowDiagrams, true},
        {"Every channel on device pages, not only patched ones", &PatchReportOptions::allChannels, true},
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(6);
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(rows[i].label));
        box->setChecked(exporter_.pdfOptions.*rows[i].flag);
        if (rows[i].indented) box->setContentsMargins(20, 0, 0, 0);
        const auto flag = rows[i].flag;
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            exporter_.pdfOptions.*flag = on;
            updateEnabled();
        });
        column->addWidget(box);
        boxes_[i] = box;
    }
    setFixedWidth(460);
    updateEnabled();
}

void PDFOptionsAccessory::updateEnabled() {
    // Greyed out, the two keep their values for when device pages come back.
    boxes_[6]->setEnabled(exporter_.pdfOptions.devicePages);
    boxes_[7]->setEnabled(exporter_.pdfOptions.devicePages);
}

}  // namespace rigmere
