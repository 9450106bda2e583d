#pragma once
#include <string>
#include <string_view>

namespace rigmere {

// Creates or replaces the file at `path` with `bytes`, in place: the file
// itself is written, never a temporary one beside it. Throws FileError with
// a sentence naming the path and the system's reason when the file cannot
// be opened or written whole, and then leaves no part of the new bytes at
// the path: the room they need is set aside before the first old byte is
// overwritten, so a full disk or a file-size limit leaves a file being
// replaced as it was; a failure once its bytes are being overwritten, or
// of a file the write made, removes the file. Something that is no regular
// file (a terminal, a pipe, a device) just takes the bytes.
void writeFileInPlace(const std::string& path, std::string_view bytes);

namespace FileWriteTesting {
// Off: later writes set no room aside, as on a file system that cannot.
void allowReservations(bool allowed);
}  // namespace FileWriteTesting

}  // namespace rigmere
