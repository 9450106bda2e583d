/*
 * Checks the arguments of the two render modes, opens their inputs and passes the work to the
 * current photographer. That is one process-wide object, at first one that throws for every
 * request, so `setPhotographer` must run before a mode if pictures are to be made. `renderMode`
 * opens its input to learn the kind and follows the branch for it, each with its own rule for
 * `--compare`. Its picture calls hand nothing back, so a failure there shows only as an exception,
 * while the feedback call returns the files written.
 */
#include "app/RenderCommands.h"

#include <filesystem>

#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/OpenedFile.h"
#include "app/SwitchCommands.h"
#include "util/FileRead.h"
#include "util/UserError.h"

namespace rigmere::CLI {

namespace {

// This build has no windows, so there is nothing to photograph: say so
// rather than pretend a picture was taken.
class WindowlessPhotographer final : public Photographer {
public:
    void preset(const std::string&, const std::string&, const std::optional<std::string>&) override { refuse(); }
    void intercom(const std::shared_ptr<const IntercomFile>&, const std::string&,
                  const std::shared_ptr<const IntercomIndex>&) override {
        refuse();
    }
    void console(const std::shared_ptr<const ConsoleFile>&, const std::string&) override { refuse(); }
    void switches(const SwitchRig&, const std::string&, const std::optional<SwitchRig>&) override { refuse(); }
    // No return value is needed, since `refuse` never comes back.
    std::optional<std::vector<std::string>> feedback(const std::optional<std::string>&, const std::string&) override {
        refuse();
    }

private:
    [[noreturn]] static void refuse() { refuseToPhotograph(); }
};

WindowlessPhotographer windowless;
// Never null, as `setPhotographer` puts `windowless` back for a null. It does not own its target,
// which has to live as long as it is set.
Photographer* current = &windowless;

int renderSwitches(const SwitchRig& rig, const std::vector<std::string>& list, Terminal& terminal) {
    std::optional<SwitchRig> older;
    if (list.size() == 5 && list[3] == "--compare") {
        older = CLI::switches(list[4]);
        if (!older) return terminal.usageError("--compare needs another switch configuration, backup or folder");
    } else if (list.size() != 3) {
        // Index 3 exists here, as `renderMode` turned away lists under three and this one is not
        // three long. A `--compare` without its path lands here too.
        return terminal.usageError("unknown option " + list[3]);
    }
    photographer().switches(rig, list[2], older);
    return 0;
}

int renderIntercom(const std::shared_ptr<const IntercomFile>& file, const std::vector<std::string>& list,
                   Terminal& terminal) {
    std::shared_ptr<const IntercomIndex> older;
    if (list.size() == 5 && list[3] == "--compare") {
        auto other = openPath(list[4]).intercom();
        if (!other) return terminal.usageError("--compare needs another Arcadia save or snapshot");
        // Throws when the other file holds only logs. Without `--compare`, `older` stays null.
        older = configuration(other);
    } else if (list.size() != 3) {
        return terminal.usageError("unknown option " + list[3]);
    }
    photographer().intercom(file, list[2], older);
    return 0;
}

int renderPreset(const std::vector<std::string>& list, Terminal& terminal) {
    std::optional<std::string> older;
    // Walks in pairs, an option and its value. With two `--compare` the later path wins, and one
    // without a path counts as unknown. The paths are passed on unopened.
    for (size_t i = 3; i < list.size(); i += 2) {
        if (list[i] != "--compare" || i + 1 >= list.size()) return terminal.usageError("unknown option " + list[i]);
        older = list[i + 1];
    }
    photographer().preset(list[1], list[2], older);
    return 0;
}

}  // namespace

Photographer& photographer() { return *current; }

void refuseToPhotograph() { throw UserError("This build of Rigmere has no windows, so it has nothing to photograph."); }

void setPhotographer(Photographer* photographer) { current = photographer ? photographer : &windowless; }

int renderMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() < 3) return terminal.usageError("--render needs <preset.xml> <outdir>");
    OpenedFile input = openInput(list[1]);
    if (auto rig = input.switches()) return renderSwitches(*rig, list, terminal);
    if (auto console = input.console()) {
        if (list.size() != 3) return terminal.usageError("unknown option " + list[3]);
        photographer().console(console, list[2]);
        return 0;
    }
    if (auto intercom = input.intercom()) return renderIntercom(intercom, list, terminal);
    // What is left is a preset; it goes on by path, so the copy in `input` served only to tell the
    // kind.
    return renderPreset(list, terminal);
}

int renderFeedbackMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() != 2 && list.size() != 3)
        return terminal.usageError("--render-feedback needs <outdir> [<screenshot.png>]");
    std::optional<std::string> screenshot;
    if (list.size() == 3) screenshot = readWholeFile(list[2]).bytes;
    std::optional<std::vector<std::string>> files = photographer().feedback(screenshot, list[1]);
    // No picture written is a failure, whether the photographer says so or
    // hands back an empty list.
    if (!files || files->empty()) return 1;
    // Only the file name is reported, so `out/a.png` becomes `shot a.png`.
    for (const std::string& file : *files) terminal.report("shot " + std::filesystem::path(file).filename().string());
    return 0;
}

}  // namespace rigmere::CLI
