#pragma once
#include <memory>

class QObject;

// Large results (a comparison's rows, a table made for a search) freed away
// from the window's thread: freeing hundreds of thousands of rows takes tens
// of milliseconds, as long as a frame or more, and a quit asked meanwhile
// would wait for it. The pages' line of the reading thread frees them.
namespace rigmere::FreedAway {

// Lets go of `held` on the pages' line. What is still held elsewhere is
// freed by its last holder, where that one lets go.
void letGo(std::shared_ptr<const void> held);

// Keeps `held` until `holder` is destroyed, then lets go of it as `letGo`
// does: for a view that shows a large table, so that the view's own copy is
// not the last one, freed on the window's thread.
void untilGone(QObject* holder, std::shared_ptr<const void> held);

}  // namespace rigmere::FreedAway
