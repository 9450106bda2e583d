#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "app/RenderCommands.h"
#include "app/Terminal.h"
#include "windows/common/RenderCamera.h"

namespace rigmere::CLI {

// The photographer of the build with windows. Each window kind photographs
// its shot list with the render camera inside a widget application made for
// the run (photograph below).
class WindowPhotographer final : public Photographer {
public:
    // The camera's lines go to `out`, the command line's standard output,
    // through the message step as the command line's own lines do.
    explicit WindowPhotographer(std::ostream& out, CameraTiming timing = {}) : lines_(out), timing_(timing) {}

    void preset(const std::string& presetPath, const std::string& outDir,
                const std::optional<std::string>& olderPath) override;
    void intercom(const std::shared_ptr<const IntercomFile>& file, const std::string& outDir,
                  const std::shared_ptr<const IntercomIndex>& compareWith) override;
    void console(const std::shared_ptr<const ConsoleFile>& file, const std::string& outDir) override;
    void switches(const SwitchRig& rig, const std::string& outDir, const std::optional<SwitchRig>& compareWith) override;
    std::optional<std::vector<std::string>> feedback(const std::optional<std::string>& screenshot,
                                                     const std::string& outDir) override;

    // Starts the widget application (offscreen, two pixels per point),
    // makes the camera for `outDir` (creating the folder) and hands both it
    // and the shot environment to `shoot`, which takes the kind's pictures.
    void photograph(const std::string& outDir,
                    const std::function<void(RenderCamera& camera, const RenderShots::Environment& environment)>& shoot);

private:
    MessageLineStream lines_;
    CameraTiming timing_;
};

}  // namespace rigmere::CLI
