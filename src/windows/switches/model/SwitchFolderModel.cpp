#include "windows/switches/model/SwitchFolderModel.h"

#include <exception>

#include "switches/SwitchFile.h"
#include "util/FileNameText.h"
#include "util/Sentence.h"
#include "windows/shell/model/PathText.h"

namespace rigmere {

SwitchFolderModel::SwitchFolderModel(std::optional<std::string> folder) : path(std::move(folder)) {
    if (!path) return;
    try {
        rig = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(*path));
    } catch (const std::exception& failure) {
        error = failure.what();
    }
}

SwitchFolderModel::Content SwitchFolderModel::content() const {
    if (!path) return Content::noFolder;
    return rig ? Content::rig : Content::error;
}

SwitchFolderModel::Notice SwitchFolderModel::notice() const {
    if (!path) return {"folder", "No folder", "Choose File \u25B8 Open Folder of Switch Configurations\u2026"};
    // The folder goes by its name, through the file-name step; the reader
    // words its sentence, guarded as every worded sentence is.
    return {"folder.badge.questionmark", ShownText::fileName(shell::PathText::lastComponent(*path)),
            Sentence::worded(error.value_or(""))};
}

}  // namespace rigmere
