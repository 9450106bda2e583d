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

// What the document controller reports for a file or folder handed to it.
struct DocumentOpening {
    bool document = false;             // a window shows it: opened now, or open already
    std::optional<std::string> error;  // why it could not be opened
    // The failure was told already, to one who asked for the same read
    // before: one read gives one report.
    bool toldAlready = false;
};

// What the welcome window asks of the application around it.
class WelcomeHost {
public:
    virtual ~WelcomeHost() = default;
    // Reads the folder at `path` once and shows it in its folder window, or
    // brings forward one showing it; a folder that cannot be read opens no
    // window. Reports once through `done`, after the call has returned.
    virtual void openFolder(const std::string& path, std::function<void(DocumentOpening)> done) = 0;
    // Opens `path` as a document, or brings it forward; reports once through
    // `done`, after the call has returned. A file that cannot be read opens
    // no window.
    virtual void openDocument(const std::string& path, std::function<void(DocumentOpening)> done) = 0;
    // Closes the welcome window.
    virtual void dismiss() = 0;
    virtual bool documentsOpen() const = 0;
    // The message changed.
    virtual void messageChanged() {}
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

    // Hands each path on in order, a folder to its window, a file to the
    // document controller, which reads each once (away from the main
    // thread) and opens it. What cannot be read opens no window: it becomes
    // one line of the message, which replaces the message once every path
    // has been reported. A dismissal asked for meanwhile (something opened)
    // waits for that, so that every failure is told here.
    void open(const std::vector<std::string>& paths, WelcomeHost& host);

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
    void reported(Batch& batch, size_t index, const DocumentOpening& opening, WelcomeHost& host);
    void finish(const Batch& batch, WelcomeHost& host);
    void dismiss(WelcomeHost& host);
    static ShownText failureLine(const std::string& path, const std::string& reason);

    Dispatch dispatch_;
    std::optional<std::vector<std::string>> givenRecents_;
    std::string home_;
    std::vector<std::string> recentPaths_;
    ShownText message_;
    // Calls of `open` whose paths are not all reported, and whether a
    // dismissal waits for them.
    int reporting_ = 0;
    bool dismissWaits_ = false;
};

}  // namespace rigmere::shell
