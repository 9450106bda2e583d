/*
 * Holds the links and switches Engage drew against a rig's configurations and words the outcome.
 * One Comparer serves one run: its constructor tabulates names, titles and tags by place in the
 * rig, then run checks the drawn links first, because building their ends fills drawnPorts_, which
 * notDrawn reads to tell which configured links have no cable. switchRows then pairs the drawn
 * switches with configurations. Places and pointers into the rig's switches stand for each other
 * throughout, so the rig must not change during a run.
 */
#include "switches/EngageComparison.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "switches/EngageSwitchMatch.h"
#include "switches/SwitchTitles.h"
#include "switches/SwitchWords.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Regex.h"
#include "util/Text.h"

namespace rigmere {

namespace {

// Indexed by the value of Verdict in both directions, so the order here must follow the enum's.
constexpr std::array<std::string_view, 3> kVerdictWords = {"Agrees", "Differs", "Not in the configurations"};

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// Untagged and tagged ids together, each once, ascending.
std::vector<int64_t> carried(const SwitchConfig& config, const SwitchPort& port) {
    auto m = config.membership(port);
    std::vector<int64_t> ids = std::move(m.untagged);
    ids.insert(ids.end(), m.tagged.begin(), m.tagged.end());
    // unique drops only neighbouring repeats, so the sort has to come first: untagged {10} with
    // tagged {20, 10} ends as {10, 20}. The fixed order also lets check compare two ports' lists
    // directly.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// One run of `compare`: the rig's lookups, worked out once, and the ports at
// which Engage drew a cable, gathered as the ends are built.
class Comparer {
public:
    Comparer(const EngageTopology& topology, const SwitchRig& rig, const EngageComparison::Shown& shown)
        : topology_(topology), rig_(rig), shown_(shown), match_(topology, rig) {
        const auto& switches = rig.switches();
        names_.reserve(switches.size());
        const SwitchTitles titles(rig);
        titles_.reserve(switches.size());
        for (size_t i = 0; i < switches.size(); ++i) {
            titles_.push_back(titles.of(switches[i], shown_));
            tells_.push_back(titles.tells(switches[i]));
            names_.push_back(switches[i].name());
            byName_.try_emplace(names_.back(), i);
            byTag_.try_emplace(SwitchRig::tag(names_.back()), i);
        }
    }

    EngageComparison run() {
        EngageComparison out;
        for (const auto& link : topology_.links) out.links.push_back(check(link));
        out.notDrawn = notDrawn();
        switchRows(out);
        return out;
    }

private:
    // The configuration Engage's drawn name stands for: of those of the
    // same name, the one the drawn switch is matched to (a switch and its
    // spare share a host name); else the one name that Engage's shortened
    // "…" form begins.
    const SwitchConfig* config(const std::string& drawn) {
        // A name that found nothing is remembered too, as null, so the search below runs once per
        // drawn name.
        auto memo = configOf_.find(drawn);
        if (memo != configOf_.end()) return memo->second;
        const SwitchConfig* found = nullptr;
        if (auto matched = match_.configOfName(drawn)) {
            found = &rig_.switches()[*matched];
        } else if (drawn.ends_with("...")) {
            std::string_view prefix = std::string_view(drawn).substr(0, drawn.size() - 3);
            // Counts the switches whose name begins with the shortened form and accepts a lone
            // one. "stage-sw..." beside "stage-sw1" and "stage-sw2" counts 2 and stands for
            // neither; two switches sharing one host name count as 2 as well.
            size_t count = 0;
            for (size_t i = 0; i < names_.size(); ++i) {
                if (names_[i].starts_with(prefix)) {
                    ++count;
                    found = &rig_.switches()[i];
                }
            }
            if (count != 1) found = nullptr;
        }
        configOf_.emplace(drawn, found);
        return found;
    }

    // Works by pointer distance, so `c` must point into the rig's own list of switches, never to a
    // copy.
    size_t placeOf(const SwitchConfig* c) const { return static_cast<size_t>(c - rig_.switches().data()); }
    // An end as a note names it: its configuration's title, which says which
    // switch of a shared host name it is; the drawn name when it has none.
    std::string titleOf(const EngageEnd& end) {
        const SwitchConfig* c = end.inConfigs ? config(end.drawn) : nullptr;
        return c ? titles_[placeOf(c)] : sh(end.name);
    }
    // An end's title with its ports, as SwitchTitles::withPort joins them.
    std::string atPorts(const EngageEnd& end, const std::string& title, const std::vector<std::string>& ports) {
        const SwitchConfig* c = end.inConfigs ? config(end.drawn) : nullptr;
        return SwitchTitles::withPort(title, sh(joined(ports, " and ")), c && tells_[placeOf(c)]);
    }
    // A file's own text as the notes write it.
    std::string sh(std::string_view text) const { return shown_ ? shown_(text) : std::string(text); }
    const std::string& nameOf(const SwitchConfig* c) const { return names_[placeOf(c)]; }

    // Turns the drawn port numbers into the configuration's ids, fetches a record for each, and
    // reads LAG, label and VLANs from those records. A name without a configuration keeps plain
    // "port n" ids and leaves the rest empty.
    EngageEnd end(const std::string& drawn, const std::vector<int64_t>& numbers) {
        EngageEnd e;
        e.drawn = drawn;
        const SwitchConfig* c = config(drawn);
        if (!c) {
            e.name = drawn;
            for (int64_t n : numbers) e.ports.push_back("port " + std::to_string(n));
            return e;
        }
        e.name = nameOf(c);
        e.key = c->key;
        e.inConfigs = true;
        for (int64_t n : numbers) e.ports.push_back(EngageComparison::portID(n, *c));
        // Filed by place, not by name, so a switch and its spare with the same host name keep
        // their drawn ports apart.
        drawnPorts_[placeOf(c)].insert(e.ports.begin(), e.ports.end());

        std::vector<SwitchPort> records;
        records.reserve(e.ports.size());
        for (const auto& id : e.ports) {
            if (const SwitchPort* p = c->port(id)) {
                records.push_back(*p);
            } else {
                // A port the configuration does not list gets a blank record, so that `records`,
                // and with it portVLANs, stays in step with `ports`; check pairs the entries by
                // index.
                SwitchPort blank;
                blank.id = id;
                records.push_back(std::move(blank));
            }
        }

        std::set<int64_t> lags;
        // -1 stands for a port in no LAG. One value in the set means the ports agree, either on a
        // LAG or on having none, and the test below asks for a real LAG to tell the two apart.
        for (const auto& r : records) lags.insert(r.lag.value_or(-1));
        if (lags.size() == 1 && !records.empty() && records.front().lag) {
            int64_t n = *records.front().lag;
            e.lag = "lag " + std::to_string(n);
            // With a named LAG 2 the text becomes "lag 2 Stage" and the label "Stage". Without a
            // name the text stays "lag 2", and the label comes from the description of the LAG's
            // own port entry, if there is one.
            if (auto name = c->lagNames.find(n); name != c->lagNames.end()) {
                e.lag += " " + name->second;
                e.label = name->second;
            } else if (const SwitchPort* lagPort = c->port("lag " + std::to_string(n))) {
                e.label = lagPort->description;
            }
        } else {
            // Ports that all lack a LAG leave e.lag empty, which check relies on. Mixed ports are
            // spelled out, as in "1/0/1 lag 2, 1/0/2 no LAG".
            if (!(lags.size() == 1 && *lags.begin() == -1)) {
                std::vector<std::string> parts;
                for (const auto& r : records)
                    parts.push_back(r.id + " " + (r.lag ? "lag " + std::to_string(*r.lag) : std::string("no LAG")));
                e.lag = joined(parts, ", ");
            }
            std::vector<std::string> descriptions;
            for (const auto& r : records)
                if (!r.description.empty()) descriptions.push_back(r.description);
            // Ports described alike give one label: "Stage" twice stays "Stage", while "Stage B"
            // and "Stage A" become "Stage A, Stage B".
            std::sort(descriptions.begin(), descriptions.end());
            descriptions.erase(std::unique(descriptions.begin(), descriptions.end()), descriptions.end());
            e.label = joined(descriptions, ", ");
        }

        std::set<int64_t> all;
        // Keeps the VLANs of each port for the comparison by cable and their union for the end:
        // ports carrying {1, 10} and {10, 20} give {1, 10, 20}.
        for (const auto& r : records) {
            e.portVLANs.push_back(carried(*c, r));
            all.insert(e.portVLANs.back().begin(), e.portVLANs.back().end());
        }
        e.vlans.assign(all.begin(), all.end());
        return e;
    }

    // Both ends are built before anything is judged, so a cable to an unknown switch still marks
    // the ports at its known end as drawn, and notDrawn does not list them. Findings go to
    // `differences`, which decide the verdict, or to `remarks`, which only inform.
    EngageLinkCheck check(const EngageLink& link) {
        EngageLinkCheck result{link, end(link.a, link.aPorts()), end(link.b, link.bPorts()),
                               EngageLinkCheck::Verdict::agrees, {}};
        const EngageEnd& a = result.a;
        const EngageEnd& b = result.b;
        std::vector<std::string> differences, remarks;

        for (const EngageEnd* e : {&a, &b}) {
            if (e->inConfigs) continue;
            const EngageSwitch* drawn = topology_.drawnSwitch(e->drawn);
            remarks.push_back(sh(e->drawn) + " is not in these configurations" +
                              (drawn && drawn->greyed ? "; Engage drew it greyed out" : "") + ".");
        }
        // The checks below need a configuration at both ends, so the link stops here with its
        // remarks alone.
        if (!a.inConfigs || !b.inConfigs) {
            result.verdict = EngageLinkCheck::Verdict::missing;
            result.notes = std::move(remarks);
            return result;
        }

        if (a.label.empty() && b.label.empty()) remarks.push_back("Neither end is named in its configuration.");
        const std::string aTitle = titleOf(a), bTitle = titleOf(b);
        // Each end is looked at once as the subject and once as the other side, so a link can
        // collect a note from both directions.
        for (auto [e, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const std::string& title = e == &a ? aTitle : bTitle;
            const std::string& otherTitle = e == &a ? bTitle : aTitle;
            const std::string who = atPorts(*e, title, e->ports);
            const char* named = e->ports.size() < 2 ? " is named \"" : " are named \"";
            // An unnamed end is remarked on only when the other end has a name; when both lack
            // one, the single remark above has already said so.
            if (e->label.empty()) {
                if (!other->label.empty())
                    remarks.push_back(who + (e->ports.size() < 2 ? " is" : " are") + " not named in its configuration.");
            } else {
                // Names are compared by tag, not letter for letter. A label whose tag belongs to
                // another switch of the rig contradicts the drawn cable and counts as a
                // difference. A label that fits no switch may be any wording, so it is only a
                // remark and leaves the verdict alone.
                std::string labelTag = SwitchRig::tag(e->label);
                if (labelTag != SwitchRig::tag(other->name)) {
                    if (auto f = byTag_.find(labelTag); f != byTag_.end())
                        differences.push_back(who + named + sh(e->label) + "\", for " + titles_[f->second] +
                                              ", and Engage drew its cable to " + otherTitle + ".");
                    else
                        remarks.push_back(who + named + sh(e->label) + "\".");
                }
            }
            if (link.cables.size() == 2 && (e->lag.empty() || e->lag.find(',') != std::string::npos)) {
                std::string what = e->lag.empty() ? sh(joined(e->ports, " and ")) + ", neither in a LAG" : sh(e->lag);
                differences.push_back("Engage drew two cables; at " + title + " they are not one LAG (" + what +
                                      ").");
            }
        }

        // Entry i of both ends belongs to the same cable, so each cable is compared by itself: {1,
        // 10} at one end and {10} at the other is a difference even if the ends' unions match.
        for (size_t i = 0; i < a.portVLANs.size() && i < b.portVLANs.size(); ++i) {
            if (a.portVLANs[i] == b.portVLANs[i]) continue;
            differences.push_back("The cable from " + atPorts(a, aTitle, {a.ports[i]}) + " to " + atPorts(b, bTitle, {b.ports[i]}) +
                                  " carries different VLANs at its two ends: " + SwitchWords::ranges(a.portVLANs[i]) +
                                  " and " + SwitchWords::ranges(b.portVLANs[i]) + ".");
        }

        // Remarks do not count here: a link whose only note is that neither end is named still
        // agrees.
        result.verdict =
            differences.empty() ? EngageLinkCheck::Verdict::agrees : EngageLinkCheck::Verdict::differs;
        result.notes = std::move(differences);
        result.notes.insert(result.notes.end(), remarks.begin(), remarks.end());
        return result;
    }

    // Lists the rig's links that no drawn cable touches, each with a reason. It depends on
    // drawnPorts_ being complete, so every drawn link must have been checked before.
    std::vector<EngageComparison::NotDrawn> notDrawn() {
        // The configuration name of each drawn switch, once, in drawing order.
        std::vector<std::pair<const EngageSwitch*, const SwitchConfig*>> drawnConfigs;
        for (const auto& s : topology_.switches) drawnConfigs.emplace_back(&s, config(s.name));
        std::unordered_map<size_t, bool> greyedByConfig;  // first drawn switch per configuration
        for (auto [s, c] : drawnConfigs)
            if (c) greyedByConfig.try_emplace(placeOf(c), s->greyed);

        // A link is about the configuration that holds its port, which need
        // not be the first of its host name: a spare's copy names ports of
        // its own, with LAG members of its own.
        std::vector<EngageComparison::NotDrawn> out;
        for (const auto& link : rig_.links()) {
            const SwitchConfig& c = rig_.switches()[link.fromAt];
            const std::string& cName = names_[link.fromAt];

            // The physical ports behind the link: the port itself, or for "lag 3" every port whose
            // LAG is 3. A LAG without members, or a number that does not parse, leaves this empty,
            // and the link is then listed with that reason.
            std::vector<std::string> ids;
            if (!link.fromPort.starts_with("lag ")) {
                ids.push_back(link.fromPort);
            } else if (auto n = numbers::parseInt(std::string_view(link.fromPort).substr(4))) {
                for (const auto& p : c.ports)
                    if (p.lag == *n) ids.push_back(p.id);
            }
            // One drawn port is enough to leave the link out: with 1/0/1 and 1/0/2 in a LAG, a
            // cable on 1/0/2 alone covers it, whichever switch that cable leads to. Whether it
            // leads to the right one is judged in check.
            auto drawn = drawnPorts_.find(link.fromAt);
            if (drawn != drawnPorts_.end() &&
                std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return drawn->second.contains(id); }))
                continue;

            std::string why = ids.empty() ? "it has no member ports, and Engage drew no cable for it"
                                          : "Engage drew no cable on " + sh(joined(ids, " or "));
            // This concerns the switch the link is named for, at toAt, not the one that holds the
            // port.
            if (auto g = greyedByConfig.find(link.toAt); g != greyedByConfig.end() && g->second)
                why += "; Engage drew " + titles_[link.toAt] + " greyed out";
            why += ".";
            out.push_back({cName, link.fromPort, link.to, std::move(why), c.key, rig_.switches()[link.toAt].key});
        }
        return out;
    }

    void switchRows(EngageComparison& out) {
        // Pointers are sorted, not the switches themselves, so subtracting the start of the
        // topology's list still gives a switch's index in the drawing, which configOf takes. The
        // stable sort keeps switches of equal name in drawing order.
        std::vector<const EngageSwitch*> drawn;
        for (const auto& s : topology_.switches) drawn.push_back(&s);
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const EngageSwitch* x, const EngageSwitch* y) { return naturalLess(x->name, y->name); });

