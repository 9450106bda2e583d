#include "windows/common/model/ExportWrite.h"

#include <exception>

#include "util/AtomicFile.h"
#include "util/FileError.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere::ExportWrite {

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> run(const std::string& path, const std::function<std::string()>& make, EmptyResult empty) {
    const auto failure = [&](const std::string& reason) {
        return "Could not write " + fileNameOf(path) + ": " + reason;
    };
    if (auto refused = ReadFiles::refusal(path)) return failure(*refused);
    try {
        const std::string bytes = make();
        if (bytes.empty() && empty == EmptyResult::failure) return failure("the export came out empty, so nothing was written.");
        writeFileAtomically(path, bytes);
    } catch (const FileError& error) {
        // The sentence names the path again; the name is already given.
        return failure(error.reason().empty() ? std::string(error.what()) : error.reason() + ".");
    } catch (const std::exception& error) {
        return failure(error.what());
    }
    return std::nullopt;
}

}  // namespace rigmere::ExportWrite
