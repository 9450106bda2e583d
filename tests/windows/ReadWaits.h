#pragma once
#include <QTest>

#include "windows/common/ReadQueue.h"

namespace rigmere::test {

// Files are read away from the main thread and their windows made on later
// turns of the event loop: a test that opens files waits until every read
// has been handed over before it looks at the windows. False when they
// have not been within a generous bound.
inline bool finishReads() {
    return QTest::qWaitFor([] { return ReadQueue::pending() == 0; }, 120000);
}

}  // namespace rigmere::test
