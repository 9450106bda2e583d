#pragma once
#include <memory>

#include "console/ConsoleFile.h"
#include "windows/common/RenderCamera.h"

namespace rigmere {

// The render mode's shots of a console file: the EQ sheet of a sample strip
// on its own, then the window page by page.
std::vector<CameraShot> consoleShots(const RenderShots::Environment& environment,
                                     const std::shared_ptr<const ConsoleFile>& file);

// The render mode's pictures of a console file: its shots, each light then dark.
void photographConsole(RenderCamera& camera, const RenderShots::Environment& environment,
                       const std::shared_ptr<const ConsoleFile>& file);

}  // namespace rigmere
