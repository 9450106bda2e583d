#include "windows/switches/model/SwitchOverviewModel.h"

#include "switches/SwitchFile.h"
#include "switches/SwitchTitles.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {
namespace {

// Points the File column keeps on a narrow page: a usual configuration's
// name ("riverside-sw-foh-2.cfg") whole.
constexpr double fileLeast = 160;

bool shown(const SwitchConfig& sw, const Query& query) {
    if (query.isEmpty()) return true;
    for (const std::string* text : {&sw.model, &sw.firmware, &sw.managementAddress, &sw.fileName})
        if (query.matches(*text)) return true;
    return query.matches(sw.name());
}

size_t profiledVLANs(const SwitchConfig& sw) {
    size_t n = 0;
    for (const auto& vlan : sw.vlans)
        if (vlan.profile) ++n;
    return n;
}

}  // namespace

SwitchOverviewModel::SwitchOverviewModel(const SwitchRig& rig, const Query& query) {
    const auto findings = rig.checks(text::shownFileText);
    *this = SwitchOverviewModel(rig, &findings, query);
}

SwitchOverviewModel::SwitchOverviewModel(const SwitchRig& rig, const std::vector<SwitchRig::Check>* made,
                                         const Query& query) {
    static const std::vector<SwitchRig::Check> none;
    checksMade = made != nullptr;
    const auto& findings = made ? *made : none;
    // A configuration alone is named by its switch, a drawing by its site:
    // names, through the name step; any other rig by its folder or file.
    const bool named = rig.source() == SwitchRig::Source::config ||
                       (rig.source() == SwitchRig::Source::engage && rig.engage() && rig.engage()->site == rig.name());
    heading.title = named ? ShownText::name(rig.name()) : ShownText::fileName(rig.name());
    heading.subtitle = ShownText::worded(SwitchRig::sourceTitle(rig.source())) +
                       ": what each switch's own configuration sets. A configuration says what is set, never what is "
                       "plugged in or running now.";
    heading.facts = SwitchHeading::count(int64_t(rig.switches().size()), "switch") + " \u00B7 " +
                    SwitchHeading::count(int64_t(rig.vlanIDs().size()), "VLAN");
    if (checksMade) heading.facts += " \u00B7 " + SwitchHeading::count(int64_t(findings.size()), "check");

    switches.title = "Switches";
    switches.columns = {{"Switch", 210},  {"Model", 170},      {"Firmware", 90},
                        {"Management address", 200}, {"Bridge priority", 110}, {"VLANs", 60},
                        {"Ports set", 80}, {"AV profiles", 90}, {"File", std::nullopt, fileLeast}};
    // The given widths add up to more than a page at the window's least
    // width: cells keep to one line, cut and whole in their tips, and the
    // file names keep room enough to read.
    switches.singleLine = true;
    switches.query = query;
    switches.empty = "No switch matches.";
    // A switch that shares its host name is named as the rest of the window
    // names it, so the row says which of them it is.
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        if (!shown(sw, query)) continue;
        const auto priority = sw.stpBridgePriority();
        switches.rows.push_back({titles.shownText(sw), ShownText::name(sw.model), ShownText::name(sw.firmware),
                                 ShownText::name(sw.managementAddress.empty() ? sw.networkParms : sw.managementAddress),
                                 priority ? ShownText::number(*priority) : ShownText("Not set"),
                                 ShownText::number(static_cast<long long>(sw.vlans.size())),
                                 ShownText::number(static_cast<long long>(sw.configuredPorts().size())),
                                 sw.hasAVUI ? ShownText::number(static_cast<long long>(profiledVLANs(sw))) : ShownText(),
                                 ShownText::fileName(sw.fileName)});
    }
    switches.note = SwitchHeading::count(int64_t(switches.rows.size()), "switch") + " \u00B7 by name";

    checks.title = "Checks";
    checks.note = SwitchHeading::count(int64_t(findings.size()), "check") +
                  " \u00B7 what is worth knowing across these switches, from their files alone";
    checks.columns = {{"Kind", 110}, {"Area", 120}, {"Check", std::nullopt}};
    checks.query = query;
    checks.empty = "Nothing to report.";
    checks.wraps = true;
    for (const auto& check : findings)
        if (query.isEmpty() || query.matches(check.text) || query.matches(check.area))
            // The finding is worded by the rig with each name through the name step.
            checks.rows.push_back({ShownText::worded(SwitchRig::Check::kindWord(check.kind)),
                                   ShownText::worded(check.area), ShownText::worded(check.text)});

    if (rig.skipped().empty()) return;
    StripedTable table;
    table.title = "Not read";
    table.note = SwitchHeading::count(int64_t(rig.skipped().size()), "file") +
                 " beside them that are not NETGEAR configurations Rigmere reads";
    table.columns = {{"File", 320}, {"Why", std::nullopt}};
    table.query = query;
    table.wraps = true;
    for (const auto& name : rig.skipped())
        table.rows.push_back({ShownText::fileName(name), ShownText::worded(SwitchFile::whyNotRead(name, rig))});
    notRead = std::move(table);
}

}  // namespace rigmere
