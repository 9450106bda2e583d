/*
 * Keeps the window's own save beside another one and works out how they differ. A change asked
 * runs as a step in steps_: it edits the state ahead, compares the two saves anew and returns a
 * closure that copies the finished state into shown_ and notifies. The accessors read shown_, so
 * the save, the order and the diff seen there belong together. A load that fails returns a closure
 * that sets only the message. Until a first step has landed there is no diff to show.
 */
#include "windows/intercom/model/IntercomCompareModel.h"

#include "intercom/IntercomFileError.h"
#include "util/FileError.h"
#include "windows/shell/model/PathText.h"
#include "windows/shell/model/ViewedDocument.h"

namespace rigmere {

IntercomCompareModel::IntercomCompareModel(std::shared_ptr<const IntercomIndex> self) : this_(std::move(self)) {}

// Hands IntercomDiff::compare the older save first, so the order must be settled before this runs.
// With either save missing the optional stays empty, but the pointer to it is still made, because
// diff() dereferences it unchecked.
void IntercomCompareModel::compared(State& state, const std::shared_ptr<const IntercomIndex>& self) {
    std::optional<IntercomDiff> diff;
    if (self && state.other)
        diff = state.otherIsOlder ? IntercomDiff::compare(state.other, self) : IntercomDiff::compare(self, state.other);
    state.diff = std::make_shared<const std::optional<IntercomDiff>>(std::move(diff));
}

// An order given by the caller wins over the moments. Otherwise a tie counts as older: moments 5
// and 5 give true, 6 against 5 gives false.
void IntercomCompareModel::decideOrder(State& state, const std::shared_ptr<const IntercomIndex>& self,
                                       std::optional<bool> isOlder) {
    if (isOlder) {
        state.otherIsOlder = *isOlder;
    } else if (state.other && self) {
        const auto theirs = state.other->system().moment();
        const auto ours = self->system().moment();
        if (theirs && ours) state.otherIsOlder = *theirs <= *ours;
    }
}

void IntercomCompareModel::askChange(std::function<void(State&)> change) {
    // The step holds its own share of the window's save, and shows a copy of the state, since
    // later steps go on changing the one ahead.
    steps_.ask([this, self = this_, change = std::move(change)](State& ahead) -> ModelStep {
        change(ahead);
        compared(ahead, self);
        return [this, state = ahead] {
            shown_ = state;
            notify();
        };
    });
}

void IntercomCompareModel::setOtherIsOlder(bool older) {
    askChange([older](State& state) { state.otherIsOlder = older; });
}

void IntercomCompareModel::set(std::shared_ptr<const IntercomIndex> other, std::optional<bool> isOlder) {
    steps_.ask([this, self = this_, other = std::move(other), isOlder](State& ahead) -> ModelStep {
        ahead.other = other;
        decideOrder(ahead, self, isOlder);
        compared(ahead, self);
        return [this, state = ahead] {
            shown_ = state;
            // A save handed over directly did not come from the file claimed by an earlier load,
            // so that claim is dropped.
            read_.reset();
            notify();
        };
    });
}

void IntercomCompareModel::recompute() {
    askChange([](State&) {});
}

namespace {

Sentence noConfiguration(const std::string& name) {
    return Sentence::fileName(name) + Sentence(" holds no Arcadia configuration to compare with.");
}

Sentence refused(const std::string& name, const std::exception& error) {
    return Sentence::fileName(name) + Sentence(": ") + Sentence::worded(failureAfterName(error));
}

// The configuration of the file at `path`, with the identity of the file
// read; or why it gives none.
struct Loaded {
    std::shared_ptr<const IntercomIndex> configuration;
    std::optional<FileIdentity> identity;
    std::optional<Sentence> refusal;
};

// Turns every std::exception into a refusal, so the step in load has one result to look at. The
// three named families come first because their reasons are worth showing; the last handler would
// otherwise swallow them.
Loaded loadConfiguration(const std::string& path, const shell::Dispatch& dispatch) {
    const std::string name = shell::PathText::lastComponent(path);
    try {
        const shell::ViewedDocument document = shell::ViewedDocument::open(path, dispatch);
        const std::shared_ptr<const IntercomFile> file = document.intercom();
        if (!file || !file->index()) return {nullptr, std::nullopt, noConfiguration(name)};
        // The configuration lives as long as the file that holds it.
        return {std::shared_ptr<const IntercomIndex>(file, file->index()), document.identity(), std::nullopt};
    } catch (const IntercomFileError& error) {
        return {nullptr, std::nullopt, refused(name, error)};
    } catch (const IntercomLogError& error) {
        return {nullptr, std::nullopt, refused(name, error)};
    } catch (const FileError& error) {
        return {nullptr, std::nullopt, refused(name, error)};
    } catch (const std::exception&) {
        // Another family's reader took the file and found it no file of its
        // own: what it holds is no Arcadia configuration either.
        return {nullptr, std::nullopt, noConfiguration(name)};
    }
}

}  // namespace

void IntercomCompareModel::load(const std::string& path, const shell::Dispatch& dispatch, std::function<void()> landed) {
    steps_.ask([this, self = this_, path, dispatch, landed = std::move(landed)](State& ahead) -> ModelStep {
        Loaded loaded = loadConfiguration(path, dispatch);
        // Returns before the state ahead is touched, so steps queued after a failed load still
        // build on the earlier save.
        if (loaded.refusal)
            return [this, refusal = std::move(*loaded.refusal), landed] {
                errorMessage_ = refusal;
                notify();
                if (landed) landed();
            };
        ahead.other = loaded.configuration;
        decideOrder(ahead, self, std::nullopt);
        compared(ahead, self);
        return [this, state = ahead, path, identity = std::move(loaded.identity), landed] {
            shown_ = state;
            // The claim is taken together with showing the state, so it names the file whose
            // comparison is on view.
            read_ = ReadFiles::claim("the compared file", path, identity);
            notify();
            if (landed) landed();
        };
    });
}

void IntercomCompareModel::clearError() {
    // Without a message nothing changes, so nobody is notified.
    if (!errorMessage_) return;
    errorMessage_.reset();
    notify();
}

}  // namespace rigmere
