#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/ShownText.h"
#include "windows/shell/model/Dispatch.h"
#include "windows/shell/model/OpeningRequest.h"

namespace rigmere::shell {

// One entry of the welcome window's table of what it reads: a caption (shown
// upper-cased) over where such a file comes from.
struct ReadableKind {
    ShownText caption;
    ShownText source;
};

// Four rows, one per family of input.
const std::vector<std::vector<ReadableKind>>& readableKinds();

// One row of the recent list.
// The texts are shown as file names are (ShownText::fileName): the name cut
// in its middle when long, the folder and the path whole.
struct RecentRow {
    std::string path;  // the file a click opens, as stored
    ShownText kind;    // the short kind judged from the name
    ShownText name;    // the last path component
    ShownText folder;  // the folder holding it, home written "~"
    ShownText tip;     // the whole path
};

// What the welcome window asks of the application around it.
class WelcomeHost {
public:
    virtual ~WelcomeHost() = default;
    // Closes the welcome window.
    virtual void dismiss() = 0;
    virtual bool documentsOpen() const = 0;
    // The message changed.
    virtual void messageChanged() {}
};

// The welcome window's logic: the recent list, the failure lines of what it
// handed on, and the check that closes it once a document is open. What is
// dropped or picked is one request of the document controller's
// (OpeningRequest), which outlives the window: the window goes once
// something of it opened, and the request's failures are told then in an
// alert instead.
class WelcomeModel {
public:
    // `recents` given: exactly those paths are listed, untested, and the
    // window never closes itself. None: the stored recent documents that
    // still exist are listed. `home` is written "~" in folders.
    WelcomeModel(Dispatch dispatch, std::optional<std::vector<std::string>> recents, std::string home);

    // Each time the window's content appears: rebuilds the recent list from
    // the stored one (most recent first) when no recents were given.
    void appear(const std::vector<std::string>& stored, const std::function<bool(const std::string&)>& exists);
    // Whether an appearance schedules the self-closing check.
    bool closesItself() const { return !givenRecents_.has_value(); }
    // The check, half a second after an appearance.
    void selfClosingCheck(WelcomeHost& host) const;

    // A request handed on from here ended with nothing opened while the
    // window stays: its failures, one item each, replace the message (none
    // clears it).
    void tell(std::vector<ShownText> failures, WelcomeHost& host);

    const std::vector<ShownText>& message() const { return message_; }
    const std::vector<std::string>& recentPaths() const { return recentPaths_; }
    // The first six recent paths as rows.
    std::vector<RecentRow> recentRows() const;
    // "Opened lately", or "No files opened yet" for an empty list.
    ShownText recentCaption() const;

    // "version " and the application's version, "dev" when it has none.
    static ShownText versionCaption(const std::string& version);

    static constexpr size_t shownRecents = 6;

private:
    Dispatch dispatch_;
    std::optional<std::vector<std::string>> givenRecents_;
    std::string home_;
    std::vector<std::string> recentPaths_;
    std::vector<ShownText> message_;
};

}  // namespace rigmere::shell
