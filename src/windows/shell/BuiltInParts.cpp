#include "windows/shell/ShellParts.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchWindow.h"

namespace rigmere::shell {

ShellParts builtInParts(const Dispatch& dispatch) {
    ShellParts parts;
    // Each kind of window plugs in here as it is built, for example
    //   parts.dante = [](std::shared_ptr<const PresetIndex> index) { return new DanteWindow(std::move(index)); };
    // Until then its documents open in a placeholder page.
    parts.switches = [dispatch](std::shared_ptr<const SwitchRig> rig) -> DocumentPage* {
        return new SwitchWindow(std::move(rig), std::nullopt, nullptr, SwitchOpeners::throughDispatch(dispatch));
    };
    parts.switchFolder = [dispatch](const std::string& folder) -> DocumentPage* {
        return switchFolderPage(folder, SwitchOpeners::throughDispatch(dispatch));
    };
    return parts;
}

}  // namespace rigmere::shell
