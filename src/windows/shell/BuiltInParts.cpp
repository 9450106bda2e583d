#include "windows/console/ConsoleWindow.h"
#include "windows/shell/ShellParts.h"

#include "feedback/KelvaneFeedback.h"

namespace rigmere::shell {

ShellParts builtInParts() {
    ShellParts parts;
    // Each kind of window plugs in here as it is built; until then its
    // documents open in a placeholder page.
    parts.console = [](std::shared_ptr<const ConsoleFile> file) { return new ConsoleWindow(std::move(file)); };
    parts.startFeedback = [] { KelvaneFeedback::start(KelvaneFeedback::Config::rigmere()); };
    return parts;
}

}  // namespace rigmere::shell
