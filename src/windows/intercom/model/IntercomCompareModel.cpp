#include "windows/intercom/model/IntercomCompareModel.h"

#include "intercom/IntercomFileError.h"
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

namespace {

Sentence noConfiguration(const std::string& name) {
    return Sentence::fileName(name) + Sentence(" holds no Arcadia configuration to compare with.");
}

Sentence refused(const std::string& name, const std::exception& error) {
    return Sentence::fileName(name) + Sentence(": ") + Sentence::worded(failureAfterName(error));
}

}  // namespace

void IntercomCompareModel::load(const std::string& path, const shell::Dispatch& dispatch) {
    const std::string name = shell::PathText::lastComponent(path);
    try {
        const shell::ViewedDocument document = shell::ViewedDocument::open(path, dispatch);
        const std::shared_ptr<const IntercomFile> file = document.intercom();
        if (!file || !file->index()) {
            errorMessage_ = noConfiguration(name);
            notify();
            return;
        }
        // The configuration lives as long as the file that holds it.
        set(std::shared_ptr<const IntercomIndex>(file, file->index()), std::nullopt);
        read_ = ReadFiles::claim("the compared file", path, document.identity());
    } catch (const IntercomFileError& error) {
        errorMessage_ = refused(name, error);
        notify();
    } catch (const IntercomLogError& error) {
        errorMessage_ = refused(name, error);
        notify();
    } catch (const FileError& error) {
        errorMessage_ = refused(name, error);
        notify();
    } catch (const std::exception&) {
        // Another family's reader took the file and found it no file of its
        // own: what it holds is no Arcadia configuration either.
        errorMessage_ = noConfiguration(name);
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
