#pragma once
#include <QWidget>

class QCheckBox;

namespace rigmere {

class DanteExporter;

// The report options below the patch report's save panel: one checkbox per
// section, editing the exporter's options in place, so a choice holds for
// this export and every later one of the window, confirmed or not.
class PDFOptionsAccessory : public QWidget {
public:
    explicit PDFOptionsAccessory(DanteExporter& exporter, QWidget* parent = nullptr);

    QCheckBox* box(int row) const { return boxes_[row]; }

private:
    void updateEnabled();

    DanteExporter& exporter_;
    QCheckBox* boxes_[8] = {};
};

}  // namespace rigmere
