#include "windows/intercom/model/IntercomOverviewModel.h"

#include "preset/Fmt.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Sentence.h"

namespace rigmere {
namespace {

std::string trimmedBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

}  // namespace

std::string IntercomOverviewModel::shortLabel(const IntercomDevice& device) {
    using Kind = IntercomDevice::Kind;
    switch (device.kind) {
    case Kind::remoteStation: return "Remote Station";
    case Kind::speakerStation: return "Speaker Station";
    case Kind::helixBeltpack: return "HelixNet pack";
    case Kind::freeSpeakBeltpack: return "FreeSpeak pack";
    case Kind::edgeBeltpack: return "Edge pack";
    case Kind::centralStation: return "Central Station";
    case Kind::other: return text::shownFileText(device.code);
    }
    return text::shownFileText(device.code);
}

IntercomOverviewModel::Heading IntercomOverviewModel::heading(const std::string& fileName, const IntercomSystem& system,
                                                              const FileNotes& notes) {
    Heading heading;
    if (std::string show = trimmedBlanks(notes.showName); !show.empty())
        heading.title = text::shownFileText(show);
    else if (!system.name.empty())
        heading.title = text::shownFileText(system.name);
    else
        heading.title = "Intercom";
    std::vector<std::string> parts;
    if (!system.name.empty() && heading.title != text::shownFileText(system.name)) parts.push_back(text::isolated(system.name));
    parts.push_back(text::isolated(system.productTitle()));
    parts.push_back(text::shownFileName(fileName));
    if (system.saved)
        parts.push_back("saved " + Fmt::date(system.saved));
    else if (system.fileModified)
        parts.push_back("file dated " + Fmt::date(system.fileModified));
    heading.subtitle = joined(parts, " \u00B7 ");
    return heading;
}

IntercomOverviewModel::IntercomOverviewModel(const IntercomIndex& index, const IntercomStations* stations) {
    const IntercomSystem& system = index.system();
    using Case = IntercomItem::Case;
    tiles.push_back({std::to_string(system.roles.size()), "Roles", false, IntercomItem::of(Case::roles), ""});
    tiles.push_back({std::to_string(system.channels.size()), "Channels", false, IntercomItem::of(Case::channels), ""});
    for (const IntercomDeviceCount& pair : index.deviceCounts()) {
        if (pair.device.kind == IntercomDevice::Kind::centralStation) continue;
        tiles.push_back({std::to_string(pair.count), shortLabel(pair.device) + (pair.count == 1 ? "" : "s"), false,
                         std::nullopt, ""});
    }
    const size_t unused = index.unusedChannels().size();
    tiles.push_back({std::to_string(unused), "Channels unused", unused != 0, IntercomItem::of(Case::channels),
                     "Channels no role has on a key"});

    facts = index.facts(stations);

    departments.reserve(index.departments().size());
    for (const IntercomDepartment& department : index.departments()) {
        Department row{department.code, text::shownFileText(department.title()), std::nullopt,
                       std::to_string(department.roles.size()), ""};
        if (department.words) row.words = text::shownFileText(*department.words);
        if (department.isBase()) {
            row.what = "the Central Station's own keys";
        } else {
            std::vector<std::string> mix;
            for (const IntercomDeviceCount& pair : department.mix()) mix.push_back(pair.device.counted(pair.count));
            row.what = joined(mix, ", ");
        }
        departments.push_back(std::move(row));
    }
}

IntercomNotesCardModel IntercomNotesCardModel::of(const FileNotes& notes, const std::string& problem,
                                                  const std::string& systemName, bool kept) {
    IntercomNotesCardModel card;
    card.links = kept;
    card.exportEnabled = !notes.isEmpty();
    card.exportToolTip = card.exportEnabled ? "Write these notes to a file, to hand to another computer or another person"
                                            : "There are no notes to export yet";
    card.showNamePlaceholder = systemName.empty() ? "The show" : text::shownFileText(systemName);
    card.keeping = kept ? "Kept by Rigmere on this computer for every save of this system, and printed on the report. Export "
                          "hands them to another computer. The save itself is never written to."
                        : "These notes are not kept: the file names no system to keep them for.";
    // The store words its problem, quoting a file's name and the system's
    // reason: guarded as every worded sentence is.
    card.problem = Sentence::worded(problem).text();
    return card;
}

}  // namespace rigmere
