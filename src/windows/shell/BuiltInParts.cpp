#include "windows/shell/ShellParts.h"

#include "feedback/KelvaneFeedback.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/intercom/NotesTimer.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchWindow.h"

namespace rigmere::shell {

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
    parts.switchFolder = [dispatch](const std::string& folder) -> DocumentPage* {
        return switchFolderPage(folder, SwitchOpeners::throughDispatch(dispatch));
    };
    parts.startFeedback = [] { KelvaneFeedback::start(KelvaneFeedback::Config::rigmere()); };
    return parts;
}

}  // namespace rigmere::shell
