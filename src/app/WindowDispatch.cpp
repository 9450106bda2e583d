/*
 * Bundles three functions for the windows: reading a file's bytes into its opened content, joining
 * the network to a preset's index, and giving a path its label.
 */
#include "app/WindowDispatch.h"

#include "app/CommandLine.h"
#include "app/OpenedFile.h"

namespace rigmere::CLI {

shell::Dispatch windowDispatch() {
    shell::Dispatch dispatch;
    dispatch.read = [](std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
        return std::move(OpenedFile::read(data, fileName, modified).content());
    };
    dispatch.attachNetwork = [](PresetIndex& index) { attachNetwork(index); };
    dispatch.label = [](std::string_view path) { return OpenedFile::label(path); };
    return dispatch;
}

}  // namespace rigmere::CLI
