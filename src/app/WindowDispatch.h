#pragma once
#include "windows/shell/model/Dispatch.h"

namespace rigmere::CLI {

// The file-kind dispatch and the network attachment, handed to the windows:
// a document opens as the command line would open it, and a preset gets the
// network system --network named (or none with --no-network).
shell::Dispatch windowDispatch();

}  // namespace rigmere::CLI
