#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An SVG renderer walks every element of a drawing whatever part of it is
// exposed, so a site of thousands of switches costs seconds per zoom step.
// The drawing is cut into documents that each hold a run of the children of
// its busiest group (where a site's switches and cables sit), with every
// other element kept once: definitions and styles in every document, other
// drawn elements before that group in the first, after it in the last, and the
// groups around it in all. Drawn one over the other in order, the documents
// paint exactly what the whole drawing paints; each can be skipped when its
// run lies outside the exposed part.
namespace rigmere::EngageDrawingChunks {

struct Chunks {
    std::vector<std::string> documents;
    // The id the busiest group carries in every document, to measure each
    // run; empty when the drawing was left whole.
    std::string groupId;
};

// Leaves the drawing whole (one document, the bytes as given) when no group
// has more than `childrenPerDocument` children, when it refers to its own
// elements with <use> (one document could lack what another refers to), or
// when the bytes are not one well-formed document. The drawing is expected
// cleaned already (no outside references, no entity declarations). Once
// `stop` is set (checked at every element) the result is not to be used.
Chunks split(std::string_view svg, size_t childrenPerDocument, const std::atomic<bool>* stop = nullptr);

}  // namespace rigmere::EngageDrawingChunks
