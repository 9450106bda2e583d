#pragma once
#include <memory>

#include "console/ConsoleFile.h"
#include "windows/common/RenderCamera.h"

namespace rigmere {

// The render mode's pictures of a console file: the EQ sheet of a sample
// strip, then the window page by page, each light then dark.
void photographConsole(RenderCamera& camera, const RenderShots::Environment& environment,
                       const std::shared_ptr<const ConsoleFile>& file);

}  // namespace rigmere
