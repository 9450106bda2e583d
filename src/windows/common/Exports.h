#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "windows/common/Panels.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/common/model/OwnData.h"

class QWidget;

namespace rigmere {

// The save panel of an export, then its write step: cancelling does nothing;
// confirming a place that is a file an open window read, or inside
// Rigmere's own data, is refused at once; a file that may be replaced is
// asked about ("Replace?"); then the bytes are made and written atomically;
// a refusal or failure comes back through `failed` with the alert's
// message. Nothing is called when the window has gone by the time the
// panel or the question closes.
void saveExport(QWidget* window, SavePanelRequest request, std::function<std::string()> make,
                ExportWrite::EmptyResult empty, std::function<void(const QString& message)> failed);

// The "Export failed" alert with the message; `dismissed` runs when it closes.
void showExportFailure(QWidget* window, const QString& message, std::function<void()> dismissed = {});

// Where Rigmere keeps its own data now: the notes folder, the feedback
// store and the settings file.
std::vector<OwnData::Place> ownDataPlaces();

// The question asked before an export replaces the file at `path`; its
// first button replaces.
AlertRequest replaceQuestion(const std::string& path);

}  // namespace rigmere
