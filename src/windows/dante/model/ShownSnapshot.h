#pragma once
#include "live/LiveModel.h"
#include "util/ShownText.h"

namespace rigmere {

// Where a live snapshot was taken, as a page shows it: "Dante Controller
// 4.2 on its Mac · interface en0", the version, host and interface each
// through the name step.
ShownText shownSummary(const LiveSnapshot& snapshot);

}  // namespace rigmere
