#include "windows/intercom/model/IntercomCompareModel.h"

#include "util/FileError.h"
#include "windows/shell/model/PathText.h"
#include "windows/shell/model/ViewedDocument.h"

namespace rigmere {

void IntercomCompareModel::setOtherIsOlder(bool older) {
    otherIsOlder_ = older;
    recompute();
}

void IntercomCompareModel::set(std::shared_ptr<const IntercomIndex> other, std::optional<bool> isOlder) {
    other_ = std::move(other);
    read_.reset();
    if (isOlder) {
        otherIsOlder_ = *isOlder;
    } else if (other_ && this_) {
        const auto theirs = other_->system().moment();
        const auto ours = this_->system().moment();
        if (theirs && ours) otherIsOlder_ = *theirs <= *ours;
    }
    recompute();
}

void IntercomCompareModel::load(const std::string& path, const shell::Dispatch& dispatch) {
    const std::string name = shell::PathText::lastComponent(path);
    try {
        const shell::ViewedDocument document = shell::ViewedDocument::open(path, dispatch);
        const std::shared_ptr<const IntercomFile> file = document.intercom();
        if (!file || !file->index()) {
            errorMessage_ = name + " holds no Arcadia configuration to compare with.";
            notify();
            return;
        }
        // The configuration lives as long as the file that holds it.
        set(std::shared_ptr<const IntercomIndex>(file, file->index()), std::nullopt);
        read_ = ReadFiles::claim("the compared file", path, document.identity());
    } catch (const std::exception& error) {
        errorMessage_ = name + ": " + failureAfterName(error);
        notify();
    }
}

void IntercomCompareModel::clearError() {
    if (!errorMessage_) return;
    errorMessage_.reset();
    notify();
}

void IntercomCompareModel::recompute() {
    if (this_ && other_)
        diff_ = otherIsOlder_ ? IntercomDiff::compare(other_, this_) : IntercomDiff::compare(this_, other_);
    else
        diff_.reset();
    notify();
}

}  // namespace rigmere
