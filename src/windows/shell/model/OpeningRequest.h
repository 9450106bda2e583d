#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "util/Sentence.h"
#include "util/ShownText.h"

namespace rigmere::shell {

// What the document controller reports for a file or folder handed to it.
struct DocumentOpening {
    bool document = false;             // a window shows it: opened now, or open already
    std::optional<std::string> error;  // why it could not be opened
    // The failure was told already, to one who asked for the same read
    // before: one read gives one report.
    bool toldAlready = false;
};

// One request of the user's to open files and folders: the paths of one
// drop, of one Open… choice, of a recent entry or of the command line. Each
// path ends in its window or in its failure, and the failures of one request
// are told together once every path has been reported, so that none is lost
// with a window that goes and none comes as an alert of its own: in the
// welcome window that asked while it stays (nothing of the request opened),
// else as the lines of one alert.
class OpeningRequest {
public:
    explicit OpeningRequest(std::vector<std::string> paths);

    const std::vector<std::string>& paths() const { return paths_; }
    // Whether path `index` names a folder (which opens in its folder
    // window) rather than a file (a document); judged once, when asked.
    bool isFolder(std::size_t index) const { return folders_[index]; }

    // What became of path `index`; each path is reported once. True for the
    // first report that shows something of the request in a window: the
    // welcome window that asked goes then, and the rest keep coming.
    bool report(std::size_t index, const DocumentOpening& opening);

    // Every path has been reported.
    bool complete() const { return unreported_ == 0; }
    // Something the request asked for shows in a window.
    bool opened() const { return opened_; }
    bool failed() const;

    // Where the failures go once the request is complete. The welcome
    // window that asked tells them itself while it stays and nothing opened
    // (its message is replaced then, and cleared without failure); once it
    // has gone, or goes because something opened, an alert tells them.
    enum class Teller { welcomeWindow, alert, nobody };
    Teller teller(bool welcomeAsked, bool welcomeStays) const;

    // The welcome window's message: an item for each failure, the name and
    // the reason, in the order of the paths; none without failure.
    std::vector<ShownText> message() const;

    // The alert that tells the failures: one names its file in the title
    // and gives the reason below; several are the items of the message,
    // each its own paragraph with a blank line after it, under a title that
    // counts them. The alert's text is plain, so the blank line is what
    // tells where one item's wrapped lines end and the next item begins.
    struct Alert {
        Sentence title;
        Sentence message;
    };
    Alert alert() const;

    // The title of an alert for one file that could not be opened.
    static Sentence failureTitle(const std::string& fileName);

private:
    struct Failure {
        std::string name;  // the path's last component
        std::string reason;
    };
    std::vector<Sentence> failureLines() const;

    std::vector<std::string> paths_;
    std::vector<bool> folders_;
    std::vector<std::optional<Failure>> failures_;
    std::vector<bool> reported_;
    std::size_t unreported_ = 0;
    bool opened_ = false;
};

}  // namespace rigmere::shell
