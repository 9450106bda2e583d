#include "windows/console/ConsoleWindow.h"
#include "windows/shell/ShellParts.h"

namespace rigmere::shell {

ShellParts builtInParts() {
    ShellParts parts;
    // Each kind of window plugs in here as it is built; until then its
    // documents open in a placeholder page.
    parts.console = [](std::shared_ptr<const ConsoleFile> file) { return new ConsoleWindow(std::move(file)); };
    return parts;
}

}  // namespace rigmere::shell
