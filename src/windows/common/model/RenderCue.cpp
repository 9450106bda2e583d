/*
 * Stores cues and search texts in one string, told apart by the first character; making and
 * testing a cue share one word table, so the two stay in step.
 */
#include "windows/common/model/RenderCue.h"

namespace rigmere {

namespace {

constexpr char marker = '\x01';

const char* word(RenderCue::Cue cue) {
    switch (cue) {
        case RenderCue::Cue::transmit: return "transmit";
        case RenderCue::Cue::unused: return "unused";
        case RenderCue::Cue::flows: return "flows";
        case RenderCue::Cue::select: return "select";
        case RenderCue::Cue::episode: return "episode";
    }
    // Reached only by a value outside the enum; its cue would be the marker alone.
    return "";
}

}  // namespace

RenderCue RenderCue::cue(Cue cue) { return RenderCue(std::string(1, marker) + word(cue)); }

std::optional<std::string> RenderCue::searchText() const {
    if (value_.empty() || value_.front() == marker) return std::nullopt;
    return value_;
}

bool RenderCue::is(Cue cue) const { return value_ == std::string(1, marker) + word(cue); }

}  // namespace rigmere
