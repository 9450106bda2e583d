#pragma once
#include <memory>
#include <optional>
#include <string>

#include "switches/SwitchRig.h"
#include "util/ShownText.h"

namespace rigmere {

// The content of a folder window: the rig read from the folder, or why it
// could not be read, or nothing when no folder was given. The folder is
// read once, when the model is made.
struct SwitchFolderModel {
    std::optional<std::string> path;
    std::shared_ptr<const SwitchRig> rig;
    std::optional<std::string> error;  // the reader's sentence

    explicit SwitchFolderModel(std::optional<std::string> folder);

    enum class Content { noFolder, rig, error };
    Content content() const;

    // The empty states' texts.
    struct Notice {
        std::string symbol;  // the icon's name
        ShownText title, description;
        bool operator==(const Notice&) const = default;
    };
    // For `noFolder` and `error`.
    Notice notice() const;
};

}  // namespace rigmere
