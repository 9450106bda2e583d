#pragma once

namespace rigmere::Reports {

// Sets the report's map figures to draw with the signal-flow map and
// network map renderers in print colours. Until this is called the patch
// report leaves both maps out.
void useMapRenderers();

}  // namespace rigmere::Reports
