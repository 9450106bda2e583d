/*
 * Turns an argument list into one command mode and its exit code. Options that apply to several
 * modes are lifted out first into state private to this file, and the first element left then
 * picks the mode. The CSV and dump modes open their input once and try its kinds in a fixed order,
 * switch, console, intercom and then Dante, where the first match does the work and returns. The
 * run function fills the shared settings, notes and operands before a mode starts, so helpers such
 * as the network attachment depend on it having been called. An empty result means that the
 * arguments name no mode.
 */
#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/OpenedFile.h"
#include "app/OutputFile.h"
#include "app/RenderCommands.h"
#include "app/ConsoleCommands.h"
#include "app/SwitchCommands.h"
#include "app/Terminal.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>

#include "intercom/IntercomCsv.h"
#include "intercom/IntercomDump.h"
#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "app/DantePdfCommands.h"
#include "app/IntercomPdfCommands.h"
#include "network/NetworkMatch.h"
#include "preset/Dump.h"
#include "preset/PresetCsv.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "util/FileError.h"
#include "util/FileRead.h"
#include "util/UserError.h"

namespace rigmere::CLI {

const std::string_view usage = R"usage(Rigmere — a viewer for Dante Controller presets, Clear-Com Arcadia saves and DiGiCo sessions

  Rigmere --pdf <preset.xml> <out.pdf> [--all-channels] [--no-summary] [--no-map] [--no-sources] [--no-patch-list] [--no-device-pages]
  Rigmere --compare-pdf <older.xml> <newer.xml> <out.pdf>          (or two Arcadia saves)
  Rigmere --csv patch|sources|devices|channels|events <preset.xml> <out.csv>
  Rigmere --compare-csv <older.xml> <newer.xml> <out.csv>          (or two Arcadia saves)
  Rigmere --dump <preset.xml>                       canonical JSON to stdout
  Rigmere --render <preset.xml> <outdir> [--compare <older.xml>]   photograph the window, off-screen (an Arcadia save takes --compare <older.cca> too)
  any of the above: --network <portolan-system.json> to pin the Portolan file, --no-network to skip it
  every <preset.xml> may also be Dante Controller's support-data export (.zip) or its devices.json

  a Clear-Com Arcadia configuration save (.cca), or a Support Info snapshot (.zip) that holds one:
  Rigmere --pdf <save.cca> <out.pdf> [--no-approval-mark] [--no-channels] [--no-notes]
  Rigmere --csv roles|channels|hardware|settings|logic|programs <save.cca> <out.csv>
  Rigmere --dump <save.cca>                         canonical JSON to stdout
  Rigmere --render <save.cca|EventLogExport.csv|snapshot.zip> <outdir>
  any of these: --notes <notes.json> to print or show those notes (nothing is ever written back)

  a NETGEAR switch's configuration, an Engage backup (.zip) of several, a folder of them, or Engage's tech-support file:
  Rigmere --csv ports|vlans|checks|settings|topology <config|backup.zip|folder|techsupport.zip> <out.csv>
  Rigmere --compare-csv <older> <newer> <out.csv>
  Rigmere --dump <config|backup.zip|folder|techsupport.zip>   canonical JSON to stdout
  Rigmere --render <config|backup.zip|folder|techsupport.zip> <outdir> [--compare <older>]
  any of these: --engage <techsupport.zip> to check the configurations against Engage's topology drawing

  a DiGiCo session (.ses), a console report (.ddr) or a console log (Log.txt):
  Rigmere --csv channels|outputs|io|eq|cues|macros|log|loads <file> <out.csv>
  Rigmere --dump <file>                             canonical JSON to stdout
  Rigmere --render <file> <outdir>

  Rigmere --render-feedback <outdir> [<screenshot.png>]   Help ▸ Send Feedback…, every step, off-screen)usage";

