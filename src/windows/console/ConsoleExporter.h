#pragma once
#include <QString>

#include "util/Sentence.h"
#include <functional>
#include <memory>
#include <optional>

#include "console/ConsoleCsv.h"
#include "console/ConsoleFile.h"

class QWidget;

namespace rigmere {

// Saves one console CSV list of the window's file where the user picks, and
// keeps the last failure for the window's alert.
class ConsoleExporter {
public:
    explicit ConsoleExporter(std::shared_ptr<const ConsoleFile> file) : file_(std::move(file)) {}

    bool available(ConsoleCSVKind kind) const;
    // Nothing for a kind that is not available; otherwise the save panel on
    // `window`, then the write. A failure sets the error and runs `failed`.
    void exportCSV(ConsoleCSVKind kind, QWidget* window);

    const Sentence& errorTitle() const { return errorTitle_; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }

    // Runs after each failed write, so the window can show its alert.
    std::function<void()> failed;

private:
    std::shared_ptr<const ConsoleFile> file_;
    Sentence errorTitle_;
    std::optional<Sentence> errorMessage_;
};

}  // namespace rigmere
