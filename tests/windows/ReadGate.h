#pragma once
// Work asked of the reading thread that waits until the test releases it,
// so that what the test asks next is held under way, whatever the machine's
// speed.
#include <condition_variable>
#include <memory>
#include <mutex>

#include <QObject>

#include "windows/common/ReadQueue.h"

namespace rigmere::test {

// Work that waits at its start until released: a latch, opened once.
class Latch {
public:
    void open() {
        {
            std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->opened.notify_all();
    }
    // What a read or a page's work runs: waits for the latch, gives nothing.
    rigmere::ReadQueue::Read held() const {
        return [state = state_]() -> rigmere::ReadQueue::Then {
            std::unique_lock lock(state->mutex);
            state->opened.wait(lock, [&] { return state->open; });
            return [] {};
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Work asked first that holds both lines, the files' and the pages', until
// released, so that what the test asks next waits behind it, under way.
class Gate {
public:
    static constexpr int held = 2;
    Gate() {
        rigmere::ReadQueue::runFor(&holder_, latch_.held(), rigmere::ReadQueue::Lane::files);
        rigmere::ReadQueue::runFor(&holder_, latch_.held(), rigmere::ReadQueue::Lane::pages);
    }
    ~Gate() { release(); }
    void release() { latch_.open(); }

private:
    QObject holder_;
    Latch latch_;
};

}  // namespace rigmere::test