namespace {

// These three are replaced on each run, and the accessors below hand out references to them, so a
// reference kept from one run shows the values of the next. Nothing here locks them.
Settings currentSettings;
FileNotes currentNotes;
std::vector<std::string> currentOperands;
// The inputs the mode reads, for the check that no output overwrites one.
std::vector<NamedInput> inputsOf(const std::vector<std::string>& list, const Settings& settings) {
    // The option files come from the settings because prePass has already removed them from the
    // list.
    std::vector<NamedInput> inputs;
    if (settings.notes) inputs.push_back({"the --notes file", *settings.notes});
    if (settings.networkOverride) inputs.push_back({"the --network file", *settings.networkOverride});
    if (settings.engageOverride) inputs.push_back({"the --engage file", *settings.engageOverride});
    // Needs a list that is not empty; run returns before this call when nothing is left after the
    // options.
    const std::string& mode = list.front();
    if (mode == "--compare-pdf" || mode == "--compare-csv") {
        // The sizes are checked one by one because this runs before the mode has checked its
        // operand count.
        if (list.size() > 1) inputs.push_back({"the older input", list[1]});
        if (list.size() > 2) inputs.push_back({"the newer input", list[2]});
    } else if (mode == "--csv") {
        // The kind name stands at 1, so in --csv patch show.xml out.csv the input is element 2.
        if (list.size() > 2) inputs.push_back({"the input", list[2]});
    } else if (list.size() > 1) {
        inputs.push_back({"the input", list[1]});
    }
    return inputs;
}

// What a mode that runs out of memory was working on, for its sentence.
std::string workedOn(const std::vector<std::string>& list) {
    // The result starts with a space and has no full stop, since the caller puts it between its
    // own words and the stop. An empty result still leaves a whole sentence.
    const std::string& mode = list.front();
    auto quoted = [](const std::string& path) { return "\u201C" + path + "\u201D"; };
    if ((mode == "--compare-pdf" || mode == "--compare-csv") && list.size() > 2)
        return " while working on " + quoted(list[1]) + " and " + quoted(list[2]);
    if (mode == "--csv" && list.size() > 2) return " while working on " + quoted(list[2]);
    // For --csv the first operand is a kind name and for --render-feedback it is the output
    // folder, so neither is named as an input. A comparison with just one operand also ends up
    // here and names that one.
    if (mode != "--csv" && mode != "--render-feedback" && list.size() > 1) return " while working on " + quoted(list[1]);
    return "";
}

// Takes the first `option` and, for a value option, the element after it
// out of the list. An option standing last without its value stays put.
std::optional<std::string> takeOption(std::vector<std::string>& list, std::string_view option, bool hasValue) {
    // Matches whole elements and stops at the first one, so a repeated option stays in the list as
    // an operand. For example, --dump --notes n.json a.cca returns n.json and leaves --dump a.cca.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != option) continue;
        if (!hasValue) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // An empty string means the flag was found, which is why prePass tests has_value() and
            // not the text.
            return std::string();
        }
        if (i + 1 >= list.size()) return std::nullopt;
        // Copied before the erase, which would otherwise remove the element being returned.
        std::string value = list[i + 1];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return std::nullopt;
}

// Shortens the caller's list in place. Options may therefore stand before the mode, which is
// looked for only afterwards.
Settings prePass(std::vector<std::string>& list) {
    Settings settings;
    // The order of these calls shows when a value looks like an option: --notes --network x takes
    // --network as the notes path and leaves x as an operand.
    settings.notes = takeOption(list, "--notes", true);
    settings.networkOverride = takeOption(list, "--network", true);
    settings.networkDisabled = takeOption(list, "--no-network", false).has_value();
    settings.engageOverride = takeOption(list, "--engage", true);
    return settings;
}

bool startsWithDoubleDash(const std::string& text) { return text.size() >= 2 && text[0] == '-' && text[1] == '-'; }

}  // namespace

// Goes straight to the preset parser, without the kind tests or the Engage step of openInput.
Preset readPreset(const std::string& path) {
    return readingInput(path, [&] {
        FileContents file = readWholeFile(path);
        return PresetParser::parse(std::string_view(file.bytes), file.fileName, file.modified);
    });
}

// The input as an intercom document; none when its bytes are something else.
std::shared_ptr<const IntercomFile> readIntercom(const FileContents& file) {
    // Null means another kind of file, so the caller can try something else. A file that is
    // claimed but cannot be read throws from the constructor instead.
    if (!IntercomFile::claims(file.bytes)) return nullptr;
    return std::make_shared<const IntercomFile>(file.bytes, file.fileName, file.modified);
}

