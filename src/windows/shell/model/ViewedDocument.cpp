/*
 * Takes a path to a finished document: the file is checked to be regular, read whole, handed to
 * the dispatch, and its result turned into the content the windows share. A preset is the one kind
 * that changes form on the way, becoming an index.
 */
#include "windows/shell/model/ViewedDocument.h"

#include <filesystem>
#include <type_traits>

#include "util/FileError.h"
#include "util/FileKind.h"
#include "windows/shell/model/PathText.h"

namespace rigmere::shell {

namespace fs = std::filesystem;

namespace {

ViewedDocument::Content indexed(Preset preset, const Dispatch& dispatch) {
    // The index stays mutable only until its network data is settled, then is shared as const.
    auto index = std::make_shared<PresetIndex>(std::move(preset));
    try {
        if (dispatch.attachNetwork) dispatch.attachNetwork(*index);
    } catch (const std::exception&) {
        // A network system named on the command line that cannot be read
        // costs the window its network data, not the document.
        index->setNetwork(std::nullopt);
    }
    return std::shared_ptr<const PresetIndex>(std::move(index));
}

}  // namespace

ViewedDocument ViewedDocument::read(const FileContents& file, const Dispatch& dispatch) {
    Dispatch::Opened opened = dispatch.read(file.bytes, file.fileName, file.modified);
    Content content = std::visit(
        [&](auto&& payload) -> Content {
            using Payload = std::decay_t<decltype(payload)>;
            // Content has no Preset alternative; the other payloads are already the shared
            // pointers it holds.
            if constexpr (std::is_same_v<Payload, Preset>)
                return indexed(std::move(payload), dispatch);
            else
                return std::move(payload);
        },
        std::move(opened));
    return ViewedDocument(std::move(content), file.fileName, file.identity);
}

ViewedDocument ViewedDocument::open(const std::string& path, const Dispatch& dispatch) {
    return read(readRegularFile(path), dispatch);
}

std::string notAFileSentence(const std::string& fileName, bool folder) {
    return "\u201C" + fileName + (folder ? "\u201D is a folder, not a file." : "\u201D is not a regular file.");
}

FileContents readRegularFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file goes on to the reader, whose sentence names the cause.
    if (!error && status.type() != fs::file_type::regular) {
        const bool folder = status.type() == fs::file_type::directory;
        std::string reason = folder ? "it is a folder, not a file" : notARegularFile(path).value_or("it is not a regular file");
        throw FileError(notAFileSentence(PathText::lastComponent(path), folder), std::move(reason));
    }
    return readWholeFile(path);
}

}  // namespace rigmere::shell
