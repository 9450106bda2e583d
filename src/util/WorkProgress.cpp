/*
 * Guards the stage and step count with a mutex, and finds the running thread's progress through a
 * thread-local pointer that Scope sets and restores.
 */
#include "util/WorkProgress.h"

namespace rigmere {

namespace {
thread_local WorkProgress* currentProgress = nullptr;
}  // namespace

void WorkProgress::check() const {
    if (cancelled_) throw WorkCancelled();
}

void WorkProgress::begin(Stage stage, int64_t total) {
    std::lock_guard lock(mutex_);
    now_ = {stage, 0, total};
}

void WorkProgress::reach(int64_t done) {
    check();
    std::lock_guard lock(mutex_);
    now_.done = done;
}

WorkProgress::Snapshot WorkProgress::snapshot() const {
    std::lock_guard lock(mutex_);
    return now_;
}

WorkProgress* WorkProgress::current() { return currentProgress; }

void WorkProgress::checkCurrent() {
    if (const WorkProgress* progress = currentProgress) progress->check();
}

// Remembers the pointer it replaces, so scopes nest; they must end in reverse order on their own
// thread.
WorkProgress::Scope::Scope(WorkProgress& progress) : outer_(currentProgress) { currentProgress = &progress; }

WorkProgress::Scope::~Scope() { currentProgress = outer_; }

}  // namespace rigmere
