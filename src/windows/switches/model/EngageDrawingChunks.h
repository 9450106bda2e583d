#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "windows/switches/model/EngageTextProbes.h"

// An SVG renderer walks every element of a drawing whatever part of it is
// exposed, so a site of thousands of switches costs seconds per zoom step.
// The drawing is cut into documents that each hold one run of elements: every
// group holding more elements than a run takes (the site, and Engage's layers
// of cables, cable labels and switches within it) is opened in every
// document, and the elements it holds directly are dealt out in order, a run
// of siblings to a document. Definitions and styles go into every document.
// Drawn one over the other in order, the documents paint exactly what the
// whole drawing paints; each can be skipped when its run lies outside the
// exposed part, since each element of a run is measured.
namespace rigmere::EngageDrawingChunks {

// An element of a document to measure, by its id.
struct Measured {
    std::string id;
    bool unit = false;  // one of the run's elements: its bounds are the run's
    bool text = false;  // a text: its bounds are ink the sheet must hold
    bool operator==(const Measured&) const = default;
};

struct Chunks {
    std::vector<std::string> documents;
    // The order to parse the documents in: the runs of each layer in step
    // with those of the others (the first run of each layer, then the
    // second…), as a drawing's layers list the site in the same order, so
    // that a part of the site is complete early. A layer is a group's runs
    // in a row whose elements mostly bear one name: Engage's groups of
    // cables, labels and switches, or the switches, then the cables, of one
    // group.
    std::vector<size_t> order;
    // For each document, what to measure of it: the elements of its run
    // (none when the drawing was left whole), and every text it draws. Each
    // has an id, given where it had none.
    std::vector<std::vector<Measured>> measured;
    // Every drawn text once more, in documents of its own, so that the ink
    // of every text is known before any run is parsed; none when the
    // drawing is left whole (its one run holds every text) or its texts
    // cannot be measured apart.
    std::optional<EngageTextProbes::Probes> ink;
};

// Cleans the drawing as EngageDrawingSvg::withoutOutsideImages does (every
// <image> whose reference is not a data: URL taken out) and cuts it, in one
// reading of the bytes: each document is put together from copies of the
// drawing's own bytes, with ids given to what is measured. A run holds at most `elementsPerRun` sibling elements.
// Leaves the drawing whole (one document: the root element, cleaned) when
// that makes a single run (0: always), or when it refers to its own elements
// with <use> (one document could lack what another refers to). None when the
// cleaning refuses the bytes (not one well-formed document, an entity
// declaration, nesting past 512 levels), or once `stop` is set (checked at
// every element).
std::optional<Chunks> split(std::string_view svg, size_t elementsPerRun, const std::atomic<bool>* stop = nullptr);

// The same in steps, so that the runs can be parsed while the texts' probes
// are still being written: the drawing read and dealt out into runs (none on
// the same terms as `split`), then the documents of the runs, then the
// probes. The drawing's bytes must outlive it.
class Cutting {
public:
    static std::optional<Cutting> read(std::string_view svg, size_t elementsPerRun,
                                       const std::atomic<bool>* stop = nullptr);
    Cutting(Cutting&&) noexcept;
    Cutting& operator=(Cutting&&) noexcept;
    ~Cutting();

    size_t runCount() const;
    // The runs' documents, as `split` gives them, less the probes.
    Chunks documents() const;
    // The probes `split` gives.
    std::optional<EngageTextProbes::Probes> probes() const;

private:
    struct State;
    explicit Cutting(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace rigmere::EngageDrawingChunks
