#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Terminal.h"
#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "intercom/IntercomIndex.h"
#include "switches/SwitchRig.h"

// The command line's photograph modes: --render hands an input to the render
// mode, --render-feedback hands the feedback form to its photographer. This
// file checks their arguments and resolves the inputs; the photographing is
// the windows' work.
namespace rigmere::CLI {

// Where the checked arguments go. The windowed build supplies the real
// photographers; without windows every call fails with a sentence.
class Photographer {
public:
    virtual ~Photographer() = default;
    virtual void preset(const std::string& presetPath, const std::string& outDir,
                        const std::optional<std::string>& olderPath) = 0;
    virtual void intercom(const std::shared_ptr<const IntercomFile>& file, const std::string& outDir,
                          const std::shared_ptr<const IntercomIndex>& compareWith) = 0;
    virtual void console(const std::shared_ptr<const ConsoleFile>& file, const std::string& outDir) = 0;
    virtual void switches(const SwitchRig& rig, const std::string& outDir, const std::optional<SwitchRig>& compareWith) = 0;
    // The files written, in order; none when nothing could be photographed.
    virtual std::optional<std::vector<std::string>> feedback(const std::optional<std::string>& screenshot,
                                                             const std::string& outDir) = 0;
};

// The photographer the modes use; the one without windows until another is set.
Photographer& photographer();
void setPhotographer(Photographer* photographer);

// What a photographer answers for a window kind it cannot photograph: a
// UserError with the sentence the command line prints.
[[noreturn]] void refuseToPhotograph();

int renderMode(const std::vector<std::string>& list, Terminal& terminal);
int renderFeedbackMode(const std::vector<std::string>& list, Terminal& terminal);

}  // namespace rigmere::CLI
