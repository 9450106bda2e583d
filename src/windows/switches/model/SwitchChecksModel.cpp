/*
 * Turns a rig's findings into a heading and one table. The constructors form a chain: the one
 * given a rig reads its findings and passes them to the one given a list, which first lets the
 * private one fill the fixed heading texts, then adds the counts and rows. A page still building
 * stops after the fixed heading.
 */
#include "windows/switches/model/SwitchChecksModel.h"

#include "util/QuotedText.h"

namespace rigmere {

SwitchChecksModel::SwitchChecksModel(const SwitchRig& rig, const Query& query) : SwitchChecksModel(rig.checks(text::shownFileText), query) {}

SwitchChecksModel::SwitchChecksModel() {
    heading.title = "Checks";
    heading.subtitle =
        "What is worth knowing across these switches, in words that say only what the files hold: a setting that "
        "differs between switches, a link named at one end only, a VLAN with multicast flood control and no querier "
        "setting.";
}

SwitchChecksModel SwitchChecksModel::building() {
    SwitchChecksModel model;
    model.built = false;
    return model;
}

SwitchChecksModel::SwitchChecksModel(const std::vector<SwitchRig::Check>& findings, const Query& query)
    : SwitchChecksModel() {
    using Kind = SwitchRig::Check::Kind;
    heading.facts = SwitchHeading::count(int64_t(findings.size()), "check");

    // Tallied in a pass of its own, ahead of the filter: two findings worth a look and one notice
    // read "2 worth a look", "0 differ", "1 notices" under any search.
    int64_t worth = 0, differs = 0, notices = 0;
    for (const auto& check : findings) {
        switch (check.kind) {
        case Kind::worth: ++worth; break;
        case Kind::differs: ++differs; break;
        case Kind::notice: ++notices; break;
        }
    }

    table.title = "Checks";
    table.note = ShownText::number(worth) + " worth a look \u00B7 " + ShownText::number(differs) + " differ \u00B7 " +
                 ShownText::number(notices) + " notices";
    table.columns = {{"Kind", 110}, {"Area", 120}, {"Check", std::nullopt}};
    table.query = query;
    table.empty = "Nothing to report.";
    table.wraps = true;
    for (const auto& check : findings) {
        const std::string kind(SwitchRig::Check::kindWord(check.kind));
        // One match among the text, the area and the kind's word keeps a finding.
        if (!query.isEmpty() && !query.matches(check.text) && !query.matches(check.area) && !query.matches(kind))
            continue;
        // The finding is worded by the rig with each name through the name step.
        table.rows.push_back({ShownText::worded(kind), ShownText::worded(check.area), ShownText::worded(check.text)});
    }
}

}  // namespace rigmere
