#include "windows/console/ConsoleWindow.h"
#include "windows/shell/ShellParts.h"

#include "feedback/KelvaneFeedback.h"
#include "windows/feedback/FeedbackWindow.h"

#include <QWidget>

namespace rigmere::shell {

ShellParts builtInParts() {
    ShellParts parts;
    // Each kind of window plugs in here as it is built; until then its
    // documents open in a placeholder page.
    parts.console = [](std::shared_ptr<const ConsoleFile> file) { return new ConsoleWindow(std::move(file)); };
    parts.startFeedback = [] { KelvaneFeedback::start(KelvaneFeedback::Config::rigmere()); };
    parts.presentFeedback = [](QWidget* window) {
        KelvaneFeedback::Config config = KelvaneFeedback::Config::rigmere();
        // The form suggests the window the user was in as the place of the report.
        QString title = window ? window->window()->windowTitle() : QString();
        if (!title.isEmpty()) config.whereText = [where = title.toStdString()] { return std::optional(where); };
        KelvaneFeedback::present(config, window);
    };
    return parts;
}

}  // namespace rigmere::shell
