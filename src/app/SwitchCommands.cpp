/*
 * Serves the list, comparison, PDF and dump requests whose input is switch configurations or
 * Engage's drawing. A path becomes a rig in `switches`, which opens it and lets `withEngage` add
 * the --engage drawing; the comparison and the PDF refusals start there, while the list and the
 * dump are handed a finished rig. An empty optional means the request is not one for switches; a
 * number is the exit code.
 */
#include "app/SwitchCommands.h"

#include <filesystem>

#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/OpenedFile.h"
#include "app/OutputFile.h"
#include "switches/SwitchCsv.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchDump.h"
#include "util/UserError.h"

namespace rigmere::CLI {

namespace {

// "new" for "old/new/" as for "old/new".
std::string nameOfPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    // "old/new" has its slash at 3, so substr(4) gives "new"; a bare name has no slash and comes
    // back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string switchCount(size_t n) { return std::to_string(n) + (n == 1 ? " switch" : " switches"); }
std::string linkCount(size_t n) { return std::to_string(n) + (n == 1 ? " link" : " links"); }

}  // namespace

SwitchRig withEngage(const SwitchRig& rig) {
    const std::optional<std::string>& engagePath = settings().engageOverride;
    // A tech-support file is its own drawing; the --engage file is not opened.
    if (!engagePath || rig.switches().empty()) return rig;
    std::shared_ptr<const SwitchRig> drawing = openPath(*engagePath).switches();
    // A null rig means the path opened as something other than a switch input; a rig without a
    // drawing has nothing to attach. Both are refused.
    if (!drawing || !drawing->engage()) throw UserError(nameOfPath(*engagePath) + " is not Engage's tech-support file.");
    return rig.with(drawing->engage());
}

std::optional<SwitchRig> switches(const std::string& path) {
    std::shared_ptr<const SwitchRig> rig = openPath(path).switches();
    // Returning before withEngage leaves the --engage file unopened for other inputs, so a bad one
    // raises no error here.
    if (!rig) return std::nullopt;
    return withEngage(*rig);
}

int switchCsv(const SwitchRig& rig, const std::string& kindName, const std::string& output, Terminal& terminal) {
    std::optional<SwitchCSVKind> kind = switchCSVKindFromRawValue(kindName);
    if (!kind)
        return terminal.usageError("--csv of switch configurations needs ports|vlans|checks|settings|topology "
                                   "<config|backup.zip|folder|techsupport.zip> <out.csv>");
    if (*kind == SwitchCSVKind::topology && !rig.engage())
        return terminal.usageError("--csv topology needs Engage's drawing: open its tech-support file, or name it "
                                   "with --engage <techsupport.zip>");
    if (*kind != SwitchCSVKind::topology && rig.switches().empty())
        return terminal.usageError("Engage's tech-support file holds a drawing and no configuration: --csv topology "
                                   "makes its list of links");
    // All refusals come before this, so a usage error leaves `output` untouched.
    saveList(output, CSV::switches(*kind, rig));
    // The topology list has a row for each link Engage drew, not for each switch.
    const std::string count = *kind == SwitchCSVKind::topology ? linkCount(rig.engage()->links.size())
                                                                : switchCount(rig.switches().size());
    terminal.report("wrote " + output + " (" + count + ")");
    return 0;
}

// list[1] is the older input, list[2] the newer and list[3] the output, so the caller must pass at
// least four entries.
std::optional<int> switchCompareCsv(const std::vector<std::string>& list, Terminal& terminal) {
    std::optional<SwitchRig> older = switches(list[1]);
    if (!older) return std::nullopt;
    std::optional<SwitchRig> newer = switches(list[2]);
    // The older input has already settled that this is a switch comparison, so a newer one of
    // another kind is an error, not an empty answer.
    if (!newer)
        throw UserError(nameOfPath(list[2]) +
                        " holds no switch configuration, and what it is compared with does.");
    std::vector<SwitchChange> changes = SwitchDiff::compare(*older, *newer);
    saveList(list[3], CSV::switchChanges(changes));
    terminal.report("wrote " + list[3] + " (" + changeCount(changes.size()) + ")");
    return 0;
}

std::optional<int> switchPdf(const std::vector<std::string>& list, Terminal& terminal) {
    // The count is tested before the path, so list[1] exists and no file is opened for a request
    // of the wrong length.
    if (list.front() == "--pdf" && list.size() >= 3 && switches(list[1]))
        return terminal.usageError(
            "Rigmere makes no PDF of switch configurations yet; --csv ports|vlans|checks|settings makes their lists");
    // The newer input is not looked at.
    if (list.front() == "--compare-pdf" && list.size() == 4 && switches(list[1]))
        return terminal.usageError("Rigmere makes no PDF of switch changes yet; --compare-csv makes their list");
    return std::nullopt;
}

int switchDump(const SwitchRig& rig, Terminal& terminal) {
    terminal.data(SwitchDump::json(rig) + "\n");
    return 0;
}

}  // namespace rigmere::CLI
