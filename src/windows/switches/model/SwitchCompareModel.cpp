/*
 * Keeps the comparison of the window's rig with another one. Each change asks steps_ to run work
 * on a State ahead of the shown one; that work sets the sides, recomputes, and returns a second
 * step that shows the result. Every request takes a new number when it is asked, so work for an
 * older one finds itself overtaken and gives up its result, leaving the state stale.
 */
#include "windows/switches/model/SwitchCompareModel.h"

#include <utility>

#include "windows/switches/model/RigClaim.h"
#include "windows/switches/model/SwitchChangesTable.h"

namespace rigmere {

// The stale mark is set first and cleared last, so every early return leaves it set. Changes and
// table are stored together at the end and so belong to the same sides. Without another rig both
// are made empty and the result still counts as made.
bool SwitchCompareModel::recompute(State& state, const SwitchRig& self, const Overtaken& overtaken) {
    state.stale = true;
    if (overtaken()) return false;
    std::optional<std::vector<SwitchChange>> changes;
    if (state.other) {
        const SwitchRig& older = state.otherIsOlder ? *state.other : self;
        const SwitchRig& newer = state.otherIsOlder ? self : *state.other;
        changes = SwitchDiff::compare(older, newer, overtaken);
        // Asked again after the comparison, since one that was overtaken may have stopped early
        // and must not be stored.
        if (overtaken()) return false;
    }
    auto shared = std::make_shared<const std::optional<std::vector<SwitchChange>>>(std::move(changes));
    std::shared_ptr<const StripedTable> table;
    if (state.other) {
        table = std::make_shared<const StripedTable>(
            SwitchChangesTable::of(self, *state.other, state.otherIsOlder, **shared, Query(), overtaken));
        if (overtaken()) return false;
    }
    state.changes = std::move(shared);
    state.table = std::move(table);
    state.stale = false;
    return true;
}

// With the counter at 4 a request gets 5, and its test stays false until the next request makes it
// 6.
SwitchCompareModel::Overtaken SwitchCompareModel::asked() {
    return [latest = asked_, mine = ++*asked_] { return *latest != mine; };
}

void SwitchCompareModel::show(const State& state) {
    State replaced = std::exchange(shown_, state);
    // Without letGo_, or when the replaced state had no table, the old results are released here
    // as the function ends.
    if (!letGo_ || !replaced.table) return;
    letGo_(std::move(replaced.changes));
    letGo_(std::move(replaced.table));
}

void SwitchCompareModel::setOtherIsOlder(bool older, Done done) {
    steps_.ask([this, self = this_, older, overtaken = asked(), done = std::move(done)](State& ahead) -> ModelStep {
        ahead.otherIsOlder = older;
        // An overtaken request shows nothing, but its caller is still told that it is done.
        if (!recompute(ahead, *self, overtaken)) return done;
        return [this, state = ahead, done] {
            show(state);
            if (done) done();
        };
    });
}

void SwitchCompareModel::set(std::shared_ptr<const SwitchRig> other, bool isOlder) {
    steps_.ask([this, self = this_, other = std::move(other), isOlder, overtaken = asked()](State& ahead) -> ModelStep {
        ahead.other = other;
        ahead.otherIsOlder = isOlder;
        // The claim goes even when the comparison is overtaken: the other side is by now the rig
        // given here, not the file loaded before.
        if (!recompute(ahead, *self, overtaken)) return [this] { read_.reset(); };
        return [this, state = ahead] {
            show(state);
            read_.reset();
        };
    });
}

void SwitchCompareModel::load(const std::string& path, const SwitchOpener& open, Done done) {
    steps_.ask([this, self = this_, path, open, overtaken = asked(), done = std::move(done)](State& ahead) -> ModelStep {
        std::optional<Sentence> refusal;
        std::shared_ptr<const SwitchRig> rig = SwitchOpeners::openOrSay(path, open, refusal);
        if (!refusal && !rig)
            refusal = SwitchOpeners::nameOf(path) + Sentence(" holds no NETGEAR switch configuration to compare with.");
        if (refusal) {
            // A comparison overtaken by this load is still owed: the sides stand as asked.
            const bool made = ahead.stale && recompute(ahead, *self, overtaken);
            // A refused file leaves the other rig and the claim on its file as they were.
            return [this, refusal = std::move(*refusal), state = ahead, made, done] {
                if (made) show(state);
                errorMessage_ = refusal;
                if (done) done();
            };
        }
        ahead.other = std::move(rig);
        ahead.otherIsOlder = true;
        // The file read stays claimed from here, though a newer change
        // overtakes this comparison: that one shows this rig.
        const bool made = recompute(ahead, *self, overtaken);
        // Claimed here, away from the window: a folder's claim looks each of
        // its files up on the disk, and a folder may hold thousands.
        ReadFiles::Claim claim = claimRig("the compared file", path, *ahead.other);
        return [this, state = ahead, made, claim, done] {
            if (made) show(state);
            read_ = claim;
            if (done) done();
        };
    });
}

}  // namespace rigmere
