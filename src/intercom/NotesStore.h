#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "intercom/FileNotes.h"
#include "util/Time.h"

namespace rigmere {

// The clock and the single-shot timer the notes store saves with. The
// application gives it a main-thread timer; tests give it a fake clock.
class NotesScheduler {
public:
    using Token = uint64_t;

    virtual ~NotesScheduler() = default;
    // Runs `job` once, `delay` from now, on the thread that called.
    virtual Token after(std::chrono::milliseconds delay, std::function<void()> job) = 0;
    // A cancelled or already-run token is ignored.
    virtual void cancel(Token token) = 0;
    virtual Instant now() const = 0;
};

// Owns the notes file of one system: holds its notes, saves them half a
// second after the last change and again at quit, and says in `problem`
// what went wrong. A store without a path keeps its notes in memory only.
class NotesStore {
public:
    static constexpr std::chrono::milliseconds saveDelay{500};

    // The notes of an exported file, with the identity that file names.
    struct Handed {
        FileNotes notes;
        std::string system;
        std::string systemName;
    };

    // With notes handed in the file is not looked at; otherwise an existing
    // file is read, or set aside when it cannot be.
    NotesStore(std::optional<std::string> path, std::string kind, std::string system, std::string systemName,
               std::optional<FileNotes> notes, std::shared_ptr<NotesScheduler> scheduler);
    ~NotesStore();
    NotesStore(const NotesStore&) = delete;
    NotesStore& operator=(const NotesStore&) = delete;

    // The registered store of one system's file; created (and its file read)
    // on first use, then the same store for the rest of the process.
    static std::shared_ptr<NotesStore> shared(std::string_view kind, std::string_view system,
                                              std::string_view systemName);
    // The scheduler of stores that `shared` creates from now on.
    static void setScheduler(std::shared_ptr<NotesScheduler> scheduler);
    // The application is about to end: every store with a save due writes now.
    static void quitting();

    // `$XDG_DATA_HOME/Rigmere/Notes`, `~/.local/share/Rigmere/Notes` without it.
    static std::string folder();
    // The file of one system in that folder, its identifier made safe as a
    // file name. Neither creates anything.
    static std::string url(std::string_view kind, std::string_view system);
    static std::string fileName(std::string_view kind, std::string_view system);

    const FileNotes& notes() const { return notes_; }
    // A different value schedules a save; an equal one does nothing.
    void setNotes(FileNotes notes);
    const std::string& problem() const { return problem_; }
    const std::optional<std::string>& path() const { return path_; }
    const std::string& kind() const { return kind_; }
    const std::string& system() const { return system_; }
    const std::string& systemName() const { return systemName_; }
    bool savePending() const { return dirty_; }
    // Each observer is called after every change of the notes or the problem
    // sentence. Several windows of one system share the store, so each adds
    // its own and removes it when it closes.
    using ObserverId = uint64_t;
    ObserverId addObserver(std::function<void()> observer);
    void removeObserver(ObserverId id);

    // Writes now when a save is due.
    void flush();
    // The file's bytes as the store would write them.
    std::string exported() const;
    // What those bytes hold, to be encoded elsewhere (NotesFile::encode).
    NotesFile::Envelope envelope() const;
    // Throws NotesHandingError for anything that is not an exported file.
    static Handed readHanded(const std::string& path);
    bool isAbout(const Handed& handed) const;
    // Writes the current notes aside (when there are any and a file), then
    // takes the new ones and saves at once. Returns the copy's path.
    std::optional<std::string> replace(FileNotes notes);
    // For the command line: an envelope or a bare notes object.
    static FileNotes read(const std::string& path);

private:
    void load();
    void schedule();
    void changed();

    std::optional<std::string> path_;
    std::string kind_;
    std::string system_;
    std::string systemName_;
    FileNotes notes_;
    std::string problem_;
    std::shared_ptr<NotesScheduler> scheduler_;
    std::optional<NotesScheduler::Token> pending_;
    bool dirty_ = false;
    // Set when an unreadable file could not be moved aside: writing would
    // destroy it, so nothing is written for the rest of the store's life.
    bool frozen_ = false;
    std::vector<std::pair<ObserverId, std::function<void()>>> observers_;
    ObserverId nextObserver_ = 1;
};

class NotesHandingError : public UserError {
public:
    NotesHandingError() : UserError("This is not a Rigmere notes file (the .json that Export Notes writes).") {}
};

}  // namespace rigmere
