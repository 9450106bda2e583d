/*
 * Writes the network section of a patch report: which switches the preset's devices sit on, what
 * crosses between them, and where the live network differs from the save. The NetworkMatch does
 * the analysis; this code takes its answers one at a time, turns them into rows and hands those to
 * the composer in reading order. The first four tables are printed even when empty, with a line
 * that says so, while the later findings appear only when there are some. One row buffer serves
 * all the tables, so it has to be cleared before each refill.
 */
#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "reports/PatchReportSections.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::PatchSections {
namespace {

using K = Cell::Kind;
constexpr TextAlign R = TextAlign::right;
// The longest label table that is printed in full. Beyond it the rest is only counted: 75
// differences give 60 rows and then "… and 15 more."
constexpr size_t labelDriftRows = 60;

// Counts come both as signed totals and as container sizes, hence two overloads. A plain int would
// suit neither better than the other and would not compile, so a new count has to have one of
// these two types.
std::string num(int64_t n) { return std::to_string(n); }
std::string num(size_t n) { return std::to_string(n); }

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// A file's own text in a cell or a title, as a label shows it.
std::string shown(std::string_view text) { return text::shownFileText(text); }


}  // namespace

void networkSection(Composer& c, const NetworkMatch& network, const PresetIndex& index) {
    const TextStyle& muted = TextStyle::bodyMuted();
    // The source can be unset, so its name and its creation date are each read only after a test.
    const std::string systemName = network.source ? text::shownFileName(network.source->systemName) : std::string();
    c.sectionBand("Network", shown(network.summary()), 40);
    std::string placed = "Placed by MAC address from Portolan system " + systemName;
    if (network.source && network.source->createdAt)
        placed += " (system created " + Fmt::date(network.source->createdAt) + ")";
    c.paragraph(placed + ". The Dante device id carries the MAC, so the join needs no names.", muted);

    const auto loads = network.switchLoads(index);
    c.subhead("Switches", num(loads.size()) + " switches carry this preset's devices", 30);
    std::vector<std::vector<Cell>> rows;
    // Raw strings such as names, models and addresses go through shown() on their way into a cell,
    // while values the match already supplies as shown… are used as they come. New cells should
    // keep to the same split.
    for (const auto& s : loads)
        rows.push_back({{shown(s.name), K::strong},
                        {s.model.empty() ? std::string(Fmt::missing) : shown(s.model), K::muted},
                        {shown(s.ip)},
                        {join(s.shownDevices, ", ")},
                        {num(s.channelsIn)},
                        {num(s.channelsOut)}});
    c.table({{"Switch", std::nullopt, 1.4},
             {"Model", std::nullopt, 1},
             {"Address", 70},
             {"Dante devices", std::nullopt, 2.2},
             {"Ch in", 32, 1, R},
             {"Ch out", 36, 1, R}},
            rows, true, "No device of this preset sits on a known switch port.");

    const auto crossings = network.interSwitch(index);
    // The total is added up while the rows are built because the subhead that states it is printed
    // before the table.
    int64_t total = 0;
    rows.clear();
    for (const auto& x : crossings) {
        total += x.channels;
        rows.push_back({{shown(x.from), K::strong}, {shown(x.to), K::strong}, {num(x.channels)}});
    }
    c.subhead("Channels crossing between switches", num(total) + " channels", 30);
    c.paragraph("Every subscription whose transmitter and receiver sit on different switches, transmitter's switch to "
                "receiver's. This is what rides the uplinks.",
                muted);
    c.table({{"From switch", std::nullopt, 1.4}, {"To switch", std::nullopt, 1.4}, {"Channels", 50, 1, R}}, rows, true,
            "Every subscription stays on one switch.");

    const auto slow = network.slowPorts(index);
    rows.clear();
    for (const auto& p : slow)
        rows.push_back({{p.shownDevice, K::strong},
                        {shown(p.port.switchName)},
                        {num(p.port.port)},
                        {shown(p.port.speedText()), K::warn},
                        {num(p.channels)}});
    // The number here counts ports, one for each row, and not the channels they carry as the
    // subhead before it does.
    c.subhead("Ports under a gigabit carrying channels", num(slow.size()), 30);
    c.table({{"Device", std::nullopt, 1.4},
             {"Switch", std::nullopt, 1.4},
             {"Port", 34, 1, R},
             {"Speed", 44},
             {"Channels", 50, 1, R}},
            rows, true, "None \u2014 every device carrying channels sits on a gigabit port.");

    const auto pairs = network.sameSwitchPairs(index);
    rows.clear();
    for (const auto& p : pairs) {
        std::vector<std::string> ports;
        for (const PortInfo& port : p.ports) ports.push_back(num(port.port) + " \u00B7 " + shown(port.speedText()));
        // The ports of a pair sit on one switch, so the first port's switch name speaks for them
        // all. It is read only when there is a port, since front() on an empty list is undefined.
        rows.push_back({{p.shownDevice, K::strong},
                        {p.ports.empty() ? std::string() : shown(p.ports.front().switchName)},
                        {join(ports, ", "), K::warn}});
    }
    c.subhead("Both network ports on one switch", num(pairs.size()), 30);
    c.paragraph("A device whose primary and secondary both land on the same switch has redundancy on paper only.",
                muted);
    c.table({{"Device", std::nullopt, 1.4}, {"Switch", std::nullopt, 1.4}, {"Ports", std::nullopt, 1.2}}, rows, true,
            "None seen.");

    const auto settings = network.settingsDrift(index);
    // With no differences the whole block is left out, subhead included, so the table needs no
    // text for the empty case.
    if (!settings.empty()) {
        rows.clear();
        for (const auto& s : settings)
            rows.push_back({{s.shownDevice, K::strong}, {shown(s.field)}, {shown(s.saved)}, {shown(s.live), K::warn}});
        c.subhead("Live settings that differ from this save", num(settings.size()), 30);
        c.table({{"Device", std::nullopt, 1.3},
                 {"Setting", std::nullopt, 0.9},
                 {"In this save", std::nullopt, 1},
                 {"On the network", std::nullopt, 1}},
                rows, true, {});
    }

    std::vector<std::string> beyond;
    for (const Device& d : index.devices()) {
        auto info = network.info(index, d);
        // Three things have to hold: the network knows the device, it has no port for it, and
        // there is a note on where it was seen. A device the network has no information on is
        // therefore not listed here.
        if (info && !info->port() && !info->locatedNote.empty()) beyond.push_back(DeviceTitle::shown(index, d));
    }
    if (!beyond.empty())
        c.paragraph("Seen only beyond an uplink, not on a managed port of their own: " + join(beyond, ", ") +
                        ". These sit on an unmanaged switch or a device's own pass-through port.",
                    muted);

    // These devices are named with both counts so that the mismatch can be seen, for instance "66
    // entries for 64 channels". Without this line a reader could take their absence from the label
    // table below for agreement.
    const auto unreliable = network.unreliableLiveLabels(index);
    if (!unreliable.empty()) {
        std::vector<std::string> items;
        for (const auto& u : unreliable)
            items.push_back(u.shownDevice + " (" + num(u.entries) + " entries for " + num(u.channels) + " channels)");
        c.paragraph("Live labels not compared for " + join(items, ", ") +
                        " \u2014 the network's label list does not match the device.",
                    muted);
    }

    const auto drift = network.labelDrift(index);
    if (!drift.empty()) {
        rows.clear();
        // The loop ends at whichever comes first, the list or the limit. The subhead below still
        // gives the full number of differences, not the number of rows printed.
        for (size_t i = 0; i < drift.size() && i < labelDriftRows; ++i)
            rows.push_back({{drift[i].shownDevice, K::strong},
                            {num(drift[i].number)},
                            {shown(drift[i].saved)},
                            {shown(drift[i].live), K::warn}});
        c.subhead("Live transmit labels that differ from this save", num(drift.size()), 30);
        c.table({{"Device", std::nullopt, 1.3},
                 {"Tx #", 30, 1, R},
                 {"In this save", std::nullopt, 1.4},
                 {"On the network", std::nullopt, 1.4}},
                rows, true, {});
        // Exactly 60 differences fit the table and need no closing line. The test also keeps the
        // unsigned subtraction from wrapping round.
        if (drift.size() > labelDriftRows)
            c.paragraph("\u2026 and " + num(drift.size() - labelDriftRows) + " more.", muted);
    }

    // The unmatched list only decides whether the line is printed; the titles in it come from
    // unplacedTitles, which takes the index to name them.
    if (!network.unmatched.empty())
        c.paragraph("Not placed by Portolan: " + join(network.unplacedTitles(index), ", "), muted);
}

}  // namespace rigmere::PatchSections
