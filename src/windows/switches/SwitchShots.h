#pragma once
#include <memory>

#include "switches/SwitchRig.h"
#include "windows/common/RenderCamera.h"
#include "windows/switches/model/SwitchOpener.h"

namespace rigmere {

// The render mode's shots of a switch rig: the window page by page, every
// window compared with `compareWith` when given.
std::vector<CameraShot> switchShots(const RenderShots::Environment& environment,
                                    const std::shared_ptr<const SwitchRig>& rig,
                                    const std::shared_ptr<const SwitchRig>& compareWith, const SwitchOpener& open);

// The render mode's pictures of a switch rig: its shots, each light then dark.
void photographSwitches(RenderCamera& camera, const RenderShots::Environment& environment,
                        const std::shared_ptr<const SwitchRig>& rig, const std::shared_ptr<const SwitchRig>& compareWith,
                        const SwitchOpener& open);

}  // namespace rigmere
