#pragma once
#include <functional>

#include "windows/common/model/OrderedSteps.h"

class QObject;

namespace rigmere::ReadQueue {

// What a read gives the main thread: the step that shows its result.
using Then = std::function<void()>;
// A read of files, with whatever it makes of them (a document's model and
// index, a test read's verdict); it must not throw, nor touch a window.
using Read = std::function<Then()>;

// Runs `read` away from the main thread, so that the windows stay live and
// a quit is seen at once however long a file takes; reads run one at a
// time, in the order asked. What each gives then runs on the main thread,
// in the same order and each on a turn of the event loop of its own, so
// that a quit request and the paints between two results are seen before
// the next window is made; unless `context` has gone or a quit has begun
// by then, when it is dropped there. While the user is in a menu or
// another popup, results wait until it has closed: the window or alert a
// result shows would close it under the user's choice (OpenPopup).
//
// A read under way is work the user asked for: until its result has been
// handed over, the application stays up when its last window closes, and
// its windows show the busy cursor. What the result shows (a window, an
// alert) then keeps it up in turn.
void run(QObject* context, Read read);

// The lines the reading thread keeps. Files are read in one line, one at a
// time, in the order asked. A page's work on a file already read (a walk of
// a whole log, the lines its filters and search keep) has a line of its
// own, worked beside the files' line, so that it never waits behind another
// file's read; its results are handed over as the files' are. Such work is
// seen by the busy cursor only once the pages' line has been busy for a
// moment (`pagesSeenAfterMs`): a pick made and shown between two keys
// brings no cursor, and one that is overtaken by the next key's keeps the
// cursor steady rather than flickering.
enum class Lane { files, pages };
constexpr int pagesSeenAfterMs = 300;

// A read whose result a window that is open takes (a comparison's second
// file, a drawing, a page's walk of its whole file): run, seen and dropped
// as `run`'s, but it does not keep the application up: `taker` does, while
// it is open. Once `taker` has gone the read is not begun, and its result
// is dropped.
void runFor(QObject* taker, Read read, Lane lane = Lane::files);

// The worker of a page model that `taker` owns: its work runs as `runFor`'s,
// in the files' line (a comparison reads its second file there).
ModelWorker workerFor(QObject* taker);

// Reads asked whose result has not yet been handed over or dropped.
int pending();

}  // namespace rigmere::ReadQueue
