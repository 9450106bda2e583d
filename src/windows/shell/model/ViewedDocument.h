#pragma once
#include <memory>
#include <string>
#include <variant>

#include "util/FileRead.h"
#include "windows/shell/model/Dispatch.h"

namespace rigmere::shell {

// The one document type: a file read once into a model and its index, then
// only shown. It is never written back; nothing offers to save it.
class ViewedDocument {
public:
    // In the order of Content's alternatives.
    enum class Kind { dante, intercom, console, switches };
    // A Dante document carries the preset's index, not the preset, so every
    // page and export of the window reads one index.
    using Content = std::variant<std::shared_ptr<const PresetIndex>, std::shared_ptr<const IntercomFile>,
                                 std::shared_ptr<const ConsoleFile>, std::shared_ptr<const SwitchRig>>;

    // Opens a file's contents through the dispatch; throws its error
    // unchanged. A preset is indexed and given its network data; when that
    // data cannot be read the document opens without it, and says nothing.
    static ViewedDocument read(const FileContents& file, const Dispatch& dispatch);
    // Reads the regular file at `path` whole and opens it.
    static ViewedDocument open(const std::string& path, const Dispatch& dispatch);

    Kind kind() const { return static_cast<Kind>(content_.index()); }
    const Content& content() const { return content_; }
    const std::string& fileName() const { return fileName_; }
    // The file it was read from, as it was when read.
    const std::optional<FileIdentity>& identity() const { return identity_; }

    std::shared_ptr<const PresetIndex> dante() const { return alternative<0>(); }
    std::shared_ptr<const IntercomFile> intercom() const { return alternative<1>(); }
    std::shared_ptr<const ConsoleFile> console() const { return alternative<2>(); }
    std::shared_ptr<const SwitchRig> switches() const { return alternative<3>(); }

private:
    ViewedDocument(Content content, std::string fileName, std::optional<FileIdentity> identity)
        : content_(std::move(content)), fileName_(std::move(fileName)), identity_(identity) {}

    template <size_t I>
    std::variant_alternative_t<I, Content> alternative() const {
        auto* value = std::get_if<I>(&content_);
        return value ? *value : nullptr;
    }

    Content content_;
    std::string fileName_;
    std::optional<FileIdentity> identity_;
};

// The whole content of the regular file at `path` (links followed). A
// folder, pipe or device has no such content and is refused with a
// FileError saying what it is (its reason: "it is a pipe, not a regular
// file"), so nothing ever blocks reading one; a file that cannot be read
// throws the reader's sentence naming it.
FileContents readRegularFile(const std::string& path);

// "“<name>” is a folder, not a file." or "“<name>” is not a regular file."
std::string notAFileSentence(const std::string& fileName, bool folder);

}  // namespace rigmere::shell
