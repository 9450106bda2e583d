#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

namespace rigmere {

// Thrown inside work that was asked to stop. It only unwinds the work: no
// one shows it to the user.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the work was cancelled"; }
};

// How far one long piece of work (an export) has come, and whether it should
// stop. The worker names its stage and reports each step, and checks between
// steps; whoever shows it reads a snapshot and may cancel at any moment, from
// any thread.
class WorkProgress {
public:
    enum class Stage {
        making,    // the bytes are being made, in no steps that can be counted
        counting,  // a report's first pass: pages laid out so far, the total not yet known
        drawing,   // a report's second pass: pages drawn of the total
        writing,   // the bytes go to the file; a cancel still stops them until the file is in place
    };
    struct Snapshot {
        Stage stage = Stage::making;
        int64_t done = 0;
        int64_t total = 0;  // 0: not known
        bool operator==(const Snapshot&) const = default;
    };

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Throws WorkCancelled once cancel() was called.
    void check() const;

    // A new stage of `total` steps (0: not known), none of them done.
    void begin(Stage stage, int64_t total = 0);
    // `done` steps of the stage are done; throws WorkCancelled first when the
    // work was cancelled.
    void reach(int64_t done);
    Snapshot snapshot() const;

    // The progress the work on this thread reports to, if any: a report made
    // inside a Scope counts its pages there and stops between them when it
    // is cancelled, without each report taking it as an argument.
    static WorkProgress* current();
    // Throws WorkCancelled when the work on this thread was asked to stop:
    // for work of many small steps that keeps no count of its own (the rows
    // of every list, as each is written), so a cancel is heard at the next
    // row. A few loads a call; nothing outside a Scope.
    static void checkCurrent();
    class Scope {
    public:
        explicit Scope(WorkProgress& progress);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WorkProgress* outer_;
    };

private:
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    Snapshot now_;
};

}  // namespace rigmere
