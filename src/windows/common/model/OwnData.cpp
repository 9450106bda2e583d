/*
 * Decides whether an output path falls on one of the given places and words the reason if so. The
 * output is resolved once, then held against each place in turn, and the first match ends the
 * search. Each test compares resolved paths first and asks the disk for identities only when those
 * differ.
 */
#include "windows/common/model/OwnData.h"

#include <algorithm>
#include <filesystem>

#include "util/FileIdentity.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::OwnData {

namespace fs = std::filesystem;

namespace {

// The output need not exist yet: weakly_canonical resolves the part that does and keeps the rest.
// On an error the path is used less resolved rather than refused.
fs::path resolvedPath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return fs::path(path);
    fs::path result = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : result;
}

bool within(const fs::path& inner, const fs::path& folder) {
    // Compares whole path components, so /a/notes2/x is not within /a/notes, while the folder
    // itself is.
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
    return end == folder.end();
}

bool inFolder(const fs::path& output, const Place& place) {
    if (within(output, resolvedPath(place.path))) return true;
    const std::optional<FileIdentity> folder = FileIdentity::at(place.path);
    if (!folder) return false;
    for (fs::path above = output.parent_path(); !above.empty(); above = above.parent_path()) {
        if (FileIdentity::at(above.string()) == folder) return true;
        // The parent of a root is that root, so without this the loop would not end.
        if (above == above.root_path()) break;
    }
    return false;
}

bool isFile(const fs::path& output, const Place& place) {
    if (output == resolvedPath(place.path)) return true;
    const std::optional<FileIdentity> file = FileIdentity::at(place.path);
    // Two absent identities compare equal, so the place's file must exist before the match counts.
    return file && FileIdentity::at(output.string()) == file;
}

}  // namespace

std::optional<std::string> refusal(const std::string& output, const std::vector<Place>& places) {
    const fs::path at = resolvedPath(output);
    for (const Place& place : places) {
        if (place.path.empty()) continue;
        if (place.folder ? inFolder(at, place) : isFile(at, place))
            return "it is " + std::string(place.folder ? "inside " : "") + place.role + " \u201C" +
                   text::shownFileName(place.path, text::maxQuotedCharacters) +
                   "\u201D, and no export goes into Rigmere\u2019s own data.";
    }
    return std::nullopt;
}

}  // namespace rigmere::OwnData
