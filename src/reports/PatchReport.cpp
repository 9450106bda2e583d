/*
 * Turns a preset index or a preset diff into PDF bytes. The report functions fill the metadata and
 * hand PDFRender::render a callback, which runs body or changes; those write to the Composer in
 * reading order. The overloads without an instant read the clock and forward to the longer ones,
 * so one moment serves a whole report. Because rendering takes two passes, the callbacks work from
 * borrowed input and a date passed in rather than asking the clock themselves.
 */
#include "reports/PatchReport.h"

#include <chrono>
#include <map>

#include "drawing/PdfRender.h"
#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "reports/PatchReportSections.h"
#include "reports/MapFigures.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {
namespace PatchSections {

// The order of the calls is the order on paper. A section appears when its switch is on and its
// data exists; drawn is the date string handed on to the map sheets.
void body(Composer& c, const PresetIndex& index, const PatchReportOptions& options, const std::string& drawn) {
    const Preset& preset = index.preset();
    c.beginPage();
    titleAndTiles(c, index);
    // An empty capture gets the title, the tiles and the explanation, whatever the options say.
    // The return also keeps the later sections from running on an index without devices.
    if (preset.live && preset.live->isEmpty()) {
        noDevices(c, *preset.live);
        return;
    }
    if (options.summary) {
        summaryLines(c, index);
        devices(c, index);
        if (index.network()) networkSection(c, *index.network(), index);
        if (!index.problems().empty()) needsAttention(c, index);
    }
    const FigureHooks& hooks = figureHooks();
    // With no drawing hook set, the sheet is left out and its layout is not built either, even
    // though the option is on.
    if (options.map && hooks.signalFlowMap.draw) {
        const std::string note = std::to_string(index.stats().devices) + " devices";
        auto layout = std::make_shared<const MapLayout>(index, MapMetrics::print);
        sheetFigure(c, *MapFigures::signalFlowMap(std::move(layout), note, hooks.signalFlowMap), note, drawn,
                    hooks.signalFlowSheets);
    }
    if (options.networkMap && index.network() && hooks.networkMap.draw) {
        auto layout = std::make_shared<const NetMapLayout>(index, *index.network(), NetMapMetrics::print);
        // A network match can still produce a layout with neither switches nor devices; it gets no
        // sheet.
        if (layout->switchCount() + layout->deviceCount() > 0) {
            // The counts are read before the call below because std::move leaves layout null.
            const std::string note = std::to_string(layout->switchCount()) + " switches \u00B7 " +
                                     std::to_string(layout->deviceCount()) + " devices";
            sheetFigure(c, *MapFigures::networkMap(std::move(layout), hooks.networkMap), note, drawn);
        }
    }
    // Events follow the data alone: no option turns them off, and a preset without a live capture
    // has none.
    if (preset.live && !preset.live->events.empty()) {
        c.breakUnlessNearTop();
        events(c, *preset.live);
    }
    if (options.sourcesList) {
        c.breakUnlessNearTop();
        sources(c, index);
    }
    if (options.patchList) {
        c.breakUnlessNearTop();
        patchList(c, index);
    }
    if (options.devicePages) {
        const auto& devices = index.devices();
        for (size_t i = 0; i < devices.size(); ++i) devicePage(c, index, devices[i], i, options);
    }
}

// A preset with no modification moment gives just its file name, so the word "saved" does not
// stand there without a date.
static std::string savedLine(const Preset& preset) {
    if (!preset.fileModified) return text::shownFileName(preset.fileName);
    return text::shownFileName(preset.fileName) + " \u00B7 saved " + Fmt::date(preset.fileModified);
}

// Works for categories whose raw value takes a plain "s"; a new one with an irregular plural needs
// its own case here.
static std::string plural(ChangeCategory category) { return std::string(rawValue(category)) + "s"; }

void changes(Composer& c, const PresetDiff& diff) {
    using K = Cell::Kind;
    c.beginPage();
    c.titleBlock("Patch changes", "What changed between two saves of the Dante Controller preset");
    c.keyValues({{"Older", savedLine(diff.older)}, {"Newer", savedLine(diff.newer)}}, 2);
    // A report of two files counts twins by the newer save: a row names its
    // device as the newer save does, one only the older save holds as that
    // save does, its place followed by words that say so.
    const std::vector<TwinTitle> newerTitles = DeviceTitle::allTitles(diff.newer.devices);
    // The places stored in a change are positions in two separate lists: newerPlace belongs with
    // newerTitles and olderPlace with olderTitles. Swapping them would name the wrong device.
    const std::vector<TwinTitle> olderTitles = DeviceTitle::allTitles(diff.older.devices);
    std::vector<std::string> deviceTexts;
    // Runs parallel to diff.changes: entry i is the device text of change i, which deviceOf below
    // depends on.
    deviceTexts.reserve(diff.changes.size());
    bool placed = false;
    for (const Change& change : diff.changes) {
        const std::optional<TwinTitle> newer = TwinTitle::at(newerTitles, change.newerPlace);
        const std::optional<TwinTitle> older = TwinTitle::at(olderTitles, change.olderPlace);
        // Once true it stays true. The newer title decides when there is one, and the older counts
        // only in its absence: a device numbered in the older save but not in the newer does not
        // bring in the note.
        placed = placed || (newer ? newer->placed : older && older->placed);
        deviceTexts.push_back(
            TwinTitle::inRow(newer, older, TwinWords::inOlderSave, ShownText::name(change.device)).text());
    }
    if (placed)
        c.paragraph("Devices that share a name and a model are numbered as the newer save lists them; one that only "
                    "the older save holds, as the older save lists it.",
                    TextStyle::bodyMuted());
    const DiffSummary& s = diff.summary;
    // The last tile adds four counters: 2 labels, 1 setting, 0 network and 3 flow changes show as
    // 6.
    c.facts({{std::to_string(s.devicesAdded), "Devices added"},
             {std::to_string(s.devicesRemoved), "Devices removed"},
             {std::to_string(s.devicesRenamed), "Devices renamed"},
             {std::to_string(s.subsAdded), "Subs added"},
             {std::to_string(s.subsRemoved), "Subs removed"},
             {std::to_string(s.subsChanged), "Subs changed"},
             {std::to_string(s.labelsChanged + s.settingsChanged + s.networkChanged + s.flowsChanged),
              "Other changes"}});
    // The tiles are already written at this point, so an empty diff shows them followed by this
    // sentence and no tables.
    if (diff.changes.empty()) {
        c.paragraph("No differences. The two files describe the same patch.", TextStyle::body());
        return;
    }
    // The groups hold pointers into diff.changes, not copies, because deviceOf finds a change by
    // its address.
    std::map<ChangeCategory, std::vector<const Change*>> groups;
    for (const Change& change : diff.changes) groups[change.category].push_back(&change);
    // Subtracting the start of the array gives the change's position: the fourth element yields 3
    // and so deviceTexts[3]. A reference to a copied Change would give a meaningless index.
    auto deviceOf = [&](const Change& change) -> const std::string& {
        return deviceTexts[static_cast<size_t>(&change - diff.changes.data())];
    };
    // A device's model, in what a row says of it, is read whole.
    const auto modelOf = [](const std::vector<Device>& devices, std::optional<size_t> place) {
        // No place, or one past the end, gives an empty list: place 5 among 5 devices is already
        // out of range.
        if (!place || *place >= devices.size()) return std::vector<std::string>{};
        return std::vector<std::string>{text::shownFileText(devices[*place].modelName)};
    };
    auto valueCell = [](const std::string& shown, std::vector<std::string> whole) {
        return shown.empty() ? Cell(std::string(Fmt::missing), K::muted) : Cell(shown, K::normal, std::move(whole));
    };
    // Fixes the order of the sections, whatever order the map keeps. A category absent from
    // allChangeCategories would not be printed, even with changes in it.
    for (ChangeCategory category : allChangeCategories) {
        auto found = groups.find(category);
        if (found == groups.end()) continue;
        const size_t count = found->second.size();
        c.sectionBand(plural(category), std::to_string(count) + (count == 1 ? " change" : " changes"), 40);
        std::vector<std::vector<Cell>> rows;
        rows.reserve(found->second.size());
        for (const Change* change : found->second) {
            const K kind = change->kind == ChangeKind::added     ? K::added
                           : change->kind == ChangeKind::removed ? K::removed
                                                                 : K::strong;
            // Six cells, in the order of the six columns below. Before takes its model from the
            // older save and After from the newer, each with its own place.
            rows.push_back({{std::string(rawValue(change->kind)), kind},
                            {deviceOf(*change), K::strong},
                            {text::shownFileText(change->channel)},
                            {change->shownField},
                            valueCell(change->shownBefore, modelOf(diff.older.devices, change->olderPlace)),
                            valueCell(change->shownAfter, modelOf(diff.newer.devices, change->newerPlace))});
        }
        c.table({{"Change", 52},
                 {"Device", std::nullopt, 1.3},
                 {"Channel", 50},
                 {"Field", std::nullopt, 1},
                 {"Before", std::nullopt, 1.6},
                 {"After", std::nullopt, 1.6}},
                rows, true, {});
    }
}

}  // namespace PatchSections

