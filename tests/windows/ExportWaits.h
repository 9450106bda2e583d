#pragma once
#include <QTest>

#include "windows/common/ExportJob.h"

namespace rigmere::test {

// Exports are made and written away from the main thread: a test that
// exports waits for every one to end, its alert shown, before it looks at
// the file. False when they have not ended within a generous bound.
inline bool finishExports() {
    return QTest::qWaitFor([] { return ExportJob::running() == 0; }, 120000);
}

}  // namespace rigmere::test
