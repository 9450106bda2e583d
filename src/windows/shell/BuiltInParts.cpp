/*
 * Ties the shell's document kinds, folder reading and feedback to the windows that serve them.
 * builtInParts fills a table of functions that are called after it has returned, so those that
 * need the dispatch keep their own copy. The folder part reads at once but hands back a function
 * that makes the page later, and the feedback part asks feedbackPlace for a title to suggest.
 */
#include "windows/shell/ShellParts.h"

#include "feedback/FeedbackSender.h"
#include "feedback/KelvaneFeedback.h"
#include "windows/common/CopiedText.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/DanteWindow.h"
#include "windows/feedback/FeedbackWindow.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/intercom/NotesTimer.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchWindow.h"
#include "windows/switches/model/RigClaim.h"

#include <QWidget>

namespace rigmere::shell {

// No window or an empty title gives nothing, and whereText then stays as the configuration has it.
std::optional<std::string> feedbackPlace(const QWidget* window) {
    if (!window) return std::nullopt;
    const QString title = copied::windowTitleOf(*window);
    if (title.isEmpty()) return std::nullopt;
    return title.toStdString();
}

ShellParts builtInParts(const Dispatch& dispatch) {
    ShellParts parts;
    startNotesTimer();
    parts.dante = [](std::shared_ptr<const PresetIndex> index) { return new DanteWindow(std::move(index)); };
    parts.intercom = [dispatch](std::shared_ptr<const IntercomFile> file) {
        return new IntercomWindow(std::move(file), dispatch);
    };
    parts.console = [](std::shared_ptr<const ConsoleFile> file) { return new ConsoleWindow(std::move(file)); };
    parts.switches = [dispatch](std::shared_ptr<const SwitchRig> rig) -> DocumentPage* {
        return new SwitchWindow(std::move(rig), std::nullopt, nullptr, SwitchOpeners::throughDispatch(dispatch));
    };
    parts.switchFolder = [dispatch](const std::string& folder) -> ShellParts::FolderRead {
        // Shared with the page function below, which keeps the model alive after the read has
        // ended.
        auto read = std::make_shared<const SwitchFolderModel>(folder);
        return {[read, dispatch] { return switchFolderPage(*read, SwitchOpeners::throughDispatch(dispatch)); },
                read->error, read->rig ? filesReadFromFolder(*read->rig) : std::vector<std::string>{}};
    };
    parts.startFeedback = [] { KelvaneFeedback::start(KelvaneFeedback::Config::rigmere()); };
    parts.presentFeedback = [](QWidget* window) {
        // Made anew for every form; the title is copied into it, so a window renamed or closed
        // meanwhile does not change the suggestion.
        KelvaneFeedback::Config config = KelvaneFeedback::Config::rigmere();
        // The form suggests the window the user was in as the place of the report.
        if (std::optional<std::string> where = feedbackPlace(window))
            config.whereText = [where = std::move(where)] { return where; };
        KelvaneFeedback::present(config, window);
    };
    // The user has asked to quit: what is still on its way is queued for the
    // next start instead of waited for.
    parts.finishFeedback = [] { FeedbackSender::finishAtQuit(); };
    return parts;
}

}  // namespace rigmere::shell