namespace Reports {

// Instant counts whole microseconds since the system clock's epoch; the cast drops any finer
// fraction.
Instant now() {
    using namespace std::chrono;
    return Instant{duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

std::string generated(Instant now) { return Fmt::date(now); }

QByteArray patchReport(const PresetIndex& index, const PatchReportOptions& options) {
    return patchReport(index, options, now());
}

QByteArray patchReport(const PresetIndex& index, const PatchReportOptions& options, Instant now,
                       PDFRender::Passes* passes) {
    const Preset& preset = index.preset();
    ReportMeta meta;
    meta.reportTitle = "Patch report";
    meta.subject = text::shownFileText(preset.name);
    meta.fileName = text::shownFileName(preset.fileName);
    meta.generated = generated(now);
    meta.appVersion = appVersion();
    meta.revision = preset.fileModified ? Fmt::dateOnly(*preset.fileModified) : std::string();
    // Comes from the same now as meta.generated, so the sheets and the generation stamp cannot
    // fall on different days when a report is made around midnight.
    const std::string drawn = Fmt::dateOnly(now);
    // The callback borrows index, options and the local drawn, so it is valid only while this
    // function runs.
    return PDFRender::render(meta, meta.subject + " \u2014 Patch report", false,
                             [&](Composer& c) { PatchSections::body(c, index, options, drawn); }, passes);
}

QByteArray compareReport(const PresetDiff& diff) { return compareReport(diff, now()); }

QByteArray compareReport(const PresetDiff& diff, Instant now, PDFRender::Passes* passes) {
    // The subject is the newer save's name, while the file name field shows both as older → newer.
    // The revision is left unset, since two saves are involved.
    ReportMeta meta;
    meta.reportTitle = "Patch changes";
    meta.subject = text::shownFileText(diff.newer.name);
    meta.fileName = text::shownFileName(diff.older.fileName) + " \u2192 " + text::shownFileName(diff.newer.fileName);
    meta.generated = generated(now);
    meta.appVersion = appVersion();
    return PDFRender::render(meta, meta.subject + " \u2014 Patch changes", false,
                             [&](Composer& c) { PatchSections::changes(c, diff); }, passes);
}

}  // namespace Reports
}  // namespace rigmere