// The file's configuration, kept alive by the file that holds it.
std::shared_ptr<const IntercomIndex> configuration(const std::shared_ptr<const IntercomFile>& file) {
    // A snapshot can hold log files alone, and then there is no index to point at.
    if (!file->index()) throw UserError(file->fileName() + " holds logs and no configuration.");
    // This shared_ptr points at the index but shares ownership of the file, so the index is never
    // deleted on its own.
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// None when the older input is no intercom document.
std::optional<IntercomDiff> intercomDiff(const std::string& olderPath, const std::string& newerPath) {
    // The older file decides the kind. If it is no intercom document the newer one is not opened,
    // and the caller can go on to a Dante comparison. Once the older one is an intercom document,
    // a newer one of another kind is an error.
    auto older = openPath(olderPath).intercom();
    if (!older) return std::nullopt;
    auto newer = openPath(newerPath).intercom();
    if (!newer)
        throw UserError(lastComponent(newerPath) +
                        " is not an Arcadia save or snapshot, and the file it is compared with is.");
    auto olderIndex = configuration(older);
    auto newerIndex = configuration(newer);
    return IntercomDiff::compare(std::move(olderIndex), std::move(newerIndex));
}

// Only switch input is changed: a new rig is built from the opened one by withEngage and then
// takes its place as the content. Other kinds pass through as opened.
OpenedFile openInput(const std::string& path) {
    OpenedFile input = openPath(path);
    if (auto rig = input.switches()) input.content() = std::make_shared<const SwitchRig>(withEngage(*rig));
    return input;
}

namespace {

constexpr std::string_view csvUsage =
    "--csv needs patch|sources|devices|channels|events <preset.xml|support.zip> <out.csv>";

// The kind name is checked only after the input is open, because its meaning depends on the file:
// channels is a list for Dante, intercom and console input alike.
int csvMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() != 4) return terminal.usageError(csvUsage);
    const std::string& kindName = list[1];
    const std::string& output = list[3];
    OpenedFile input = openInput(list[2]);
    if (auto rig = input.switches()) return switchCsv(*rig, kindName, output, terminal);
    if (auto console = input.console()) return consoleCsv(*console, kindName, output, terminal);
    if (auto intercom = input.intercom()) {
        std::optional<IntercomCSVKind> kind = intercomCSVKindFromRawValue(kindName);
        if (!kind)
            return terminal.usageError(
                "--csv of an intercom save needs roles|channels|hardware|settings|logic|programs <save.cca> <out.csv>");
        auto index = configuration(intercom);
        saveList(output, CSV::intercom(*kind, *index, currentNotes, intercom->stations()));
        terminal.report("wrote " + output);
        return 0;
    }
    std::optional<CSVKind> kind = csvKindFromRawValue(kindName);
    // The compare kind is refused because this mode has a single input; comparisons go through
    // --compare-csv.
    if (!kind || *kind == CSVKind::compare) return terminal.usageError(csvUsage);
    // The kinds tested above have all returned, so the content is taken to be a Dante preset. It
    // is moved out, so input must not be used for it afterwards.
    PresetIndex index(std::move(*input.dante()));
    // Must come before the list is made, since CSV::list sees the network only through the index.
    attachNetwork(index);
    std::optional<std::string> document = CSV::list(*kind, index);
    saveList(output, *document);
    terminal.report("wrote " + output);
    return 0;
}

int compareCsvMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() != 4) return terminal.usageError("--compare-csv needs <older.xml> <newer.xml> <out.csv>");
    // An empty result means these are not switch inputs, and the next kind is tried. The Dante
    // comparison comes last and reads both files afresh.
    if (auto code = switchCompareCsv(list, terminal)) return *code;
    if (auto intercom = intercomDiff(list[1], list[2])) {
        saveList(list[3], CSV::intercomChanges(*intercom));
        terminal.report("wrote " + list[3] + " (" + changeCount(intercom->changes.size()) + ")");
        return 0;
    }
    PresetDiff diff = loadDiff(list[1], list[2]);
    saveList(list[3], CSV::compare(diff));
    terminal.report("wrote " + list[3] + " (" + changeCount(diff.changes.size()) + ")");
    return 0;
}

int dumpMode(const std::vector<std::string>& list, Terminal& terminal) {
    if (list.size() != 2) return terminal.usageError("--dump needs <preset.xml>");
    OpenedFile input = openInput(list[1]);
    if (auto rig = input.switches()) return switchDump(*rig, terminal);
    if (auto console = input.console()) return consoleDump(*console, terminal);
    // configuration throws for a snapshot that holds only logs, so such a file ends in an error
    // sentence and not an empty dump.
    if (auto intercom = input.intercom()) {
        terminal.data(IntercomDump::json(configuration(intercom)->system()) + "\n");
        return 0;
    }
    // A large preset's dump goes out as it is written rather than held whole.
    terminal.streamData([&](std::ostream& out) {
        Dump::write(*input.dante(), out);
        out << '\n';
    });
    return 0;
}

}  // namespace

const Settings& settings() { return currentSettings; }

