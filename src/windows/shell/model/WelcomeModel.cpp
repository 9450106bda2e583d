/*
 * Holds the welcome window's state: the recent paths, rebuilt at an appearance, and the failure
 * lines last handed to it. The constructor only stores what it is given, so the list stays empty
 * until appear() has run, and the rows and the caption are derived from it on request. The window
 * is reached only through the WelcomeHost passed to a call; no reference to it is kept.
 */
#include "windows/shell/model/WelcomeModel.h"

#include <utility>

#include "windows/shell/model/PathText.h"

namespace rigmere::shell {

const std::vector<std::vector<ReadableKind>>& readableKinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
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
    // An empty list that was given still counts as given: the stored paths are ignored and nothing
    // is listed.
    if (givenRecents_) {
        recentPaths_ = *givenRecents_;
        return;
    }
    // Vanished entries go before the six are counted, so none takes a place.
    recentPaths_.clear();
    // Keeps the stored order and every surviving path; the cut to six happens in recentRows(), so
    // recentPaths() can hold more than are shown.
    for (const std::string& path : stored)
        if (exists(path)) recentPaths_.push_back(path);
}

void WelcomeModel::selfClosingCheck(WelcomeHost& host) const {
    // Given recents are not considered here, so the caller consults closesItself() before
    // scheduling this.
    if (host.documentsOpen()) host.dismiss();
}

void WelcomeModel::tell(std::vector<ShownText> failures, WelcomeHost& host) {
    // Stored before the host is told, so that a host reading message() from its callback gets the
    // new lines.
    message_ = std::move(failures);
    host.messageChanged();
}

std::vector<RecentRow> WelcomeModel::recentRows() const {
    std::vector<RecentRow> rows;
    // Eight paths give rows for indexes 0 to 5, two paths give two rows.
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
