#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "windows/common/FreedAway.h"
#include "windows/common/ReadQueue.h"

class QObject;

namespace rigmere {

// What an intercom page shows for the latest of its asks (a search typed, a
// note kept): made at once on a small save, or in the pages' line on a
// large one, where each ask walks every role or unit. Work for an ask that a
// later one has overtaken gives up where it can, and what it made is
// dropped; what is replaced and what is dropped are freed away from the
// window, since thousands of rows take a frame's time to free.
template <typename Made>
class IntercomLatestPick {
public:
    // Tells work under way that a later ask has come.
    using Overtaken = std::function<bool()>;
    // Makes what an ask shows from the file alone, on any thread.
    using Make = std::function<std::shared_ptr<const Made>(const Overtaken& overtaken)>;
    // Shows what was made, on the window's thread (a view may share it):
    // the pick shown before is still held while it runs.
    using Show = std::function<void(const std::shared_ptr<const Made>& made)>;

    // `page` takes the results: once it has gone, work not begun is not,
    // and what was made is dropped.
    IntercomLatestPick(QObject* page, bool away) : page_(page), away_(away) {}
    IntercomLatestPick(const IntercomLatestPick&) = delete;
    IntercomLatestPick& operator=(const IntercomLatestPick&) = delete;
    ~IntercomLatestPick() {
        if (away_) FreedAway::letGo(std::move(shown_));
    }

    bool away() const { return away_; }
    // What the latest result shown was made of; none until the first comes.
    const std::shared_ptr<const Made>& shown() const { return shown_; }

    void ask(Make make, Show show) {
        const uint64_t asked = ++*latest_;
        if (!away_) return adopt(make([] { return false; }), show);
        ReadQueue::runFor(
            page_,
            [this, make = std::move(make), show = std::move(show), latest = latest_, asked]() -> ReadQueue::Then {
                const Overtaken overtaken = [&latest, asked] { return *latest != asked; };
                if (overtaken()) return {};
                std::shared_ptr<const Made> made = make(overtaken);
                if (!made || overtaken()) return {};
                return [this, made = std::move(made), show, latest, asked]() mutable {
                    // A result overtaken meanwhile is freed where it was made.
                    if (*latest == asked) adopt(std::move(made), show);
                    else FreedAway::letGo(std::move(made));
                };
            },
            ReadQueue::Lane::pages);
    }

private:
    void adopt(std::shared_ptr<const Made> made, const Show& show) {
        show(made);
        auto previous = std::exchange(shown_, std::move(made));
        if (away_) FreedAway::letGo(std::move(previous));
    }

    QObject* page_;
    bool away_;
    std::shared_ptr<const Made> shown_;
    // A count of the asks, shared with the work under way.
    std::shared_ptr<std::atomic<uint64_t>> latest_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace rigmere
