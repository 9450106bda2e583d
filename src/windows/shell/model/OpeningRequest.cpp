#include "windows/shell/model/OpeningRequest.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "util/QuotedText.h"
#include "windows/shell/model/PathText.h"

namespace rigmere::shell {

namespace fs = std::filesystem;

OpeningRequest::OpeningRequest(std::vector<std::string> paths)
    : paths_(std::move(paths)),
      failures_(paths_.size()),
      reported_(paths_.size(), false),
      unreported_(paths_.size()) {
    folders_.reserve(paths_.size());
    for (const std::string& path : paths_) {
        std::error_code error;
        folders_.push_back(fs::is_directory(path, error) && !error);
    }
}

bool OpeningRequest::report(std::size_t index, const DocumentOpening& opening) {
    if (index >= paths_.size() || reported_[index]) return false;
    reported_[index] = true;
    --unreported_;
    // A failure told already, to one who asked for the same read before,
    // gives no line here: it opened nothing either.
    if (opening.error && !opening.document && !opening.toldAlready)
        failures_[index] = Failure{PathText::lastComponent(paths_[index]), *opening.error};
    // Neither a document nor an error: nothing is left to tell, and the
    // welcome window goes as it does when a file shows.
    const bool shows = opening.document || !opening.error;
    if (!shows || opened_) return false;
    opened_ = true;
    return true;
}

bool OpeningRequest::failed() const {
    return std::any_of(failures_.begin(), failures_.end(), [](const auto& failure) { return failure.has_value(); });
}

OpeningRequest::Teller OpeningRequest::teller(bool welcomeAsked, bool welcomeStays) const {
    if (welcomeAsked && welcomeStays && !opened_) return Teller::welcomeWindow;
    return failed() ? Teller::alert : Teller::nobody;
}

std::vector<Sentence> OpeningRequest::failureLines() const {
    std::vector<Sentence> lines;
    for (const std::optional<Failure>& failure : failures_) {
        if (!failure) continue;
        // The items are separated by line feeds, so a name's own line break
        // or bidi override must not reach what is shown; a copy gives the
        // name as the file system holds it. The reader words its reason,
        // guarded as every worded sentence is.
        lines.push_back(Sentence::fileName(failure->name, text::maxQuotedCharacters) + Sentence(": ") +
                        Sentence::worded(failure->reason));
    }
    return lines;
}

std::vector<ShownText> OpeningRequest::message() const {
    const std::vector<Sentence> lines = failureLines();
    return {lines.begin(), lines.end()};
}

OpeningRequest::Alert OpeningRequest::alert() const {
    std::vector<const Failure*> failed;
    for (const std::optional<Failure>& failure : failures_)
        if (failure) failed.push_back(&*failure);
    if (failed.size() == 1) return {failureTitle(failed.front()->name), Sentence::worded(failed.front()->reason)};
    return {Sentence::number(static_cast<long long>(failed.size())) + Sentence(" documents could not be opened."),
            Sentence::joined(failureLines(), Sentence("\n\n"))};
}

Sentence OpeningRequest::failureTitle(const std::string& fileName) {
    return Sentence("The document \u201C") + Sentence::fileName(fileName, text::maxQuotedCharacters) +
           Sentence("\u201D could not be opened.");
}

}  // namespace rigmere::shell
