#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/ShownText.h"
#include "windows/shell/model/Dispatch.h"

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

// What the document controller reports for a file handed to it.
struct DocumentOpening {
    bool document = false;             // opened now, or was open already
    std::optional<std::string> error;  // why it could not be opened
};

// What the welcome window asks of the application around it.
class WelcomeHost {
public:
    virtual ~WelcomeHost() = default;
    // Shows the folder window of `path`, or brings forward one showing it;
    // `shown` once it shows the folder.
    virtual void openFolderWindow(const std::string& path, std::function<void()> shown) = 0;
    // Opens `path` as a document, or brings it forward; reports once through
    // `done`, after the call has returned.
    virtual void openDocument(const std::string& path, std::function<void(DocumentOpening)> done) = 0;
    // Closes the welcome window.
    virtual void dismiss() = 0;
    virtual bool documentsOpen() const = 0;
    // The message changed.
    virtual void messageChanged() {}
    // Runs `read` away from the main thread, then what it gives on the main
    // thread, in the order asked; what it gives is dropped when the window
    // has gone by then.
    virtual void readAway(std::function<std::function<void()>()> read) = 0;
};

// The welcome window's logic: the recent list, testing and handing on what
// is dropped or picked, the failure lines, and the check that closes it once
// a document is open.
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

    // Tests each path in order with a read, away from the main thread, and
    // hands on what reads as its test ends: a folder to its window, a file
    // to the document controller. What fails becomes one line of the
    // message, which replaces the message once every path has been tested.
    // A dismissal asked for meanwhile waits for that, so that every path
    // is handed on.
    void open(const std::vector<std::string>& paths, WelcomeHost& host);

    // What the test read of one path found: whether it is a folder, and
    // the reader's sentence when it cannot be read. Any thread may test.
    struct Tested {
        std::string path;
        bool folder = false;
        std::optional<ShownText> failure;
    };
    static Tested test(const Dispatch& dispatch, const std::string& path);

    const ShownText& message() const { return message_; }
    const std::vector<std::string>& recentPaths() const { return recentPaths_; }
    // The first six recent paths as rows.
    std::vector<RecentRow> recentRows() const;
    // "Opened lately", or "No files opened yet" for an empty list.
    ShownText recentCaption() const;

    // "version " and the application's version, "dev" when it has none.
    static ShownText versionCaption(const std::string& version);

    static constexpr size_t shownRecents = 6;

private:
    struct Batch;
    void handOn(const Tested& tested, WelcomeHost& host);
    void handOnFile(const std::string& path, WelcomeHost& host);
    void finish(const Batch& batch, WelcomeHost& host);
    void dismiss(WelcomeHost& host);
    static ShownText failureLine(const std::string& path, const std::string& reason);

    Dispatch dispatch_;
    std::optional<std::vector<std::string>> givenRecents_;
    std::string home_;
    std::vector<std::string> recentPaths_;
    ShownText message_;
    // Calls of `open` whose tests are not all done, and whether a dismissal
    // waits for them.
    int testing_ = 0;
    bool dismissWaits_ = false;
};

}  // namespace rigmere::shell
