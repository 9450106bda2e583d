#include "windows/dante/model/CompareModel.h"

#include <exception>

#include "preset/PresetParser.h"
#include "util/FileRead.h"

namespace rigmere {

CompareModel::CompareModel(std::shared_ptr<const PresetIndex> self, Reader reader)
    : self_(std::move(self)), reader_(std::move(reader)) {}

void CompareModel::setSelf(std::shared_ptr<const PresetIndex> self) {
    self_ = std::move(self);
    recompute();
}

void CompareModel::setOther(std::shared_ptr<const PresetIndex> other) {
    other_ = std::move(other);
    read_.reset();
    recompute();
}

void CompareModel::load(const std::string& path) {
    std::shared_ptr<const PresetIndex> loaded;
    try {
        loaded = std::make_shared<const PresetIndex>(reader_(path));
    } catch (const std::exception& error) {
        errorMessage_ = Sentence::of(error);
        return;
    }
    other_ = std::move(loaded);
    read_ = ReadFiles::claim("the compared file", path);
    recompute();
}

void CompareModel::setOtherIsOlder(bool older) {
    otherIsOlder_ = older;
    recompute();
}

std::string CompareModel::olderName() const {
    if (otherIsOlder_) return other_ ? other_->preset().fileName : std::string();
    return self_->preset().fileName;
}

std::string CompareModel::newerName() const {
    if (otherIsOlder_) return self_->preset().fileName;
    return other_ ? other_->preset().fileName : std::string();
}

void CompareModel::recompute() {
    if (!other_) {
        diff_.reset();
        return;
    }
    diff_ = otherIsOlder_ ? PresetDiff::compare(other_->preset(), self_->preset())
                          : PresetDiff::compare(self_->preset(), other_->preset());
}

Preset CompareModel::readFile(const std::string& path) {
    FileContents file = readWholeFile(path);
    return PresetParser::parse(std::string_view(file.bytes), file.fileName, file.modified);
}

}  // namespace rigmere
