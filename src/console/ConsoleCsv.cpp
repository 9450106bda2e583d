/*
 * Makes the CSV lists of a console file, from its session or its log. `console` writes the header
 * row, picks the half of the file the kind needs and appends the rows through one function per
 * kind; `consoleMissing` gives the sentence for a half that is absent. For session lists a
 * ConsoleIndex built for the call turns strips, sockets and commands into text. Each row function
 * must give its cells in the order of `header`, as nothing here checks that the two agree.
 */
#include "console/ConsoleCsv.h"

#include <algorithm>
#include <memory>

#include "console/CFormat.h"
#include "console/ConsoleIndex.h"
#include "console/EQMath.h"
#include "util/Text.h"

namespace rigmere {

namespace ConsoleCSVKinds {

std::string rawValue(ConsoleCSVKind kind) {
    // Indexed by the enum's value, so the order here must be the order of ConsoleCSVKind; `title`
    // below depends on it in the same way.
    static const char* raw[] = {"channels", "outputs", "io", "eq", "cues", "macros", "log", "loads"};
    return raw[int(kind)];
}

std::optional<ConsoleCSVKind> fromRaw(std::string_view raw) {
    // The match is exact: "eq" finds its kind and "EQ" does not.
    for (ConsoleCSVKind kind : allCases)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string title(ConsoleCSVKind kind) {
    static const char* titles[] = {"Channels", "Outputs", "IO", "EQ", "Cues", "Macros", "Log", "Session Loads"};
    return titles[int(kind)];
}

// Any kind but these two counts as a session list, so a new log list must be added here or
// `console` looks for it in the session.
bool needsSession(ConsoleCSVKind kind) { return kind != ConsoleCSVKind::log && kind != ConsoleCSVKind::loads; }

}  // namespace ConsoleCSVKinds

namespace CSV {

namespace {

using Row = std::vector<std::string>;

const std::string dot = " \u00B7 ";

std::vector<std::string> header(ConsoleCSVKind kind) {
    switch (kind) {
        case ConsoleCSVKind::channels:
            return {"Section",  "Channel",  "Name",       "Stereo",      "Input",       "Alt input",
                    "Insert A", "Insert B", "Direct out", "Insert A in", "Insert B in", "Safe"};
        case ConsoleCSVKind::outputs:
            return {"Section", "Output", "Name",        "Stereo",      "Insert A",
                    "Insert B", "Feeds", "Insert A in", "Insert B in", "Safe"};
        case ConsoleCSVKind::io: return {"Device", "Direction", "Socket", "Number", "What it does"};
        case ConsoleCSVKind::eq:
            return {"Section", "Strip", "Name", "Stage", "In", "Band", "Shape", "Frequency", "Gain", "Q"};
        case ConsoleCSVKind::cues: return {"Cue", "Name", "Group", "Note", "MIDI", "Stored"};
        case ConsoleCSVKind::macros: return {"Bank", "Key", "Press", "Macro", "Command"};
        case ConsoleCSVKind::log: return {"Date", "Time", "Kind", "Line"};
        case ConsoleCSVKind::loads: return {"Loaded", "Started", "Session", "How", "This engine", "Saved as"};
    }
    return {};
}

// A section's strips that are in use, by strip number (equal numbers keep their order).
std::vector<const DigicoStrip*> stripsInUse(const ConsoleIndex& index, const DigicoSection& section) {
    std::vector<const DigicoStrip*> strips;
    // Taken by reference, so the pointers lead into the section itself and last as long as its
    // strips do; a copy would be gone after its turn of the loop.
    for (const auto& s : section.strips)
        if (index.inUse(s)) strips.push_back(&s);
    // Strips numbered 3, 1, 3 come out as 1, 3, 3, with the two 3s in session order.
    std::stable_sort(strips.begin(), strips.end(), [](auto* a, auto* b) { return a->number < b->number; });
    return strips;
}

// Three states: an unknown one gives an empty cell, which must stay apart from "out".
std::string inOut(std::optional<bool> state) { return state ? (*state ? "in" : "out") : ""; }
std::string safeCell(const ConsoleIndex& index, const DigicoStrip& s) {
    auto safety = index.safety(s);
    return safety ? safety->first : "";
}

void channels(std::string& out, const ConsoleIndex& index) {
    // Sections come in this order whatever their order in the session, and one the session lacks
    // is skipped.
    for (int64_t family : {ConsoleWords::channels, ConsoleWords::matrixIn, ConsoleWords::talkbackIn}) {
        const DigicoSection* section = index.section(family);
        if (!section) continue;
        for (const DigicoStrip* s : stripsInUse(index, *section))
            out += line({section->name, index.shortLabel(*s), s->name, s->stereo ? "stereo" : "",
                         index.label(s->main, s->stereo), index.label(s->alt, s->stereo),
                         index.insertLabel(s->insertA, s->stereo), index.insertLabel(s->insertB, s->stereo),
                         index.label(s->direct), inOut(index.insertIn(*s, 0)), inOut(index.insertIn(*s, 1)),
                         safeCell(index, *s)});
    }
}

void outputs(std::string& out, const ConsoleIndex& index) {
    for (int64_t family : {ConsoleWords::aux, ConsoleWords::groups, ConsoleWords::matrixOut, ConsoleWords::talkbackOut}) {
        const DigicoSection* section = index.section(family);
        if (!section) continue;
        for (const DigicoStrip* s : stripsInUse(index, *section))
            out += line({section->name, index.shortLabel(*s), s->name, s->stereo ? "stereo" : "",
                         index.insertLabel(s->insertA, s->stereo), index.insertLabel(s->insertB, s->stereo),
                         index.destinationsText(*s), inOut(index.insertIn(*s, 0)), inOut(index.insertIn(*s, 1)),
                         safeCell(index, *s)});
    }
}

void io(std::string& out, const ConsoleIndex& index) {
    // Sockets are not filtered as strips are: each gets its row, whatever its last cell says.
    for (const auto& device : index.session().devices) {
        for (const auto& p : device.inputs)
            out += line({device.name, "in", p.name, std::to_string(p.number), index.usesText(p.id)});
        for (const auto& p : device.outputs)
            out += line({device.name, "out", p.name, std::to_string(p.number), index.sourcesText(p.id)});
    }
}

void eq(std::string& out, const ConsoleIndex& index) {
    using console::cformat;
    // All sections count here, in session order, unlike the fixed families of the two strip lists
    // above.
    for (const auto& section : index.session().sections)
        for (const DigicoStrip* s : stripsInUse(index, section)) {
            std::string label = index.shortLabel(*s);
            // A strip without a short label is still told apart by its number.
            if (label.empty()) label = std::to_string(s->number);
            // The three leading cells repeat on each row, and a tail must bring the other seven. A
            // strip with only SD filters and a four-band SD EQ makes 2 + 4 = 6 rows.
            Row lead = {section.name, label, s->name};
            auto row = [&](Row tail) {
                Row cells = lead;
                cells.insert(cells.end(), tail.begin(), tail.end());
                out += line(cells);
            };
            auto filterRows = [&](const char* stage, const std::optional<DigicoFilters>& f) {
                if (!f) return;
                // Filters bring no shape, gain or Q, so those cells stay empty to keep the columns
                // aligned; a frequency of 80 reads "80.0" in any locale.
                row({stage, f->hpfIn ? "in" : "out", "high-pass", "", cformat("%.1f", f->hpf), "", ""});
                row({stage, f->lpfIn ? "in" : "out", "low-pass", "", cformat("%.1f", f->lpf), "", ""});
            };
            auto bandRows = [&](const char* stage, const std::optional<DigicoEQ>& eq) {
                if (!eq) return;
                // The in or out state belongs to the whole EQ, so its bands all show the same one.
                for (const auto& b : eq->bands)
                    row({stage, eq->isIn ? "in" : "out", EQWords::band(b), EQWords::shape(b),
                         cformat("%.1f", b.frequency), cformat("%.2f", b.gain), cformat("%.2f", b.q)});
            };
            filterRows("SD filters", s->eq.filters);
            filterRows("Mustard filters", s->eq.mustardFilters);
            bandRows("SD EQ", s->eq.sd);
            bandRows("Mustard EQ", s->eq.mustard);
        }
}

void cues(std::string& out, const ConsoleIndex& index) {
    for (const auto& cue : index.session().cues) {
        // A cue stays one row however many MIDI messages it has: two are joined in one cell with a
        // middle dot between.
        std::vector<std::string> midi;
        for (const auto& m : cue.midi) midi.push_back(ConsoleIndex::midiText(m));
        out += line({cue.numberText(), cue.name, index.groupName(cue), cue.note, text::join(midi, dot), cue.stored});
    }
}

void macros(std::string& out, const ConsoleIndex& index) {
    for (const auto& m : index.session().macros) {
        // The bank and key numbers are asked only of a macro on a key; another leaves both cells
        // empty.
        std::string bank = m.onKey() ? std::to_string(m.bank()) : "";
        std::string key = m.onKey() ? std::to_string(m.keyInBank()) : "";
        std::string press = m.mark == 3 ? "on" : m.mark == 4 ? "off" : "";
        // A macro without commands still gets one row; one with three commands gets three, with
        // the leading cells repeated.
        if (m.commands.empty()) out += line({bank, key, press, m.name, ""});
        for (const auto& command : m.commands) out += line({bank, key, press, m.name, index.commandText(command)});
    }
}

void logLines(std::string& out, const ConsoleLog& log) {
    for (const auto& l : log.lines) out += line({l.day, l.time, ConsoleLogKinds::chip(l.kind), l.text});
}

void loads(std::string& out, const ConsoleLog& log) {
    // A load without a start time or a saved name leaves that cell empty.
    for (const auto& l : log.loads)
        out += line({l.stamp, l.started.value_or(""), l.file,
                     l.fromPartner ? "received from the other engine" : "from its own disk", ConsoleWords::role(l.role),
                     l.savedAs.value_or("")});
}

}  // namespace

std::string console(ConsoleCSVKind kind, const ConsoleFile& file) {
    std::string out = line(header(kind));
    if (ConsoleCSVKinds::needsSession(kind)) {
        // The list is then its header alone; consoleMissing says why no rows follow.
        if (!file.session()) return out;
        ConsoleIndex index(*file.session());
        switch (kind) {
            case ConsoleCSVKind::channels: channels(out, index); break;
            case ConsoleCSVKind::outputs: outputs(out, index); break;
            case ConsoleCSVKind::io: io(out, index); break;
            case ConsoleCSVKind::eq: eq(out, index); break;
            case ConsoleCSVKind::cues: cues(out, index); break;
            case ConsoleCSVKind::macros: macros(out, index); break;
            // The log and loads kinds cannot get here, as needsSession has sent them past this
            // block.
            default: break;
        }
        return out;
    }
    if (!file.log()) return out;
    if (kind == ConsoleCSVKind::log) logLines(out, *file.log());
    if (kind == ConsoleCSVKind::loads) loads(out, *file.log());
    return out;
}

std::optional<std::string> consoleMissing(ConsoleCSVKind kind, const ConsoleFile& file) {
    if (ConsoleCSVKinds::needsSession(kind) && !file.session()) return file.fileName() + " holds a log and no session.";
    if (!ConsoleCSVKinds::needsSession(kind) && !file.log()) return file.fileName() + " holds a session and no log.";
    // Empty when the half the kind needs is there, even if it gives no rows.
    return std::nullopt;
}

}  // namespace CSV
}  // namespace rigmere
