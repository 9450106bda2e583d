#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

#include "windows/common/Panels.h"
#include "windows/common/model/ExportWrite.h"

class QWidget;

namespace rigmere {

// Makes an export's bytes, away from the main thread: it holds copies, or
// shares what is never changed, of all it needs, and touches no window.
using ExportMaker = std::function<ExportWrite::Bytes()>;

// Every export of every window goes this way. The save panel first; when
// the user confirms a place, it is refused at once if it is no regular file
// (a pipe, a device), a file an open window read, in Rigmere's own data, or
// in a folder that cannot take it; a file that may be replaced is asked
// about ("Replace?"); then `confirmed` runs on the main thread, taking what
// the window holds at that moment, and the maker it returns makes the bytes
// and writes them atomically away from the main thread, behind the window's
// progress sheet, which can cancel it. The folder and the target are
// checked again as the file is written, with the same refusals. A refusal or a
// failure comes back through `failed` with the alert's message, unless the
// window has gone by then (the export still finishes). Cancelling any step
// writes nothing.
void saveExport(QWidget* window, SavePanelRequest request, std::function<ExportMaker()> confirmed,
                ExportWrite::EmptyResult empty, std::function<void(const Sentence& message)> failed);

// A report's PDF as an export's bytes, kept as it is, not copied.
ExportWrite::Bytes pdfBytes(QByteArray pdf);

// The "Export failed" alert with the message; `dismissed` runs when it closes.
void showExportFailure(QWidget* window, const Sentence& message, std::function<void()> dismissed = {});

}  // namespace rigmere
