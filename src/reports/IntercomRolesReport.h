#pragma once
#include <QByteArray>

#include "drawing/PdfRender.h"
#include "intercom/FileNotes.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "reports/IntercomReportOptions.h"

namespace rigmere::Reports {

// The roles-by-department report of one configuration as PDF bytes (empty
// when no PDF could be made): title and facts, the key legend, a block per
// department, then by option the channels page and the notes, and last what
// else the configuration holds. `passes`, when given, reports both layout
// passes; the report itself never needs it.
QByteArray intercomReport(const IntercomIndex& index, const FileNotes& notes,
                          const IntercomReportOptions& options = {}, const IntercomStations* stations = nullptr,
                          PDFRender::Passes* passes = nullptr);

// The report's body, laid out on a composer: both passes run it.
void intercomReportBody(Composer& c, const IntercomIndex& index, const FileNotes& notes,
                        const IntercomReportOptions& options, const IntercomStations* stations);

// The report's title: the show name, else the system's name, else "Intercom".
std::string intercomReportName(const IntercomIndex& index, const FileNotes& notes);

}  // namespace rigmere::Reports