const FileNotes& notes() { return currentNotes; }

// The mode comes first, followed by its operands, with the options of prePass already removed.
const std::vector<std::string>& operands() { return currentOperands; }

// One gives "1 change"; zero and the rest take the plural, as in "0 changes".
std::string changeCount(size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

void attachNetwork(PresetIndex& index) {
    // Tested first, so --no-network wins when --network is given as well.
    if (currentSettings.networkDisabled) return;
    if (currentSettings.networkOverride) {
        const std::string& path = *currentSettings.networkOverride;
        // A file named by the user must open: an error here reaches run and ends the mode, with no
        // fallback to the automatic match below.
        auto source = readingInput(path, [&] { return NetworkSource::open(path); });
        index.setNetwork(NetworkSource::match(source, index.preset()));
        return;
    }
    index.setNetwork(NetworkSource::bestMatch(index.preset()));
}

// The older file is read first, so its error is the one reported when both are unreadable. No
// network is attached to either preset.
PresetDiff loadDiff(const std::string& olderPath, const std::string& newerPath) {
    Preset older = readPreset(olderPath);
    Preset newer = readPreset(newerPath);
    return PresetDiff::compare(older, newer);
}

bool needsOnlyCore(const std::vector<std::string>& args) {
    // Works on a copy and drops the parsed settings, so asking leaves the state of a run
    // untouched. The same prePass is needed to find the mode in --notes n.json --csv and the like.
    std::vector<std::string> list = args;
    prePass(list);
    if (list.empty()) return false;
    const std::string& mode = list.front();
    return mode == "--help" || mode == "-h" || mode == "--csv" || mode == "--compare-csv" || mode == "--dump";
}

std::optional<int> run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Terminal terminal(out, err);
    std::vector<std::string> list = args;
    // The state is set before the early returns below, so the accessors also serve a caller that
    // gets no exit code. The notes are reset so that those of an earlier run do not carry over.
    currentSettings = prePass(list);
    currentOperands = list;
    currentNotes = FileNotes();
    if (currentSettings.notes) {
        try {
            // Read before the mode is looked at, so an unreadable notes file ends the run whatever
            // else was asked.
            currentNotes = NotesStore::read(*currentSettings.notes);
        } catch (const FileError& error) {
            // Its sentence names the file already.
            return terminal.error(error.what());
        } catch (const std::exception& error) {
            return terminal.error(*currentSettings.notes + ": " + error.what());
        }
    }

    if (list.empty()) return std::nullopt;
    const std::string& mode = list.front();
    // A first element such as show.xml is no mode and gives an empty result, while any text
    // starting with two dashes goes on and is refused at the end if unknown.
    if (mode != "--help" && mode != "-h" && !startsWithDoubleDash(mode)) return std::nullopt;

    try {
        if (mode == "--help" || mode == "-h") {
            terminal.data(std::string(usage) + "\n");
            return 0;
        }
        // Has to come before the modes, since they write their outputs themselves.
        setInputs(inputsOf(list, currentSettings));
        if (mode == "--csv") return csvMode(list, terminal);
        if (mode == "--compare-csv") return compareCsvMode(list, terminal);
        if (mode == "--dump") return dumpMode(list, terminal);
        if (mode == "--render") return renderMode(list, terminal);
        if (mode == "--render-feedback") return renderFeedbackMode(list, terminal);
        if (mode == "--pdf" || mode == "--compare-pdf") {
            // Each step returns a code if it dealt with the files and nothing if the next should
            // try. If none does, control falls through to the unknown flag error.
            if (std::optional<int> code = switchPdf(list, terminal)) return *code;
            // Intercom inputs next, console files refused; what remains is read as a Dante preset.
            if (std::optional<int> code = intercomPdfMode(list, terminal)) return *code;
            if (mode == "--pdf")
                if (std::optional<int> code = consolePdfRefusal(list, terminal)) return *code;
            if (std::optional<int> code = dantePdfMode(list, terminal)) return *code;
        }
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would also catch this and print only
        // the library's own text.
        return terminal.error("Rigmere ran out of memory" + workedOn(list) + ".");
    } catch (const std::length_error&) {
        // Standard containers throw this when asked for more than their maximum size, so it is
        // reported in the same way as a failed allocation.
        return terminal.error("Rigmere ran out of memory" + workedOn(list) + ".");
    } catch (const std::exception& error) {
        return terminal.error(error.what());
    }
    return terminal.usageError("unknown flag " + mode);
}

}  // namespace rigmere::CLI
