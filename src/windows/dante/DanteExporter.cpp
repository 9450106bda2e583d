#include "windows/dante/DanteExporter.h"

#include <QPointer>
#include <QWidget>

#include "network/NetworkModel.h"
#include "windows/common/Exports.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/dante/PDFOptionsAccessory.h"
#include "windows/dante/model/DanteExportModel.h"

namespace rigmere {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DanteExporter::DanteExporter(std::shared_ptr<const PresetIndex> index, CompareModel& compare)
    : index_(std::move(index)), compare_(compare) {
    claimNetwork();
}

void DanteExporter::claimNetwork() {
    const auto& network = index_->network();
    network_ = network && network->source ? ReadFiles::claim("the network system", network->source->url) : nullptr;
}

void DanteExporter::fail(const Sentence& message) {
    errorMessage_ = message;
    if (failed) failed();
}

void DanteExporter::chooseCompareFile(QWidget* window, std::function<void()> chosen) {
    // Every kind the comparison reads: a preset, a support-data archive or a
    // bare device list.
    OpenPanelRequest request{DanteExportModel::compareMessage, "Compare",
                             {FileType{QStringLiteral("Dante Controller preset"), QStringLiteral("xml")},
                              FileType::zip(), FileType::json()}};
    QPointer<QWidget> alive(window);
    panels().open(window, std::move(request), [this, alive, chosen = std::move(chosen)](std::optional<QString> path) {
        if (!alive || !path) return;
        // Read and compared away from the window; `chosen` runs once the outcome shows.
        compare_.load(path->toStdString(), chosen);
    });
}

void DanteExporter::importNetwork(QWidget* window,
                                  std::function<void(std::shared_ptr<const PresetIndex>)> imported) {
    OpenPanelRequest request{DanteExportModel::importMessage, "Import",
                             {FileType::json(), FileType{QStringLiteral("Portolan report"), QStringLiteral("html")}}};
    QPointer<QWidget> alive(window);
    panels().open(window, std::move(request),
                  [this, alive, imported = std::move(imported)](std::optional<QString> path) {
                      if (!alive || !path) return;
                      readNetwork(alive, path->toStdString(), imported);
                  });
}

void DanteExporter::readNetwork(QWidget* window, const std::string& path,
                                std::function<void(std::shared_ptr<const PresetIndex>)> imported) {
    // The system is read, matched and joined to the preset away from the
    // window, from the preset as it is now; the window takes the result.
    ReadQueue::runFor(window, [this, path, index = index_, imported]() -> ReadQueue::Then {
        std::shared_ptr<const PresetIndex> joined;
        bool placesNone = false;
        try {
            NetworkMatch match = NetworkSource::match(NetworkSource::open(path), index->preset());
            placesNone = match.matched() == 0;
            joined = DanteExportModel::withNetwork(*index, std::move(match));
        } catch (const std::exception& error) {
            // The reader's sentence names the file as it quotes file text.
            return [this, message = Sentence::of(error)] { fail(message); };
        }
        return [this, path, joined, placesNone, imported] {
            index_ = joined;
            claimNetwork();
            ++networkStamp_;
            if (imported) imported(index_);
            if (placesNone) fail(DanteExportModel::placesNone(ExportWrite::lastComponent(path)));
        };
    });
}

void DanteExporter::exportPDF(QWidget* window) {
    SavePanelRequest request{qs(DanteExportModel::reportName(index_->preset())), FileType::pdf(),
                             DanteExportModel::reportMessage, new PDFOptionsAccessory(*this)};
    // The report is made with the options as they stand when the user
    // confirms, from the index the window had when it asked.
    auto index = index_;
    saveExport(
        window, std::move(request),
        [this, index]() -> ExportMaker {
            return [index, options = pdfOptions, make = makeReport] {
                return pdfBytes(make ? make(*index, options) : Reports::patchReport(*index, options));
            };
        },
        ExportWrite::EmptyResult::failure, [this](const Sentence& message) { fail(message); });
}

void DanteExporter::exportComparePDF(QWidget* window) {
    if (!compare_.diff()) return;
    SavePanelRequest request{qs(DanteExportModel::changesReportName(index_->preset())), FileType::pdf(), {}, nullptr};
    // The changes as they are when the panel opens.
    auto diff = std::make_shared<const PresetDiff>(*compare_.diff());
    saveExport(
        window, std::move(request),
        [diff, make = makeChangesReport]() -> ExportMaker {
            return [diff, make] {
                return pdfBytes(make ? make(*diff) : Reports::compareReport(*diff));
            };
        },
        ExportWrite::EmptyResult::failure, [this](const Sentence& message) { fail(message); });
}

void DanteExporter::exportCSV(CSVKind kind, QWidget* window) {
    // Nothing for the changes list without a comparison.
    if (kind == CSVKind::compare && !compare_.diff()) return;
    SavePanelRequest request{qs(DanteExportModel::csvName(index_->preset(), kind)), FileType::csv(), {}, nullptr};
    // The list of the index and the changes as they are when the panel opens.
    auto index = index_;
    auto diff = std::make_shared<const std::optional<PresetDiff>>(kind == CSVKind::compare ? compare_.diff()
                                                                                           : std::nullopt);
    saveExport(
        window, std::move(request),
        [kind, index, diff]() -> ExportMaker {
            return [kind, index, diff] { return DanteExportModel::csvBytes(kind, *index, *diff).value_or(std::string()); };
        },
        ExportWrite::EmptyResult::allowed, [this](const Sentence& message) { fail(message); });
}

}  // namespace rigmere
