#pragma once
#include <functional>
#include <memory>

namespace rigmere {

// Where a page model lets go of a large result it no longer shows (the
// hundreds of thousands of rows of a comparison): freeing one costs tens of
// milliseconds, which the window's thread must not spend. A window gives
// one that frees away from its thread (FreedAway::letGo); without one what
// is let go is freed where it is dropped (the tests, the render mode).
using LetGo = std::function<void(std::shared_ptr<const void>)>;

}  // namespace rigmere
