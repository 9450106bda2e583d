#include "app/WindowPhotographer.h"

#include "app/CommandLine.h"
#include "app/WindowDispatch.h"

#include "windows/common/RenderApplication.h"
#include "windows/common/model/RenderShots.h"
#include "windows/console/ConsoleShots.h"
#include "windows/intercom/IntercomShots.h"
#include "windows/switches/SwitchShots.h"
#include "util/UserError.h"
#include "windows/feedback/FeedbackWindow.h"

namespace rigmere::CLI {

namespace {

// The shot lists of the window kinds arrive with their windows; until a
// kind's pictures exist its render refuses rather than writing nothing.
[[noreturn]] void refuseUnbuiltShots() {
    throw UserError("This build of Rigmere can't photograph this kind of file's window yet.");
}

}  // namespace

void WindowPhotographer::preset(const std::string&, const std::string&, const std::optional<std::string>&) {
    refuseUnbuiltShots();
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
    if (screenshot) picture = QByteArray(screenshot->data(), qsizetype(screenshot->size()));
    return KelvaneFeedback::photograph(KelvaneFeedback::Config::rigmere(), picture, outDir);
}

void WindowPhotographer::photograph(const std::string& outDir,
                                    const std::function<void(RenderCamera&, const RenderShots::Environment&)>& shoot) {
    RenderApplication application;
    RenderCamera camera(outDir, out_, timing_);
    shoot(camera, RenderShots::Environment::fromProcess());
}

}  // namespace rigmere::CLI
