/*
 * Opens a second file or folder as a rig and turns a refusal into a sentence for the window. The
 * opener made by throughDispatch lets read errors through as exceptions, and openOrSay is where
 * they are caught.
 */
#include "windows/switches/model/SwitchOpener.h"

#include <exception>
#include <filesystem>

#include "switches/SwitchFile.h"
#include "util/FileError.h"
#include "windows/shell/model/PathText.h"
#include "windows/shell/model/ViewedDocument.h"

namespace rigmere::SwitchOpeners {

SwitchOpener throughDispatch(shell::Dispatch dispatch) {
    return [dispatch = std::move(dispatch)](const std::string& path) -> std::shared_ptr<const SwitchRig> {
        std::error_code error;
        // The error_code form does not throw; a path that cannot be examined goes on to
        // readRegularFile, like a plain file.
        if (std::filesystem::is_directory(path, error) && !error)
            return std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(path));
        const FileContents file = shell::readRegularFile(path);
        shell::Dispatch::Opened opened = dispatch.read(file.bytes, file.fileName, file.modified);
        // The dispatch can give other kinds of document; only a rig is passed on, the rest become
        // null.
        if (auto* rig = std::get_if<std::shared_ptr<const SwitchRig>>(&opened)) return *rig;
        return nullptr;
    };
}

Sentence nameOf(const std::string& path) { return Sentence::fileName(shell::PathText::lastComponent(path)); }

std::shared_ptr<const SwitchRig> openOrSay(const std::string& path, const SwitchOpener& open,
                                           std::optional<Sentence>& error) {
    try {
        return open(path);
    } catch (const std::exception& refusal) {
        error = nameOf(path) + Sentence(": ") + Sentence::worded(failureAfterName(refusal));
        return nullptr;
    }
}

}  // namespace rigmere::SwitchOpeners
