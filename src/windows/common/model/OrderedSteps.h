#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace rigmere {

// Where a page model's long work runs (reading the second file of a
// comparison, comparing two whole files): given `work`, a worker runs it,
// on any thread, and then runs the step it returns on the model's own
// thread. A window gives one that works away from its thread (ReadQueue),
// so the window stays live and a quit ends it at once; without one the work
// runs at once, where it is asked (the tests, the render mode).
using ModelStep = std::function<void()>;
using ModelWork = std::function<ModelStep()>;
using ModelWorker = std::function<void(ModelWork)>;

// The changes of a model's state asked one after the other, each made
// whole by its worker from the state the changes asked before it leave, in
// the order asked: what a change shows is always one whole state, and the
// last asked is the one that stays, however the work of each is timed.
// `State` is a value of immutable, shared parts: a change copies what it
// hands back.
template <typename State>
class OrderedSteps {
public:
    explicit OrderedSteps(State first) : ahead_(std::make_shared<State>(std::move(first))) {}

    void setWorker(ModelWorker worker) { worker_ = std::move(worker); }

    // `change` runs on the worker's thread, after every change asked before
    // it, on the state they leave (which it may change: the next change
    // starts from it); it must touch nothing else of the model's. The step
    // it returns runs on the model's thread.
    void ask(std::function<ModelStep(State& ahead)> change) {
        ModelWork work = [ahead = ahead_, change = std::move(change)] { return change(*ahead); };
        if (worker_) return worker_(std::move(work));
        if (ModelStep step = work()) step();
    }

private:
    // Touched by the changes alone, one at a time: the worker runs them in
    // the order asked, one after the other.
    std::shared_ptr<State> ahead_;
    ModelWorker worker_;
};

}  // namespace rigmere
