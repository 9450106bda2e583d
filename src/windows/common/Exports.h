#pragma once
#include <QString>
#include <functional>
#include <string>

#include "windows/common/Panels.h"
#include "windows/common/model/ExportWrite.h"

class QWidget;

namespace rigmere {

// The save panel of an export, then its write step: cancelling does nothing;
// confirming makes the bytes and writes them atomically; a failure comes
// back through `failed` with the alert's message. Nothing is called when the
// window has gone by the time the panel closes.
void saveExport(QWidget* window, SavePanelRequest request, std::function<std::string()> make,
                ExportWrite::EmptyResult empty, std::function<void(const QString& message)> failed);

// The "Export failed" alert with the message; `dismissed` runs when it closes.
void showExportFailure(QWidget* window, const QString& message, std::function<void()> dismissed = {});

}  // namespace rigmere
