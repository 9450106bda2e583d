#include "windows/common/model/ExportWrite.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "util/AtomicFile.h"
#include "util/FileError.h"
#include "util/FileKind.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere::ExportWrite {

namespace {

std::string failure(const std::string& path, const std::string& reason) {
    return "Could not write " + fileNameOf(path) + ": " + reason;
}

// Why the file at `path` itself may not be written over.
std::optional<std::string> targetRefusal(const std::string& path, const std::vector<OwnData::Place>& ownData) {
    if (auto kind = notARegularFile(path)) return *kind + ".";
    if (auto refused = ReadFiles::refusal(path)) return refused;
    if (auto refused = OwnData::refusal(path, ownData)) return refused;
    return std::nullopt;
}

// The folder the new file goes into: that of the file a link leads to.
std::string folderFor(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) resolved = absolute.lexically_normal();
    return resolved.parent_path().string();
}

// Why the folder cannot take the new file, found before the work that
// makes it rather than after.
std::optional<std::string> folderRefusal(const std::string& path) {
    const std::string folder = folderFor(path);
    const std::string quoted = "\u201C" + text::shownFileName(folder, text::maxQuotedCharacters) + "\u201D";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) return "the folder " + quoted + " does not exist.";
        return "the folder " + quoted + " can\u2019t be reached: " + std::strerror(error) + ".";
    }
    if (!S_ISDIR(info.st_mode)) return quoted + " is not a folder.";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return "the folder " + quoted + " can\u2019t take a new file: " + std::strerror(error) + ".";
    }
    return std::nullopt;
}

// Thrown from the last check before the file is put in place.
struct Refused {
    std::string reason;
};

}  // namespace

Bytes::Bytes(std::string text) {
    auto kept = std::make_shared<const std::string>(std::move(text));
    bytes = *kept;
    keeper = std::move(kept);
}

std::string lastComponent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fileNameOf(const std::string& path) { return text::shownFileName(lastComponent(path)); }

std::optional<std::string> refusal(const std::string& path, const std::vector<OwnData::Place>& ownData) {
    if (auto refused = targetRefusal(path, ownData)) return failure(path, *refused);
    if (auto refused = folderRefusal(path)) return failure(path, *refused);
    return std::nullopt;
}

std::optional<std::string> write(const std::string& path, const std::function<Bytes()>& make, EmptyResult empty,
                                 WorkProgress* progress, const std::vector<OwnData::Place>& ownData,
                                 const std::optional<ConfirmedTarget>& confirmed) {
    try {
        // The folder chosen could not be held (no descriptor was left, say):
        // said before the work rather than after it.
        if (confirmed && !confirmed->folder.descriptor) {
            if (auto refused = ExportWrite::refusal(path, ownData)) return refused;
            return failure(path, std::string(std::strerror(confirmed->folder.error)) + ".");
        }
        const Bytes made = make();
        const std::string_view bytes = made.bytes;
        if (bytes.empty() && empty == EmptyResult::failure)
            return failure(path, "the export came out empty, so nothing was written.");
        if (progress) {
            progress->check();
            progress->begin(WorkProgress::Stage::writing);
        }
        // Minutes may have passed since the panel answered.
        if (auto refused = ExportWrite::refusal(path, ownData)) return refused;
        AtomicWriteChecks checks;
        checks.confirmed = confirmed;
        if (progress) checks.between = [progress] { progress->check(); };
        checks.beforeReplacing = [&] {
            if (progress) progress->check();
            if (auto refused = targetRefusal(path, ownData)) throw Refused{*refused};
        };
        replaceFileAtomically(path, bytes, checks);
    } catch (const WorkCancelled&) {
        throw;
    } catch (const Refused& refused) {
        return failure(path, refused.reason);
    } catch (const TargetChanged&) {
        // A folder that went while the file was made or written is said as
        // a folder gone before is; only something put in place is a change.
        if (auto refused = folderRefusal(path)) return failure(path, *refused);
        return failure(path, "something else took its place while the export was being made, so nothing was written.");
    } catch (const FileError& error) {
        if (auto refused = folderRefusal(path)) return failure(path, *refused);
        // The sentence names the path again; the name is already given.
        return failure(path, error.reason().empty() ? std::string(error.what()) : error.reason() + ".");
    } catch (const std::exception& error) {
        return failure(path, error.what());
    }
    return std::nullopt;
}

}  // namespace rigmere::ExportWrite
