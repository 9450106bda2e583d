#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <optional>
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

// Cleans the drawing as EngageDrawingSvg::withoutOutsideImages does (every
// <image> whose reference is not a data: URL taken out) and cuts it, in one
// reading of the bytes: each document is put together from copies of the
// drawing's own bytes. Leaves the drawing whole (one document: the root
// element, cleaned) when no group has more than `childrenPerDocument`
// children (0: always), when it refers to its own elements with <use> (one
// document could lack what another refers to), or when the busiest group
// only defines. None when the cleaning refuses the bytes (not one
// well-formed document, an entity declaration, nesting past 512 levels),
// or once `stop` is set (checked at every element).
std::optional<Chunks> split(std::string_view svg, size_t childrenPerDocument, const std::atomic<bool>* stop = nullptr);

}  // namespace rigmere::EngageDrawingChunks
