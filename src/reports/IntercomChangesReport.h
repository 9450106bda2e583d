#pragma once
#include <QByteArray>
#include <string>

#include "drawing/PdfRender.h"
#include "intercom/FileNotes.h"
#include "intercom/IntercomDiff.h"

namespace rigmere::Reports {

// The changes between two saves as PDF bytes (empty when no PDF could be
// made): the two saves, the summary counts, then the roles' changes and one
// table per other area. Of the notes only the show name is read.
QByteArray intercomChangesReport(const IntercomDiff& diff, const FileNotes& notes,
                                 PDFRender::Passes* passes = nullptr);

void intercomChangesBody(Composer& c, const IntercomDiff& diff, const std::string& name);

// The show name, else the newer save's system name, else "Intercom".
std::string intercomChangesName(const IntercomDiff& diff, const FileNotes& notes);

}  // namespace rigmere::Reports
