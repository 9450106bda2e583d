#pragma once
#include "drawing/Composer.h"
#include "intercom/IntercomIndex.h"

namespace rigmere::IntercomLegend {

// The shaded "How to read a key" box, 67 points high: the configuration's
// own sample keys, the four quiet cells, and a closing line.
void draw(Composer& c, const IntercomIndex& index);

}  // namespace rigmere::IntercomLegend
