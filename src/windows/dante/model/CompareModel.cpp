/*
 * Keeps a preset and another save of it together with their differences, and replaces what is
 * shown only when a new comparison is complete. Each change edits the state ahead, which already
 * includes changes asked earlier, recomputes the differences and rows there, and returns a step
 * that publishes the whole state at once. Getters read the published state alone, so they never
 * mix one save with another's differences.
 */
#include "windows/dante/model/CompareModel.h"

#include <exception>

#include "preset/PresetParser.h"
#include "util/FileRead.h"

namespace rigmere {

// `steps_` starts from a copy of `shown_`, so `shown_` must stay declared before it in the class.
CompareModel::CompareModel(std::shared_ptr<const PresetIndex> self, Reader reader)
    : reader_(std::move(reader)), shown_{std::move(self)}, steps_(shown_) {}

void CompareModel::recompute(State& state) {
    // The older save is the first argument in both cases, so swapping the order turns an added
    // device into a removed one. Without another save the optional stays empty, but the pointer to
    // it is still set, as `diff()` dereferences it unchecked.
    std::optional<PresetDiff> diff;
    if (state.other)
        diff = state.otherIsOlder ? PresetDiff::compare(state.other->preset(), state.self->preset())
                                  : PresetDiff::compare(state.self->preset(), state.other->preset());
    state.diff = std::make_shared<const std::optional<PresetDiff>>(std::move(diff));
    // Has to follow the assignment of `state.diff`, from which the rows are made.
    state.rows = CompareRows::of(*state.self, state.other.get(), state.otherIsOlder, state.diff);
}

void CompareModel::askChange(std::function<void(State&)> change, Done done, bool otherChanged) {
    steps_.ask([this, change = std::move(change), done = std::move(done), otherChanged](State& ahead) -> ModelStep {
        change(ahead);
        recompute(ahead);
        return [this, state = ahead, done, otherChanged] {
            shown_ = state;
            // A save given directly replaces the loaded one, so the claim on the loaded file is
            // dropped; a new order or new network data keeps it.
            if (otherChanged) read_.reset();
            if (done) done();
        };
    });
}

void CompareModel::setSelf(std::shared_ptr<const PresetIndex> self, Done done) {
    askChange([self = std::move(self)](State& state) { state.self = self; }, std::move(done), false);
}

void CompareModel::setOther(std::shared_ptr<const PresetIndex> other) {
    askChange([other = std::move(other)](State& state) { state.other = other; }, {}, true);
}

void CompareModel::load(const std::string& path, Done done) {
    steps_.ask([this, path, reader = reader_, done = std::move(done)](State& ahead) -> ModelStep {
        std::shared_ptr<const PresetIndex> loaded;
        try {
            loaded = std::make_shared<const PresetIndex>(reader(path));
        } catch (const std::exception& error) {
            // The state ahead has not been touched yet, so later changes build on the previous
            // save and this step publishes only the message.
            return [this, message = Sentence::of(error), done] {
                errorMessage_ = message;
                if (done) done();
            };
        }
        ahead.other = std::move(loaded);
        recompute(ahead);
        return [this, state = ahead, path, done] {
            shown_ = state;
            // The claim changes together with the shown state, so a load that is pending or failed
            // leaves the earlier claim in place.
            read_ = ReadFiles::claim("the compared file", path);
            if (done) done();
        };
    });
}

void CompareModel::setOtherIsOlder(bool older, Done done) {
    askChange([older](State& state) { state.otherIsOlder = older; }, std::move(done), false);
}

std::string CompareModel::olderName() const {
    // Empty when the older side is the other save and none is loaded, which is the case at the
    // start.
    if (shown_.otherIsOlder) return shown_.other ? shown_.other->preset().fileName : std::string();
    return shown_.self->preset().fileName;
}

std::string CompareModel::newerName() const {
    if (shown_.otherIsOlder) return shown_.self->preset().fileName;
    return shown_.other ? shown_.other->preset().fileName : std::string();
}

Preset CompareModel::readFile(const std::string& path) {
    FileContents file = readWholeFile(path);
    return PresetParser::parse(std::string_view(file.bytes), file.fileName, file.modified);
}

}  // namespace rigmere
