#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rigmere {

// Replaces the file at `path` with `bytes` so that a reader sees either the
// old file or the whole new one: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over
// the target. A symbolic link is followed and its target replaced; a target
// that is no regular file (a terminal, a pipe) is written to directly. The
// temporary file has no name until it is complete where the file system
// allows that; elsewhere it is named ".rigmere-<process>-<random>", and the
// ones a killed process left are removed by a later write to that folder.
// The folder is held open from the start: the file is made and renamed in
// that folder, never in one put in its place meanwhile, which fails the
// write instead; a folder moved away or removed meanwhile fails it as a
// missing folder does. An existing file keeps its permissions. Throws FileError
// with a sentence naming the path and the system's reason when any step
// fails; the temporary file is removed then.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// What stands at a path itself, its last component not followed: nothing,
// or a regular file, a symbolic link or something else, known by the
// device, inode and type lstat gives it.
struct PathEntry {
    enum class Type { none, regular, link, other };
    Type type = Type::none;
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const PathEntry&) const = default;
    static PathEntry at(const std::string& path);
};

// A folder held open by a path-only descriptor (it reads nothing and counts
// as one open file): what is made and renamed through it stays in that
// folder whatever is done to its name meanwhile.
struct HeldFolder {
    std::shared_ptr<const int> descriptor;  // closed with the last copy; none when it could not be opened
    int error = 0;                          // then why not (errno)

    static HeldFolder open(const std::string& folder);
};

// What stood at a target when the user confirmed it: nothing, a file, or a
// link with what it led to then (its last link's target, followed to the
// end of the chain), and the folder the new file goes into, held from then
// on.
struct ConfirmedTarget {
    PathEntry entry;
    std::string leadsTo;    // for a link: the name the chain ends at
    PathEntry leadsToEntry;  // and what stood there
    HeldFolder folder;      // the target's folder; for a link, that of `leadsTo`

    static ConfirmedTarget at(const std::string& path);
};

// Thrown when what stands at the target just before the new file goes in
// is not what the user confirmed, or its folder is no longer the one the
// write began in (moved away, removed, or something else at its name).
struct TargetChanged {};

// What a writer that must stay in control of a long write adds to it.
struct AtomicWriteChecks {
    // Runs before each piece of the bytes goes to the temporary file; throws
    // to stop the write.
    std::function<void()> between;
    // Runs once the new file is whole and flushed, just before it replaces
    // the target; throws to stop.
    std::function<void()> beforeReplacing;
    // What the user confirmed at the target, when they did. The new file
    // then goes in only where that stands, in the folder held since: a link
    // is followed only when it is the link confirmed, and just before the
    // new file goes in, what is there must still be what was confirmed (or
    // nothing, where a file was) and that folder must still stand at its
    // name, or TargetChanged is thrown and nothing is written. Where nothing
    // was confirmed, the new file never replaces anything that came
    // meanwhile, and the folder is held from the start of the write.
    std::optional<ConfirmedTarget> confirmed;
};

// As above, for a writer that must never wait on what it writes to: only a
// regular file is replaced or a new one made; the target itself is never
// opened, and one that is no regular file fails at once, naming what it is.
// An exception from a check leaves the target as it was and no temporary
// file behind, and goes on to the caller.
void replaceFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteChecks& checks);

namespace AtomicFileTesting {
// Off: later writes take the named temporary file, as on a file system
// without unnamed ones.
void allowUnnamedTemporaries(bool allowed);
// Runs before each piece of bytes goes to a file, on the writing thread,
// until cleared: where a test acts while a file is being written.
void beforeEachPiece(std::function<void()> hook);
}  // namespace AtomicFileTesting

}  // namespace rigmere
