#include "app/WindowPhotographer.h"

#include "windows/common/RenderApplication.h"
#include "windows/common/model/RenderShots.h"
#include "windows/console/ConsoleShots.h"
#include "windows/feedback/FeedbackWindow.h"

namespace rigmere::CLI {

// The shot lists of the window kinds arrive with their windows; until a
// kind's window exists its render refuses.
void WindowPhotographer::preset(const std::string&, const std::string&, const std::optional<std::string>&) {
    refuseToPhotograph();
}

void WindowPhotographer::intercom(const std::shared_ptr<const IntercomFile>&, const std::string&,
                                  const std::shared_ptr<const IntercomIndex>&) {
    refuseToPhotograph();
}

void WindowPhotographer::console(const std::shared_ptr<const ConsoleFile>& file, const std::string& outDir) {
    photograph(outDir, [&](RenderCamera& camera, const RenderShots::Environment& environment) {
        photographConsole(camera, environment, file);
    });
}

void WindowPhotographer::switches(const SwitchRig&, const std::string&, const std::optional<SwitchRig>&) {
    refuseToPhotograph();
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
