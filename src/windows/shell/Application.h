#pragma once
#include <functional>
#include <string>
#include <vector>

#include "windows/shell/model/Dispatch.h"

namespace rigmere::shell {

// The windowed start, once the command line has found nothing to do: the
// welcome window, or the files and folders named on the command line each
// in its window. Never returns: the run goes to its end (runToTheEnd).
// `programName` is argv[0]; the operands are the arguments the command
// line left, never read as Qt options.
[[noreturn]] void runApplication(const char* programName, const std::vector<std::string>& operands,
                                 Dispatch dispatch);

// The rest of a windowed run once its windows are up: the application's
// event loop until the run ends (the last window closed, Quit, a quit
// signal), then the end of the process with the loop's status. As the loop
// ends the exports under way stop and the notes with a save due are
// written; `finishFeedback` (ShellParts) then queues a feedback report
// still on its way, and the standard streams are flushed. Once the run is
// ending, however it ended, quit requests change nothing (Quitting). The recent
// documents were written as each was noted. The windows and documents open
// then are neither closed nor freed one by one: the process ends around
// them, at once whatever is open, and no sanitizer's end-of-process check
// runs on what they still hold.
[[noreturn]] void runToTheEnd(const std::function<void()>& finishFeedback);

// Whether a window can be shown at all: a platform was chosen, or a display
// is there to connect to.
bool displayAvailable();

}  // namespace rigmere::shell
