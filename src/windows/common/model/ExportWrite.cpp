#include "windows/common/model/ExportWrite.h"

#include <exception>

#include "util/AtomicFile.h"
#include "util/FileError.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere::ExportWrite {

namespace {

std::string failure(const std::string& path, const std::string& reason) {
    return "Could not write " + fileNameOf(path) + ": " + reason;
}

}  // namespace

Bytes::Bytes(std::string text) {
    auto kept = std::make_shared<const std::string>(std::move(text));
    bytes = *kept;
    keeper = std::move(kept);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> refusal(const std::string& path, const std::vector<OwnData::Place>& ownData) {
    if (auto refused = ReadFiles::refusal(path)) return failure(path, *refused);
    if (auto refused = OwnData::refusal(path, ownData)) return failure(path, *refused);
    return std::nullopt;
}

std::optional<std::string> write(const std::string& path, const std::function<Bytes()>& make, EmptyResult empty,
                                 WorkProgress* progress) {
    try {
        const Bytes made = make();
        const std::string_view bytes = made.bytes;
        if (bytes.empty() && empty == EmptyResult::failure)
            return failure(path, "the export came out empty, so nothing was written.");
        if (progress) {
            progress->check();
            progress->begin(WorkProgress::Stage::writing);
        }
        writeFileAtomically(path, bytes);
    } catch (const WorkCancelled&) {
        throw;
    } catch (const FileError& error) {
        // The sentence names the path again; the name is already given.
        return failure(path, error.reason().empty() ? std::string(error.what()) : error.reason() + ".");
    } catch (const std::exception& error) {
        return failure(path, error.what());
    }
    return std::nullopt;
}

}  // namespace rigmere::ExportWrite
