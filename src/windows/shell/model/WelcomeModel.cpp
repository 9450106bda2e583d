#include "windows/shell/model/WelcomeModel.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "util/QuotedText.h"
#include "windows/shell/model/PathText.h"

namespace rigmere::shell {

namespace fs = std::filesystem;

const std::vector<std::vector<ReadableKind>>& readableKinds() {
    static const std::vector<std::vector<ReadableKind>> rows = {
        {
            {"preset \u00B7 .xml", "Dante Controller \u25B8 File \u25B8 Save Preset"},
            {"support data \u00B7 .zip", "Dante Controller \u25B8 About \u25B8 Export Support Data"},
        },
        {
            {"arcadia save \u00B7 .cca", "CCM \u25B8 Save"},
            {"event log \u00B7 .csv", "CCM \u25B8 Status \u25B8 Event Log \u25B8 export"},
            {"support info \u00B7 .zip", "CCM \u25B8 Host Device \u25B8 Collect Support Info"},
        },
        {
            {"digico session \u00B7 .ses", "the console's Save Session"},
            {"console report \u00B7 .ddr", "the engine's diagnostics report"},
            {"console log \u00B7 Log.txt", "inside a console report"},
        },
        {
            {"switch config \u00B7 .cfg / .txt", "a NETGEAR switch's saved configuration"},
            {"engage backup \u00B7 .zip", "NETGEAR Engage \u25B8 Backup"},
            {"a folder of configs", "the whole rig at once"},
        },
    };
    return rows;
}

WelcomeModel::WelcomeModel(Dispatch dispatch, std::optional<std::vector<std::string>> recents, std::string home)
    : dispatch_(std::move(dispatch)), givenRecents_(std::move(recents)), home_(std::move(home)) {}

void WelcomeModel::appear(const std::vector<std::string>& stored,
                          const std::function<bool(const std::string&)>& exists) {
    if (givenRecents_) {
        recentPaths_ = *givenRecents_;
        return;
    }
    // Vanished entries go before the six are counted, so none takes a place.
    recentPaths_.clear();
    for (const std::string& path : stored)
        if (exists(path)) recentPaths_.push_back(path);
}

void WelcomeModel::selfClosingCheck(WelcomeHost& host) const {
    if (host.documentsOpen()) host.dismiss();
}

ShownText WelcomeModel::failureLine(const std::string& path, const std::string& reason) {
    // The lines are joined by line feeds, so a name's own line break or
    // bidi override must not reach them; the reader words its reason,
    // guarded as every worded sentence is.
    return ShownText::name(text::quotedFileText(PathText::lastComponent(path))) + ": " + ShownText::worded(reason);
}

struct WelcomeModel::Batch {
    std::vector<std::string> paths;
    std::vector<std::optional<ShownText>> failures;  // a line for each path that failed
    size_t unreported = 0;
};

void WelcomeModel::open(const std::vector<std::string>& paths, WelcomeHost& host) {
    auto batch = std::make_shared<Batch>();
    batch->paths = paths;
    batch->failures.resize(paths.size());
    batch->unreported = paths.size();
    ++reporting_;
    if (paths.empty()) return finish(*batch, host);
    for (size_t i = 0; i < paths.size(); ++i) {
        auto done = [this, &host, batch, i](DocumentOpening opening) { reported(*batch, i, opening, host); };
        std::error_code error;
        if (fs::is_directory(paths[i], error) && !error)
            host.openFolder(paths[i], std::move(done));
        else
            host.openDocument(paths[i], std::move(done));
    }
}

void WelcomeModel::reported(Batch& batch, size_t index, const DocumentOpening& opening, WelcomeHost& host) {
    if (opening.error && !opening.document && !opening.toldAlready)
        batch.failures[index] = failureLine(batch.paths[index], *opening.error);
    // A file that failed and was told elsewhere opened nothing either.
    if (opening.document || !opening.error) dismiss(host);
    if (--batch.unreported == 0) finish(batch, host);
}

void WelcomeModel::finish(const Batch& batch, WelcomeHost& host) {
    std::vector<ShownText> failures;
    for (const std::optional<ShownText>& line : batch.failures)
        if (line) failures.push_back(*line);
    message_ = ShownText::joined(failures, "\n");
    host.messageChanged();
    if (--reporting_ > 0 || !std::exchange(dismissWaits_, false)) return;
    host.dismiss();
}

void WelcomeModel::dismiss(WelcomeHost& host) {
    if (reporting_ > 0)
        dismissWaits_ = true;
    else
        host.dismiss();
}

std::vector<RecentRow> WelcomeModel::recentRows() const {
    std::vector<RecentRow> rows;
    for (size_t i = 0; i < recentPaths_.size() && i < shownRecents; ++i) {
        const std::string& path = recentPaths_[i];
        constexpr size_t whole = std::string::npos;
        rows.push_back({path, dispatch_.label ? ShownText::worded(dispatch_.label(path)) : ShownText("file"),
                        ShownText::fileName(PathText::lastComponent(path)),
                        ShownText::fileName(PathText::abbreviatingHome(PathText::folderOf(path), home_), whole),
                        ShownText::fileName(path, whole)});
    }
    return rows;
}

ShownText WelcomeModel::recentCaption() const {
    return recentPaths_.empty() ? ShownText("No files opened yet") : ShownText("Opened lately");
}

ShownText WelcomeModel::versionCaption(const std::string& version) {
    return "version " + (version.empty() ? ShownText("dev") : ShownText::worded(version));
}

}  // namespace rigmere::shell
