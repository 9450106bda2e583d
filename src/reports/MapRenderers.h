#pragma once

namespace rigmere {
struct FigureHooks;
}

namespace rigmere::Reports {

// The report's map figures drawn with the signal-flow map and network map
// renderers in print colours: what every patch report draws its maps with,
// whoever asks for the report.
FigureHooks printMapRenderers();

}  // namespace rigmere::Reports
