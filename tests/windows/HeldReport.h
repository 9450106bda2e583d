#pragma once
#include <QByteArray>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ExportWaits.h"
#include "preset/PresetIndex.h"
#include "reports/PatchReport.h"
#include "util/WorkProgress.h"

namespace rigmere::test {

// A patch report of 40 pages that holds at page 12 for as long as the test
// wants, and stops there when it is cancelled: a long export whose length
// the test decides. Held where it would block the test (on the window's
// thread), or told to, it gives up and comes out empty, so the export
// fails. It never outlives its test.
class HeldReport {
public:
    ~HeldReport() {
        *released_ = true;
        finishExports();
    }
    std::function<QByteArray(const PresetIndex&, const PatchReportOptions&)> maker() const {
        return [released = released_, held = held_, givenUp = givenUp_](const PresetIndex&,
                                                                          const PatchReportOptions&) {
            WorkProgress& progress = *WorkProgress::current();
            progress.begin(WorkProgress::Stage::drawing, 40);
            for (int page = 1; page <= 40; ++page) {
                progress.reach(page);
                if (page != 12) continue;
                *held = true;
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (!*released && !*givenUp && std::chrono::steady_clock::now() < giveUp) {
                    progress.check();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (!*released) return QByteArray();
            }
            return QByteArray("%PDF-1.4 held");
        };
    }
    bool held() const { return *held_; }
    void release() { *released_ = true; }
    // Gives up at once, as if held too long: the report comes out empty and
    // the export fails.
    void giveUp() { *givenUp_ = true; }

private:
    std::shared_ptr<std::atomic<bool>> givenUp_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> held_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace rigmere::test
