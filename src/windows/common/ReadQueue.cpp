#include "windows/common/ReadQueue.h"

#include <QCoreApplication>
#include <QEventLoopLocker>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "windows/common/AppCursor.h"
#include "windows/common/OpenPopup.h"
#include "windows/common/Quitting.h"

namespace rigmere::ReadQueue {

namespace {

// Set on the main thread as the one who asked goes; read by the reader.
using GoneFlag = std::shared_ptr<std::atomic<bool>>;

struct Asked {
    QPointer<QObject> context;
    Read read;
    bool keepsApplication = true;
    GoneFlag gone;  // none: read whatever happens to the context
    QMetaObject::Connection watch;
    Lane lane = Lane::files;
};

struct Done {
    QPointer<QObject> context;
    Then then;
    bool keepsApplication = true;
    QMetaObject::Connection watch;
    Lane lane = Lane::files;
};

void handOverNext();

constexpr size_t laneCount = 2;

class Reader;
Reader& reader();

// The reading thread's lines, each worked by a thread of its own, and the
// results waiting for the main thread, in the order they were made. Work
// under way when the process ends is left to it: the program ends with
// _exit, and a test waits for its reads.
class Reader {
public:
    Reader() { qAddPostRoutine(&Reader::endWithTheApplication); }

    void ask(Asked asked) {
        const size_t lane = size_t(asked.lane);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            asked_[lane].push_back(std::move(asked));
            if (!threads_[lane].joinable()) threads_[lane] = std::thread([this, lane] { readAll(lane); });
        }
        wake_.notify_all();
    }

    // On the main thread: the oldest result, and whether another waits.
    std::optional<Done> takeDone(bool& more) {
        std::lock_guard lock(mutex_);
        more = false;
        if (done_.empty()) {
            handing_ = false;
            return std::nullopt;
        }
        Done next = std::move(done_.front());
        done_.pop_front();
        more = !done_.empty();
        handing_ = more;
        return next;
    }

private:
    // A line's thread keeps what it measured text with (the fonts it
    // cached) until it ends, and letting go of that needs the application's
    // fonts: so the lines end while the application is still there, when
    // it is let go of. A line in the middle of a read is not waited for (a
    // quit ends the process straight after); it stops where it is once the
    // read is done, and lets go of nothing.
    static void endWithTheApplication() {
        Reader& lines = reader();
        std::array<std::thread, laneCount> idle;
        {
            std::lock_guard lock(lines.mutex_);
            lines.stopping_ = true;
            for (size_t lane = 0; lane < laneCount; ++lane) {
                if (!lines.threads_[lane].joinable()) continue;
                if (lines.reading_[lane]) lines.threads_[lane].detach();
                else idle[lane] = std::move(lines.threads_[lane]);
            }
        }
        lines.wake_.notify_all();
        for (std::thread& thread : idle)
            if (thread.joinable()) thread.join();
    }

    [[noreturn]] static void stayPut() {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }

    void readAll(size_t lane) {
        for (;;) {
            Asked asked;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this, lane] { return stopping_ || !asked_[lane].empty(); });
                if (stopping_) return;
                asked = std::move(asked_[lane].front());
                asked_[lane].pop_front();
                reading_[lane] = true;
            }
            // Nobody is left to take what a read for a closed window makes.
            Then then = asked.gone && *asked.gone ? Then() : asked.read();
            bool ended = false;
            {
                std::lock_guard lock(mutex_);
                reading_[lane] = false;
                ended = stopping_;
            }
            if (ended) stayPut();
            asked.read = nullptr;
            bool post = false;
            {
                std::lock_guard lock(mutex_);
                done_.push_back({std::move(asked.context), std::move(then), asked.keepsApplication,
                                 std::move(asked.watch), asked.lane});
                post = !handing_;
                handing_ = true;
            }
            if (post) postHandOver();
        }
    }

    static void postHandOver() {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, &handOverNext, Qt::QueuedConnection);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::array<std::deque<Asked>, laneCount> asked_;
    std::deque<Done> done_;
    // A hand-over is posted to the main thread and has not yet found the
    // queue empty.
    bool handing_ = false;
    bool stopping_ = false;
    std::array<bool, laneCount> reading_{};
    std::array<std::thread, laneCount> threads_;
};

