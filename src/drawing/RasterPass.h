#pragma once
#include <functional>

namespace rigmere {

// Runs one drawing onto an image in a thread of Qt's global pool and waits
// for it. Qt's raster engine hands every batch of more than about a hundred
// spans to that pool and waits for it, unless it already runs there; for a
// drawing of thousands of thin lines (a large signal-flow map) the waiting
// costs many times the filling, the more so on a busy machine. The picture
// is the same either way. Where the pool has no thread free, it draws here.
void rasterPass(const std::function<void()>& drawing);

}  // namespace rigmere
