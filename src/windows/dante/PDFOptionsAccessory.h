#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;

namespace rigmere {

class DanteExporter;
struct PatchReportOptions;

// The report options below the patch report's save panel: one checkbox per
// section, editing the exporter's options in place, so a choice holds for
// this export and every later one of the window, confirmed or not.
class PDFOptionsAccessory : public QWidget {
public:
    explicit PDFOptionsAccessory(DanteExporter& exporter, QWidget* parent = nullptr);

    QCheckBox* box(int row) const { return boxes_[row]; }
    QLabel* label(int row) const { return labels_[row]; }
    // Shows the exporter's options again, after they changed elsewhere.
    void refresh();

    // The flag of a row, in the rows' order.
    static bool& flag(PatchReportOptions& options, int row);

private:
    void updateEnabled();

    DanteExporter& exporter_;
    QCheckBox* boxes_[8] = {};
    QLabel* labels_[8] = {};
};

}  // namespace rigmere