Reader& reader() {
    // Never destroyed: a line still in a read when the application ends
    // goes on using it until the process ends.
    static auto* instance = new Reader;
    return *instance;
}

int& asked() {
    static int count = 0;
    return count;
}

// While any file is read every window shows the busy cursor, and while a
// file asked for is read the application stays up though its last window
// closes (the file still comes, or its alert). Each goes once the last read
// of its kind has given its result. The pages' line shows the cursor once
// it has been busy for a moment, until it is idle again.
struct UnderWay {
    int keeping = 0;
    std::unique_ptr<QEventLoopLocker> keepsApplication;
    std::array<int, laneCount> asked{};
    std::array<AppCursor::Token, laneCount> busy{};
    // Counts the times the pages' line became busy, so that the moment's
    // end knows whether the line it was set for is still the busy one.
    uint64_t pagesBusySpells = 0;
};

// Never destroyed: a run that ends with reads still asked (a quit) leaves
// them to the end of the process, and a locker let go after the
// application has gone would reach into it.
UnderWay& underWay() {
    static auto* state = new UnderWay;
    return *state;
}

void pagesBusyAfterAMoment() {
    UnderWay& state = underWay();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QTimer::singleShot(pagesSeenAfterMs, application, [spell = ++state.pagesBusySpells] {
        UnderWay& now = underWay();
        const size_t pages = size_t(Lane::pages);
        if (now.pagesBusySpells == spell && now.asked[pages] > 0 && !now.busy[pages])
            now.busy[pages] = AppCursor::show(Qt::BusyCursor);
    });
}

void readAsked(Lane lane, bool keepsApplication) {
    ++asked();
    UnderWay& state = underWay();
    if (state.asked[size_t(lane)]++ == 0) {
        if (lane == Lane::files) state.busy[size_t(lane)] = AppCursor::show(Qt::BusyCursor);
        else pagesBusyAfterAMoment();
    }
    if (keepsApplication && state.keeping++ == 0) state.keepsApplication = std::make_unique<QEventLoopLocker>();
}

void readHandedOver(Lane lane, bool keepsApplication) {
    --asked();
    UnderWay& state = underWay();
    if (--state.asked[size_t(lane)] == 0) AppCursor::takeBack(std::exchange(state.busy[size_t(lane)], 0));
    // Last: with no window left, letting go ends the application.
    if (keepsApplication && --state.keeping == 0) state.keepsApplication.reset();
}

// One result a turn: a hand-over posted while posted events are being sent
// waits for the next turn, after the window system's events and the timers.
// None while a popup is open: the hand-over that is due comes again once
// it has closed, and the reader posts no other meanwhile.
void handOverNext() {
    if (QWidget* popup = OpenPopup::now()) {
        OpenPopup::afterClosed(popup, &handOverNext);
        return;
    }
    bool more = false;
    std::optional<Done> next = reader().takeDone(more);
    if (more) QMetaObject::invokeMethod(QCoreApplication::instance(), &handOverNext, Qt::QueuedConnection);
    if (!next) return;
    QObject::disconnect(next->watch);
    if (next->context && next->then && !Quitting::begun()) next->then();
    readHandedOver(next->lane, next->keepsApplication);
}

}  // namespace

void run(QObject* context, Read read) {
    readAsked(Lane::files, true);
    reader().ask({QPointer<QObject>(context), std::move(read)});
}

void runFor(QObject* taker, Read read, Lane lane) {
    readAsked(lane, false);
    auto gone = std::make_shared<std::atomic<bool>>(taker == nullptr);
    QMetaObject::Connection watch;
    if (taker) watch = QObject::connect(taker, &QObject::destroyed, [gone] { *gone = true; });
    reader().ask({QPointer<QObject>(taker), std::move(read), false, std::move(gone), std::move(watch), lane});
}

ModelWorker workerFor(QObject* taker) {
    QPointer<QObject> guard(taker);
    return [guard](ModelWork work) { runFor(guard, std::move(work)); };
}

int pending() { return asked(); }

}  // namespace rigmere::ReadQueue
