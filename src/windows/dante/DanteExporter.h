#pragma once
#include <QString>

#include "util/Sentence.h"
#include <functional>
#include <memory>
#include <optional>

#include "preset/PresetCsv.h"
#include "preset/PresetIndex.h"
#include "reports/PatchReport.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/dante/model/CompareModel.h"

class QWidget;

namespace rigmere {

// Everything that leaves or enters a Dante window through a file panel: the
// patch report with its options, the changes report, the CSV lists, and the
// choice of another save to compare with. Failures of an export are kept for
// the window's "Export failed" alert; a failed read of another save is the
// compare model's own.
class DanteExporter {
public:
    DanteExporter(std::shared_ptr<const PresetIndex> index, CompareModel& compare);

    const PresetIndex& index() const { return *index_; }
    const std::shared_ptr<const PresetIndex>& sharedIndex() const { return index_; }
    // Raised by each import that read a file: the pages are made again.
    int networkStamp() const { return networkStamp_; }
    CompareModel& compare() { return compare_; }

    // The sections of the next patch report; the save panel's options edit them.
    PatchReportOptions pdfOptions;

    // The open panel for another save; `chosen` runs after a file was read
    // (whether or not it could be), so the window can show the outcome.
    void chooseCompareFile(QWidget* window, std::function<void()> chosen = {});
    // The open panel for a Portolan file, matched to the preset and attached
    // in place of any earlier match; `imported` gets the index with it once
    // it is read, away from `window`, which takes it.
    void importNetwork(QWidget* window, std::function<void(std::shared_ptr<const PresetIndex>)> imported);
    void exportPDF(QWidget* window);
    // Nothing without a comparison.
    void exportComparePDF(QWidget* window);
    // Nothing for the changes list without a comparison.
    void exportCSV(CSVKind kind, QWidget* window);

    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }
    // Runs after each failure, so the window can show its alert.
    std::function<void()> failed;

    // Makes the patch report; the render of a real report unless a test sets its own.
    std::function<QByteArray(const PresetIndex&, const PatchReportOptions&)> makeReport;
    std::function<QByteArray(const PresetDiff&)> makeChangesReport;

private:
    void fail(const Sentence& message);
    void readNetwork(QWidget* window, const std::string& path,
                     std::function<void(std::shared_ptr<const PresetIndex>)> imported);
    // The network system joined to the preset counts as read while it is.
    void claimNetwork();

    std::shared_ptr<const PresetIndex> index_;
    CompareModel& compare_;
    std::optional<Sentence> errorMessage_;
    int networkStamp_ = 0;
    ReadFiles::Claim network_;
};

}  // namespace rigmere
