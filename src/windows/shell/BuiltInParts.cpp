#include "windows/shell/ShellParts.h"

#include "windows/intercom/IntercomWindow.h"
#include "windows/intercom/NotesTimer.h"

namespace rigmere::shell {

ShellParts builtInParts(const Dispatch& dispatch) {
    ShellParts parts;
    // Each kind of window plugs in here as it is built; until then its
    // documents open in a placeholder page.
    startNotesTimer();
    parts.intercom = [dispatch](std::shared_ptr<const IntercomFile> file) {
        return new IntercomWindow(std::move(file), dispatch);
    };
    return parts;
}

}  // namespace rigmere::shell