        // Each configuration stands beside one drawn switch of its name, the
        // one it is matched to. A configuration beside no drawn switch is
        // listed as not drawn, at its own place. A drawn name no
        // configuration has exactly is looked up in Engage's shortened form
        // instead.
        std::vector<bool> beside(names_.size(), false);
        for (const EngageSwitch* s : drawn) {
            EngageComparison::SwitchRow row{s->name, s->serial, s->greyed, "", "Not in these configurations"};
            const SwitchConfig* c = nullptr;
            // A name the rig has exactly is settled by the match alone. If the match gives this
            // drawn switch no place, `c` stays null and the row keeps the status it was built
            // with.
            if (!byName_.contains(s->name)) c = config(s->name);
            else if (auto place = match_.configOf(static_cast<size_t>(s - topology_.switches.data())))
                c = &rig_.switches()[*place];
            if (c) {
                beside[static_cast<size_t>(c - rig_.switches().data())] = true;
                row.configuration = nameOf(c);
                row.configurationKey = c->key;
                row.status = "In both";
                std::optional<std::string> configured = EngageSwitchMatch::serialOf(*c);
                // A configuration that yields no serial number cannot contradict the drawing, so
                // its row stays "In both".
                if (configured && *configured != s->serial) {
                    row.status = "In both by name; its configuration is of serial number " + sh(*configured);
                    out.serialsDiffer.push_back({row.configuration, s->serial, *configured, c->key});
                }
            }
            out.switches.push_back(std::move(row));
        }
        // These rows follow the drawn ones in rig order and are not sorted by name.
        for (size_t i = 0; i < names_.size(); ++i)
            if (!beside[i])
                out.switches.push_back({"", "", false, names_[i], "Not in Engage's drawing", rig_.switches()[i].key});
    }

