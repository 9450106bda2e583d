#include "windows/shell/ShellParts.h"

namespace rigmere::shell {

ShellParts builtInParts() {
    ShellParts parts;
    // Each kind of window plugs in here as it is built, for example
    //   parts.dante = [](std::shared_ptr<const PresetIndex> index) { return new DanteWindow(std::move(index)); };
    // Until then its documents open in a placeholder page.
    return parts;
}

}  // namespace rigmere::shell
