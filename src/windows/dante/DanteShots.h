#pragma once
#include <memory>

#include "preset/PresetIndex.h"
#include "windows/common/RenderCamera.h"
#include "windows/shell/model/Dispatch.h"

namespace rigmere {

// The render mode's shots of a Dante preset: the window page by page
// (compared with `older` when given), then the welcome window with sample
// recent files and the sidebar on their own. The recent files are kept in a
// temporary store that lives as long as the list.
std::vector<CameraShot> danteShots(const RenderShots::Environment& environment,
                                   const std::shared_ptr<const PresetIndex>& index,
                                   const std::shared_ptr<const PresetIndex>& older, const shell::Dispatch& dispatch);

// The render mode's pictures of a Dante preset: its shots, each light then dark.
void photographDante(RenderCamera& camera, const RenderShots::Environment& environment,
                     const std::shared_ptr<const PresetIndex>& index, const std::shared_ptr<const PresetIndex>& older,
                     const shell::Dispatch& dispatch);

}  // namespace rigmere
