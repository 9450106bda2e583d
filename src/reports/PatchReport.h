#pragma once
#include <QByteArray>
#include <string>

#include "drawing/PdfRender.h"
#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "reports/ReportStamps.h"
#include "util/Time.h"

namespace rigmere {

// The eight switches of the patch report.
struct PatchReportOptions {
    bool summary = true;       // summary lines, "Devices", the network section, "Needs attention"
    bool map = true;           // the signal-flow map sheets
    bool networkMap = true;    // the network map sheets (with a network match only)
    bool sourcesList = true;   // "Sources"
    bool patchList = true;     // "Patch list"
    bool devicePages = true;   // one block of pages per device
    bool flowDiagrams = true;  // the "Signal flow" figure on each device page
    bool allChannels = false;  // device pages list every channel; flow figures show unused ones

    bool operator==(const PatchReportOptions&) const = default;
};

// The PDF reports of Dante presets. Each returns the PDF bytes, or empty
// bytes when no PDF could be made.
namespace Reports {

// The running clock is read once per report, before its two passes. With
// `passes`, the render tells what it did (tests read its recordings).
QByteArray patchReport(const PresetIndex& index, const PatchReportOptions& options);
QByteArray patchReport(const PresetIndex& index, const PatchReportOptions& options, Instant now,
                       PDFRender::Passes* passes = nullptr);

QByteArray compareReport(const PresetDiff& diff);
QByteArray compareReport(const PresetDiff& diff, Instant now, PDFRender::Passes* passes = nullptr);

// A moment as the reports print their generation time.
std::string generated(Instant now);
Instant now();

}  // namespace Reports
}  // namespace rigmere
