#pragma once
#include <QIcon>
#include <string>
#include <vector>

#include "windows/shell/model/Dispatch.h"

namespace rigmere::shell {

// The windowed start, once the command line has found nothing to do: the
// welcome window, or the files and folders named on the command line each
// in its window. Returns the exit code when the last window has closed.
// `programName` is argv[0]; the operands are the arguments the command
// line left, never read as Qt options.
int runApplication(const char* programName, const std::vector<std::string>& operands, Dispatch dispatch);

// The application's icon, for its windows and the welcome window's header.
QIcon applicationIcon();

// Whether a window can be shown at all: a platform was chosen, or a display
// is there to connect to.
bool displayAvailable();

}  // namespace rigmere::shell
