#pragma once
#include <QObject>
#include <QRectF>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "switches/EngageTopology.h"
#include "windows/switches/model/EngageRunProgress.h"

class QSvgRenderer;

namespace rigmere {

// One drawing parsed away from the window's thread, so that showing it never
// waits for it. The drawing is cleaned of outside images and cut into runs of
// elements; a few threads first measure the ink of every text apart from the
// runs (`measured` tells of it, before any run arrives), then parse the runs
// in drawing order, and each parsed run is handed to the window's thread,
// where `arrived` tells of it. Should a run not parse alone, the drawing is
// parsed again whole. Destroying the object stops the work and waits only
// for the runs being parsed.
class EngageDrawingRuns : public QObject {
    Q_OBJECT
public:
    struct Run {
        // None until the run arrives; shared with a picture being drawn away
        // from the window, which keeps it should the run be replaced meanwhile.
        std::shared_ptr<QSvgRenderer> renderer;
        std::optional<EngageRect> bounds;        // in the drawing's own coordinates; none: not known
        std::optional<EngageRect> ink;           // of its texts, likewise; none: no text
    };

    // Enough runs that a zoomed-in view skips most of a large site, few
    // enough that a small one stays one document.
    static constexpr size_t elementsPerRun = 400;

    // Starts at once; `lanes` threads parse the runs (0: one fewer than the
    // processor's cores, at least one), each of at most `perRun` sibling
    // elements (0: the drawing whole).
    explicit EngageDrawingRuns(std::shared_ptr<const EngageTopology> topology, size_t lanes = 0,
                               size_t perRun = elementsPerRun);
    ~EngageDrawingRuns() override;

    const std::shared_ptr<const EngageTopology>& topology() const { return topology_; }
    const std::vector<Run>& runs() const { return runs_; }
    const EngageRunProgress& progress() const { return progress_; }
    // No more runs will arrive: every run is here, or the drawing failed.
    bool finished() const { return finished_; }
    // The drawing could not be parsed at all (known once finished).
    bool failed() const { return finished_ && !progress_.complete(); }
    // Where the texts draw their ink, in the drawing's own coordinates: of
    // every text once inkKnown(), else of the texts of the runs here; none
    // while none is measured.
    const std::optional<EngageRect>& textInk() const { return textInk_; }
    // The ink of every text is measured: apart from the runs, before any of
    // them arrives, or else with the last of them.
    bool inkKnown() const { return inkKnown_; }

    // Waits for the work to end and takes every run now: for a picture that
    // must show the whole drawing.
    void finish();

    // The sheet drew this part while runs were missing.
    void drew(const EngageRect& area) { progress_.drew(area); }

Q_SIGNALS:
    // Runs arrived; `stale` when parts drawn before may now be drawn wrong.
    void arrived(bool stale);
    // The drawing was replaced by one whole document, or it failed, or it
    // is complete.
    void settled();
    // What inkKnown() or textInk() tells changed.
    void measured();

private:
    struct Job;
    void take();

    std::shared_ptr<const EngageTopology> topology_;
    std::shared_ptr<Job> job_;
    std::thread worker_;
    std::vector<Run> runs_;
    EngageRunProgress progress_;
    std::optional<EngageRect> textInk_;
    bool inkKnown_ = false;
    bool inkApart_ = false;  // measured before the runs
    bool whole_ = false;
    bool finished_ = false;
};

}  // namespace rigmere
