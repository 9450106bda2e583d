#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetIndex.h"
#include "preset/PresetModel.h"
#include "switches/SwitchRig.h"
#include "util/Time.h"

namespace rigmere::shell {

// The file-kind dispatch and the network attachment, as the windows reach
// them. Both belong to the command line, which runs before any window and
// sits above the window layers, so the executable hands them in; tests hand
// in fakes.
struct Dispatch {
    using Opened = std::variant<Preset, std::shared_ptr<const IntercomFile>, std::shared_ptr<const ConsoleFile>,
                                std::shared_ptr<const SwitchRig>>;

    // The whole file, its last path component and its modification time if
    // known; throws the claiming reader's error (a sentence for the user).
    std::function<Opened(std::string_view data, const std::string& fileName, std::optional<Instant> modified)> read;
    // Joins a network-monitor system to a freshly built index; may throw
    // when a system named on the command line cannot be read.
    std::function<void(PresetIndex& index)> attachNetwork;
    // The short kind of a file, judged from its name alone.
    std::function<std::string(std::string_view path)> label;
};

}  // namespace rigmere::shell
