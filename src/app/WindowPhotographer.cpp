/*
 * Takes the pictures for the command line's photograph modes by handing each input to its window
 * kind's shot function. The four window kinds pass a callback to `photograph`, which sets up the
 * application and the camera and then runs it. The feedback form makes its own application and
 * uses no camera from here. The camera's lines all go through the one lines_ stream.
 */
#include "app/WindowPhotographer.h"

#include "app/CommandLine.h"
#include "app/WindowDispatch.h"

#include "windows/common/RenderApplication.h"
#include "windows/common/model/RenderShots.h"
#include "windows/console/ConsoleShots.h"
#include "windows/dante/DanteShots.h"
#include "windows/intercom/IntercomShots.h"
#include "windows/switches/SwitchShots.h"
#include "windows/feedback/FeedbackWindow.h"

namespace rigmere::CLI {

void WindowPhotographer::preset(const std::string& presetPath, const std::string& outDir,
                                const std::optional<std::string>& olderPath) {
    // Everything is read, and the network joined, before the folder is made.
    auto index = std::make_shared<PresetIndex>(readPreset(presetPath));
    // The network is joined while the index can still be changed; `shown` below holds it as const.
    // The older preset is read without this step.
    attachNetwork(*index);
    std::shared_ptr<const PresetIndex> older;
    if (olderPath) older = std::make_shared<const PresetIndex>(readPreset(*olderPath));
    const std::shared_ptr<const PresetIndex> shown = std::move(index);
    // Capturing by reference holds because photograph runs the callback before it returns.
    photograph(outDir, [&](RenderCamera& camera, const RenderShots::Environment& environment) {
        photographDante(camera, environment, shown, older, windowDispatch());
    });
}

void WindowPhotographer::intercom(const std::shared_ptr<const IntercomFile>& file, const std::string& outDir,
                                  const std::shared_ptr<const IntercomIndex>& compareWith) {
    photograph(outDir, [&](RenderCamera& camera, const RenderShots::Environment& environment) {
        photographIntercom(camera, environment, file, notes(), compareWith, windowDispatch());
    });
}

void WindowPhotographer::console(const std::shared_ptr<const ConsoleFile>& file, const std::string& outDir) {
    photograph(outDir, [&](RenderCamera& camera, const RenderShots::Environment& environment) {
        photographConsole(camera, environment, file);
    });
}

void WindowPhotographer::switches(const SwitchRig& rig, const std::string& outDir,
                                  const std::optional<SwitchRig>& compareWith) {
    // The rigs arrive as references and the shots take shared pointers, so each is copied; an
    // absent older rig becomes a null pointer.
    auto shown = std::make_shared<const SwitchRig>(rig);
    auto older = compareWith ? std::make_shared<const SwitchRig>(*compareWith) : nullptr;
    photograph(outDir, [&](RenderCamera& camera, const RenderShots::Environment& environment) {
        photographSwitches(camera, environment, shown, older, SwitchOpeners::throughDispatch(windowDispatch()));
    });
}

std::optional<std::vector<std::string>> WindowPhotographer::feedback(const std::optional<std::string>& screenshot,
                                                                     const std::string& outDir) {
    RenderApplication application;
    std::optional<QByteArray> picture;
    // The size is passed along, so a zero byte in the picture does not end it.
    if (screenshot) picture = QByteArray(screenshot->data(), qsizetype(screenshot->size()));
    return KelvaneFeedback::photograph(KelvaneFeedback::Config::rigmere(), picture, outDir);
}

void WindowPhotographer::photograph(const std::string& outDir,
                                    const std::function<void(RenderCamera&, const RenderShots::Environment&)>& shoot) {
    // Made first and so destroyed last: the camera and the shots work inside a live widget
    // application.
    RenderApplication application;
    RenderCamera camera(outDir, lines_, timing_);
    shoot(camera, RenderShots::Environment::fromProcess());
}

}  // namespace rigmere::CLI
