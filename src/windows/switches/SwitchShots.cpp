/*
 * Turns a switch rig into named shots and has the camera take them. switchShots() pairs each name
 * from SwitchShotsModel with a function that makes the window, so a window is built only when its
 * function is called. photographSwitches() passes these to the camera with the shot height from
 * the environment.
 */
#include "windows/switches/SwitchShots.h"

#include <QWidget>

#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/SwitchWindow.h"
#include "windows/switches/model/SwitchShotsModel.h"

namespace rigmere {

std::vector<CameraShot> switchShots(const RenderShots::Environment& environment,
                                    const std::shared_ptr<const SwitchRig>& rig,
                                    const std::shared_ptr<const SwitchRig>& compareWith, const SwitchOpener& open) {
    std::vector<CameraShot> shots;
    for (const auto& shot : SwitchShotsModel::shots(*rig, environment.shotSearch, environment.shotSwitch)) {
        // Everything is captured by value: the function runs after this loop has ended, and the
        // shared pointers keep both rigs alive until then.
        shots.push_back({shot.name, [rig, compareWith, open, shot](bool) -> QWidget* {
                             auto* window = new SwitchWindow(rig, shot.selection, compareWith, open);
                             window->setRenderSearch(shot.search);
                             // A picture shows the whole drawing, however long it takes to parse.
                             if (auto drawing = window->preparedDrawing()) drawing->finish();
                             return window;
                         }});
    }
    return shots;
}

void photographSwitches(RenderCamera& camera, const RenderShots::Environment& environment,
                        const std::shared_ptr<const SwitchRig>& rig, const std::shared_ptr<const SwitchRig>& compareWith,
                        const SwitchOpener& open) {
    camera.photograph(switchShots(environment, rig, compareWith, open), environment.shotHeight);
}

}  // namespace rigmere
