#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/AtomicFile.h"
#include "util/WorkProgress.h"
#include "windows/common/model/OwnData.h"

// The write step every window's exports share: make the bytes, write them
// atomically to the chosen path, and word a failure for the window's alert.
namespace rigmere::ExportWrite {

// The title of the alert a failed export shows.
inline constexpr char failureTitle[] = "Export failed";

// Whether empty bytes are a result (an empty list) or a failure (a report
// for which no PDF could be made: an empty file would pass for one).
enum class EmptyResult { allowed, failure };

// An export's bytes, kept by whatever made them: a report's are as large as
// the report, and are written from where they were made, never copied.
struct Bytes {
    std::shared_ptr<const void> keeper;
    std::string_view bytes;

    Bytes() = default;
    Bytes(std::string text);  // a list's text, kept here
    Bytes(std::shared_ptr<const void> keeper, std::string_view bytes) : keeper(std::move(keeper)), bytes(bytes) {}
};

// The alert's message when nothing may be written at `path`: something
// that is no regular file (a pipe, a device, a socket), a file an open
// window was read from, a place of Rigmere's own data, or a folder that
// cannot take the file (gone, or not writable). "Could not write " + the
// file name + ": " + the reason. None when the path may be written. Any
// thread; it never waits on what is at the path.
std::optional<std::string> refusal(const std::string& path, const std::vector<OwnData::Place>& ownData = {});

// Runs `make` and writes its bytes to `path`, replacing a file there only
// once the new one is whole. Returns none on success; otherwise the alert's
// message, and the target is as it was (a failed make or an empty result
// writes nothing). The folder is checked again before the bytes go, and
// the target, against the read files and `ownData`, just before the new file
// is put in place: a refusal then fails with refusal()'s message. The
// target is never opened, so nothing at the path can hold the write up.
// Any thread. With a progress, a cancel before the file is put in place
// throws WorkCancelled and writes nothing.
//
// With `confirmed` (what stood at the path when the user chose it), the
// new file goes in only where that still stands, or nothing stood, and only
// into the folder held since: a link made meanwhile is never followed, and
// a file, link or folder put there meanwhile, or another folder put in
// place of the chosen one (moved away or removed first), fails the export
// with a sentence and is left as it is. A folder that is gone, at any
// moment, fails it as refusal() says so.
std::optional<std::string> write(const std::string& path, const std::function<Bytes()>& make,
                                 EmptyResult empty = EmptyResult::allowed, WorkProgress* progress = nullptr,
                                 const std::vector<OwnData::Place>& ownData = {},
                                 const std::optional<ConfirmedTarget>& confirmed = std::nullopt);

// The path's last component, as it is.
std::string lastComponent(const std::string& path);

// The file name shown in messages: the last path component through the
// file-name step (text::shownFileName), so a name cannot reorder or break
// the sentence around it.
std::string fileNameOf(const std::string& path);

}  // namespace rigmere::ExportWrite
