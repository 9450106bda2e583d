#pragma once

namespace rigmere::BackgroundThread {

// Lets the window's thread, and the threads it waits on to paint, come
// before the calling thread and those it starts: work the window does not
// wait for (parsing a large drawing on every core but one) otherwise holds
// the cores a paint's fills are handed to, and the window waits for them.
void yieldsToWindow();

}  // namespace rigmere::BackgroundThread
