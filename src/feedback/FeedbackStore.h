#pragma once
#include <QByteArray>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackReport.h"

namespace rigmere {

// The confirmed reporter. Its token is a secret: the store keeps it in the
// keyring (see FeedbackSecrets), and "reporter.json" holds only the address
// and the name.
struct StoredReporter {
    std::string email;
    std::optional<std::string> name;
    std::string token;

    bool operator==(const StoredReporter&) const = default;
};

// The report being written in the form, one per application.
struct FeedbackDraft {
    std::string type = "bug";
    std::string title;
    std::string whereText;
    std::string expected;
    std::string actual;
    std::string useCase;
    bool includeDetails = true;
    bool includeScreenshot = true;
    bool includeLog = true;

    bool operator==(const FeedbackDraft&) const = default;
};

// One report waiting in the outbox.
struct QueuedReport {
    FeedbackReport report;
    bool hasScreenshot = false;
    bool hasLog = false;
    // Seconds since 2001-01-01 00:00:00 UTC.
    double queuedAt = 0;

    bool operator==(const QueuedReport&) const = default;
};

// The feedback client's folder on disk: the confirmed reporter, one draft per
// application and the outbox of reports not yet sent. Every file is
// owner-only from its creation and written atomically; every folder is
// owner-only. Nothing here reports a failure by throwing: a file that cannot
// be read reads as absent, and a write that fails is simply not there
// afterwards (or, for `enqueue`, answers nothing).
//
// The store never follows a symbolic link at the store's folder, the outbox,
// a report's folder or any file in them: a link there reads as absent and
// nothing is written through it, so no report is taken from or put into
// another place. The folders above the store's are the user's own.
class FeedbackStore {
public:
    struct Loaded {
        QueuedReport queued;
        std::optional<QByteArray> screenshot;
        std::optional<std::string> log;

        bool operator==(const Loaded&) const = default;
    };

    explicit FeedbackStore(std::string root);

    // `$KELVANE_FEEDBACK_HOME` when it is set and not empty (a relative path
    // counts from the current folder), else `$XDG_DATA_HOME/Kelvane/Feedback`
    // (`~/.local/share/Kelvane/Feedback` without it); worked out anew on each
    // use, and nothing is created.
    static FeedbackStore standard();

    const std::string& root() const { return root_; }

    // Nothing unless both the file and the token are there. Never waits for
    // the keyring: until `fetchReporter` has had its answer, a token kept
    // there reads as absent (one saved or forgotten here reads at once).
    std::optional<StoredReporter> reporter() const;
    // The address and name of the file alone, with no token: asks nothing.
    std::optional<StoredReporter> reporterOnFile() const;
    // Whether `reporter()` answers with the keyring's token: true when it
    // does already (and `done` is never called). Else asks the keyring for
    // the token without waiting, and `done` is called from the event loop
    // once `reporter()` does.
    bool fetchReporter(std::function<void()> done) const;
    // `reporter()` once it answers with the keyring's token: at once when
    // nothing needs asking (no file, or the token known), else from the
    // event loop.
    void withReporter(std::function<void(const std::optional<StoredReporter>&)> done) const;
    // Both take effect at once; the keyring is told without waiting for it.
    void saveReporter(const StoredReporter& reporter) const;
    void forgetReporter() const;

    // The default draft when there is no complete one.
    FeedbackDraft draft(const std::string& app) const;
    void saveDraft(const FeedbackDraft& draft, const std::string& app) const;
    void clearDraft(const std::string& app) const;

    // Builds the report's outbox folder under a hidden name and moves it into
    // place whole, so that no flush ever sees it half-written. Answers its
    // path, or nothing when it could not be written (and then nothing of it
    // is left). A log, even an empty one, is queued when given.
    std::optional<std::string> enqueue(const FeedbackReport& report, const std::optional<QByteArray>& screenshot,
                                       const std::optional<std::string>& log) const;
    // The application's outbox folders ("<app>-<UUID>" exactly), oldest first.
    std::vector<std::string> queued(const std::string& app) const;
    // Nothing when "report.json" is missing or damaged, or when a link stands
    // in place of a file it reads; an attachment that cannot be read is left
    // out.
    std::optional<Loaded> load(const std::string& folder) const;
    // Removes a folder or file with everything in it, following no link.
    void dequeue(const std::string& path) const;

    // The sentence for the user when the store's folder or its outbox is a
    // symbolic link, so that no report can be kept or sent; nothing when
    // neither is.
    std::optional<std::string> fault() const;

    // Removes what a process that ended while writing left behind: outbox
    // folders still being built and temporary files, unchanged for a minute
    // and held by no live process. Called once at start.
    void removeLeftovers() const;

    std::string outbox() const;
    // Whether `name` is an outbox folder name of `app`.
    static bool isOutboxName(const std::string& name, const std::string& app);

private:
    // An entry named by its path, and the folder it is in.
    struct Entry {
        FeedbackFiles::Folder parent;
        std::string name;
    };

    static std::string draftName(const std::string& app) { return "draft-" + app + ".json"; }
    FeedbackFiles::Folder rootFolder(bool create) const;
    FeedbackFiles::Folder outboxFolder(bool create) const;
    Entry entry(const std::string& path) const;
    static std::string linkedFolderMessage(const std::string& folder);

    std::string root_;
};

}  // namespace rigmere