    // The topology, the rig and `shown` are held by reference and must outlive the Comparer. In
    // compare it is a temporary that ends before the function returns, so even a defaulted `shown`
    // lasts long enough.
    const EngageTopology& topology_;
    const SwitchRig& rig_;
    const EngageComparison::Shown& shown_;
    const EngageSwitchMatch match_;
    std::vector<std::string> names_;
    std::vector<std::string> titles_;  // as the rig titles each switch, by place
    std::vector<bool> tells_;          // whether that title says more than the switch's name
    std::unordered_map<std::string, size_t> byName_;  // first switch of each name, rig order
    std::unordered_map<std::string, size_t> byTag_;   // first switch of each tag, rig order
    std::unordered_map<std::string, const SwitchConfig*> configOf_;
    std::unordered_map<size_t, std::unordered_set<std::string>> drawnPorts_;  // by place in the rig
};

const Regex& trailingDigits() {
    static const Regex pattern(R"(\d+$)");
    return pattern;
}

const Regex& serialSuffix() {
    // Accepts 8 to 20 capitals or digits between a hyphen and a closing ".cfg". A hyphen cannot be
    // part of the run, so what is found is the last hyphenated piece of the name.
    static const Regex pattern(R"(-([0-9A-Z]{8,20})\.cfg$)");
    return pattern;
}

}  // namespace

