/*
 * Words the first view of a configuration and the card for its notes. The constructor fills the
 * tiles, facts and departments from the index and, for the facts, the optional station status. The
 * heading and the notes card come from static functions that depend only on their arguments, so
 * they can be made again when notes change without touching the rest.
 */
#include "windows/intercom/model/IntercomOverviewModel.h"

#include "preset/Fmt.h"
#include "util/Sentence.h"

namespace rigmere {
namespace {

// Trims spaces and tabs only. The early return matters, because substr throws when it starts at
// npos; past it, the second search is sure to find a character. "  Gala " has its first at 2 and
// last at 5, so 5 - 2 + 1 = 4 characters are kept.
std::string trimmedBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

ShownText count(size_t n) { return ShownText::number(static_cast<long long>(n)); }

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// kind added later.
ShownText IntercomOverviewModel::shortLabel(const IntercomDevice& device) {
    using Kind = IntercomDevice::Kind;
    switch (device.kind) {
    case Kind::remoteStation: return "Remote Station";
    case Kind::speakerStation: return "Speaker Station";
    case Kind::helixBeltpack: return "HelixNet pack";
    case Kind::freeSpeakBeltpack: return "FreeSpeak pack";
    case Kind::edgeBeltpack: return "Edge pack";
    case Kind::centralStation: return "Central Station";
    case Kind::other: return ShownText::name(device.code);
    }
    // Reached only when the kind holds none of the values listed above.
    return ShownText::name(device.code);
}

IntercomOverviewModel::Heading IntercomOverviewModel::heading(const std::string& fileName, const IntercomSystem& system,
                                                              const FileNotes& notes) {
    Heading heading;
    // A show name of nothing but blanks counts as none, and the title falls back to the system's
    // name, then to a fixed word.
    if (std::string show = trimmedBlanks(notes.showName); !show.empty())
        heading.title = ShownText::name(show);
    else if (!system.name.empty())
        heading.title = ShownText::name(system.name);
    else
        heading.title = "Intercom";
    std::vector<ShownText> parts;
    // Compared in shown form, so the system's name appears here only when the title does not
    // already give it. Show "Gala" on system "Hall" puts "Hall" in the subtitle; without a show
    // name, "Hall" is the title and is not repeated.
    if (!system.name.empty() && heading.title != ShownText::name(system.name)) parts.push_back(ShownText::name(system.name));
    parts.push_back(ShownText::name(system.productTitle()));
    parts.push_back(ShownText::fileName(fileName));
    // The save's own date wins over the file's; with neither, the subtitle ends at the file name.
    if (system.saved)
        parts.push_back("saved " + ShownText::worded(Fmt::date(system.saved)));
    else if (system.fileModified)
        parts.push_back("file dated " + ShownText::worded(Fmt::date(system.fileModified)));
    heading.subtitle = ShownText::joined(parts, " \u00B7 ");
    return heading;
}

IntercomOverviewModel::IntercomOverviewModel(const IntercomIndex& index, const IntercomStations* stations) {
    const IntercomSystem& system = index.system();
    using Case = IntercomItem::Case;
    tiles.push_back({count(system.roles.size()), "Roles", false, IntercomItem::of(Case::roles), {}});
    tiles.push_back({count(system.channels.size()), "Channels", false, IntercomItem::of(Case::channels), {}});
    for (const IntercomDeviceCount& pair : index.deviceCounts()) {
        // Central stations get no tile of their own.
        if (pair.device.kind == IntercomDevice::Kind::centralStation) continue;
        // A count of 1 keeps the bare label and any other adds "s": "Edge pack", "Edge packs".
        // These tiles open nothing.
        tiles.push_back({ShownText::number(pair.count),
                         shortLabel(pair.device) + (pair.count == 1 ? ShownText() : ShownText("s")), false, std::nullopt,
                         {}});
    }
    const size_t unused = index.unusedChannels().size();
    // Added even at zero, when it reads 0 without the warning.
    tiles.push_back({count(unused), "Channels unused", unused != 0, IntercomItem::of(Case::channels),
                     "Channels no role has on a key"});

    // The index words its facts with each name through its step.
    for (const std::string& fact : index.facts(stations)) facts.push_back(ShownText::worded(fact));

    departments.reserve(index.departments().size());
    for (const IntercomDepartment& department : index.departments()) {
        // The fields are set by position, so their order must stay that of the struct. The last
        // one, what, starts empty and is filled by one of the branches below.
        Department row{department.code, ShownText::name(department.title()), std::nullopt,
                       count(department.roles.size()), {}};
        if (department.words) row.words = ShownText::name(*department.words);
        if (department.isBase()) {
            row.what = "the Central Station's own keys";
        } else {
            // Each count names its kind through the name step as it is worded.
            std::vector<ShownText> mix;
            for (const IntercomDeviceCount& pair : department.mix())
                mix.push_back(ShownText::worded(pair.device.counted(pair.count)));
            row.what = ShownText::joined(mix, ", ");
        }
        departments.push_back(std::move(row));
    }
}

IntercomNotesCardModel IntercomNotesCardModel::of(const FileNotes& notes, const std::string& problem,
                                                  const std::string& systemName, bool kept) {
    IntercomNotesCardModel card;
    // Whether links are offered depends on the notes being kept, and whether export is enabled
    // depends on there being notes; the two are set independently.
    card.links = kept;
    card.exportEnabled = !notes.isEmpty();
    card.exportToolTip = card.exportEnabled
                             ? ShownText("Write these notes to a file, to hand to another computer or another person")
                             : ShownText("There are no notes to export yet");
    card.showNamePlaceholder = systemName.empty() ? ShownText("The show") : ShownText::name(systemName);
    card.keeping = kept ? ShownText("Kept by Rigmere on this computer for every save of this system, and printed on the "
                                    "report. Export hands them to another computer. The save itself is never written to.")
                        : ShownText("These notes are not kept: the file names no system to keep them for.");
    // The store words its problem, quoting a file's name and the system's
    // reason: guarded as every worded sentence is.
    card.problem = Sentence::worded(problem);
    return card;
}

}  // namespace rigmere
