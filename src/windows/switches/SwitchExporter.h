#pragma once
#include <QString>

#include "util/Sentence.h"
#include <functional>
#include <memory>
#include <optional>

#include "switches/SwitchCsv.h"
#include "switches/SwitchRig.h"
#include "windows/common/Exports.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchOpener.h"
#include "windows/switches/model/SwitchTopologyModel.h"

class QWidget;

namespace rigmere {

// Everything of a switch window that goes through a file panel: its CSV
// lists written where the user picks, and the second file its compare and
// topology models need. One per window, sharing the window's two models.
class SwitchExporter {
public:
    SwitchExporter(std::shared_ptr<const SwitchRig> rig, SwitchCompareModel& compare, SwitchTopologyModel& topology,
                   SwitchOpener open);

    const SwitchRig& rig() const { return *rig_; }
    SwitchCompareModel& compare() { return compare_; }
    SwitchTopologyModel& topology() { return topology_; }

    // Each asks for a place on `window` and writes; nothing at all when
    // there is nothing to write (no changes, no drawing).
    void exportCSV(SwitchCSVKind kind, QWidget* window);
    void exportChangesCSV(QWidget* window);
    void exportTopologyCSV(QWidget* window);

    // Ask for the second file and hand it to the model. A window of
    // configurations compares with a file or a folder, so the user first
    // picks which; the topology panel of Engage's drawing alone likewise.
    void chooseCompareFile(QWidget* window);
    void chooseTopologyFile(QWidget* window);

    const Sentence& errorTitle() const { return errorTitle_; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }
    int compareChosen() const { return compareChosen_; }
    int topologyChosen() const { return topologyChosen_; }

    // Run when a file is accepted in the compare or topology panel, before
    // it is read.
    std::function<void()> onCompareAsked;
    std::function<void()> onTopologyAsked;
    // Run after a failed write, and once a file accepted in the compare or
    // topology panel has been read (whether its load succeeded or not).
    std::function<void()> failed;
    std::function<void()> onCompareChosen;
    std::function<void()> onTopologyChosen;

private:
    // `make` holds what the list is made of, as it is now.
    void save(QWidget* window, const std::string& title, ExportMaker make);
    void choose(QWidget* window, bool takesFolder, const Sentence& message, const Sentence& prompt,
                std::function<void(const std::string& path)> chosen);

    std::shared_ptr<const SwitchRig> rig_;
    SwitchCompareModel& compare_;
    SwitchTopologyModel& topology_;
    SwitchOpener open_;
    Sentence errorTitle_;
    std::optional<Sentence> errorMessage_;
    int compareChosen_ = 0;
    int topologyChosen_ = 0;
    // Panels answer later; a window that has gone by then must not be called.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~SwitchExporter() { *alive_ = false; }
};

}  // namespace rigmere