std::string_view EngageLinkCheck::verdictWord(Verdict verdict) { return kVerdictWords[static_cast<size_t>(verdict)]; }

// The words must match exactly, capitals included; other text gives no verdict.
std::optional<EngageLinkCheck::Verdict> EngageLinkCheck::verdictFromWord(std::string_view word) {
    for (size_t i = 0; i < kVerdictWords.size(); ++i)
        if (kVerdictWords[i] == word) return static_cast<Verdict>(i);
    return std::nullopt;
}

EngageComparison EngageComparison::compare(const EngageTopology& topology, const SwitchRig& rig, const Shown& shown) {
    return Comparer(topology, rig, shown).run();
}

std::optional<std::string> EngageComparison::serial(std::string_view fileName) {
    if (!fileName.starts_with("StartupConfig-")) return std::nullopt;
    auto m = serialSuffix().find(fileName);
    if (!m) return std::nullopt;
    std::string_view whole = m->groups[0].in(fileName);
    // The match still has its hyphen and ".cfg", five characters in all: "-4XN1234567AB.cfg" is 17
    // long, and the 12 after the hyphen are kept.
    return std::string(whole.substr(1, whole.size() - 5));
}

std::optional<int64_t> EngageComparison::trailingNumber(std::string_view text) {
    auto m = trailingDigits().find(text);
    if (!m) return std::nullopt;
    return numbers::parseInt(m->groups[0].in(text));
}

// Finds the one port whose id ends in the drawn number: 12 gives "1/0/12" when no other id ends in
// 12. LAG entries are passed over, so a LAG's number is not taken for a port's.
std::string EngageComparison::portID(int64_t number, const SwitchConfig& config) {
    const SwitchPort* first = nullptr;
    const SwitchPort* candidate = nullptr;
    size_t candidates = 0;
    for (const auto& p : config.ports) {
        if (p.isLAG()) continue;
        if (!first) first = &p;
        if (trailingNumber(p.id) == number) {
            ++candidates;
            candidate = &p;
        }
    }
    if (candidates == 1) return candidate->id;
    // With no such port, the id is modelled on the first one: number 30 beside "1/0/1" gives
    // "1/0/30". The configuration may not list that id, which is why `end` allows for blank
    // records. Several candidates, such as "1/0/5" and "2/0/5", cannot be told apart and fall
    // through to "port 5".
    if (candidates == 0 && first) {
        if (auto m = trailingDigits().find(first->id))
            return first->id.substr(0, m->begin()) + std::to_string(number) + first->id.substr(m->end());
    }
    return "port " + std::to_string(number);
}

}  // namespace rigmere
