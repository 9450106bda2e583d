#include "windows/shell/ShellParts.h"

#include "windows/dante/DanteWindow.h"

namespace rigmere::shell {

ShellParts builtInParts() {
    ShellParts parts;
    // Each kind of window plugs in here as it is built; until then its
    // documents open in a placeholder page.
    parts.dante = [](std::shared_ptr<const PresetIndex> index) { return new DanteWindow(std::move(index)); };
    return parts;
}

}  // namespace rigmere::shell
