#pragma once
#include <QString>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ExportWaits.h"
#include "windows/common/Exports.h"

namespace rigmere::test {

// An export of any window whose length the test decides: it reaches page 12
// of 40 and holds there until released, and stops there when cancelled.
// Written, it holds the text "held". Held longer than a generous bound, it
// gives up and comes out empty, so the export fails. It never outlives its
// test.
class HeldExport {
public:
    ~HeldExport() {
        release();
        finishExports();
    }
    // Starts the export from `window`, proposing `name`; the test's panels
    // answer with the path it goes to.
    void start(QWidget* window, const QString& name) {
        saveExport(window, {name, FileType::pdf(), {}}, [this] { return maker(); },
                   ExportWrite::EmptyResult::failure, {});
    }
    ExportMaker maker() const {
        return [released = released_, held = held_, whenCancelled = whenCancelled_]() -> ExportWrite::Bytes {
            WorkProgress& progress = *WorkProgress::current();
            progress.begin(WorkProgress::Stage::drawing, 40);
            progress.reach(12);
            ++*held;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!*released && std::chrono::steady_clock::now() < giveUp) {
                if (progress.cancelled() && whenCancelled) whenCancelled();
                progress.check();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!*released) return std::string();
            return std::string("held");
        };
    }
    // How many of its exports have come to hold.
    int held() const { return *held_; }
    void release() { *released_ = true; }
    // What an export does, on its own thread, as it sees it was cancelled
    // and before it stops; given before it starts.
    void whenCancelled(std::function<void()> run) { whenCancelled_ = std::move(run); }

private:
    std::function<void()> whenCancelled_;
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> held_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace rigmere::test
