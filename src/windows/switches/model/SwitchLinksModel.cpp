/*
 * Builds the Links page from a rig and, where present, Engage's drawing, the configurations and
 * their comparison. The two public constructors and `building` end in one private constructor,
 * which sets the heading, button and error first and then, if tables are wanted, the facts and
 * tables. Which inputs are null decides the tables: a drawing alone gets the plain ones, a drawing
 * with a comparison the checked ones, and links named by the rig's own switches come last. Each
 * table function starts from tableOf and adds rows whose cells follow its columns in order.
 */
#include "windows/switches/model/SwitchLinksModel.h"

#include <algorithm>

#include "switches/SwitchTitles.h"
#include "switches/SwitchWords.h"
#include "util/FileNameText.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/common/model/ComposedLine.h"
#include "windows/switches/model/SwitchShownNames.h"

namespace rigmere {
namespace {

constexpr char dot[] = " \u00B7 ";

// Common start of the page's tables. The query is stored in the table and not applied to rows
// here, so callers add all their rows. The text for a table without rows is left to callers that
// can have none.
StripedTable tableOf(ShownText title, ShownText note, std::vector<StripedTable::Column> columns,
                      const Query& query, bool wraps) {
    StripedTable table;
    table.title = std::move(title);
    table.note = std::move(note);
    table.columns = std::move(columns);
    table.query = query;
    table.wraps = wraps;
    return table;
}

// " (site Arena, 2024-05-17 14:03:59)", without the pieces the drawing leaves empty.
ShownText drawingWhere(const EngageTopology& engage) {
    // An empty site becomes an empty text before "site " is put in front; otherwise the bare
    // prefix would count as a present piece and be shown.
    const ShownText where = joinPresentShown(
        {engage.site.empty() ? ShownText() : "site " + ShownText::name(engage.site), ShownText::name(engage.drawn)}, ", ");
    return where.empty() ? ShownText() : " (" + where + ")";
}

ShownText subtitle(const EngageTopology* engage, const SwitchRig* configurations) {
    // The drawing is tested first, so `configurations` changes the sentence only when there is a
    // drawing to check against.
    if (!engage)
        return "The links these configurations name: a port or LAG named after another switch, and the port that "
               "switch names back. Choose Engage's tech-support file to check them against its drawing.";
    if (configurations)
        // The configurations go by the name of their file or folder.
        return "Each link Engage drew" + drawingWhere(*engage) + " checked against " +
               ShownText::fileName(configurations->name()) +
               ": the port at each end, its LAG and what it is named there, and the VLANs each end carries. The "
               "drawing says how Engage saw the switches then; a configuration says what is set.";
    // Site and date each bring their own leading word and space, so either can drop out alone:
    // with both it reads "The links Engage drew for site Arena on 2024-05-17 14:03:59: the
    // switch…", with neither "The links Engage drew: the switch…".
    return "The links Engage drew" + (engage->site.empty() ? ShownText() : " for site " + ShownText::name(engage->site)) +
           (engage->drawn.empty() ? ShownText() : " on " + ShownText::name(engage->drawn)) +
           ": the switch and port at each end of every cable. Choose the switches' configurations to check each link "
           "against them.";
}

// A drawn link's cable colours as words; a colour without a word is the
// drawing's own text.
ShownText drawn(const std::vector<std::string>& colours) {
    std::vector<std::string> words;
    words.reserve(colours.size());
    for (const auto& colour : colours) words.push_back(EngageTopology::colourWord(colour));
    return shownNames(words, ", ");
}

// The key to the drawing's braids, for a drawing that has one: a link of
// two cables.
template <class Items, class LinkOf>
ShownText braidNote(const Items& items, LinkOf linkOf) {
    // One link of exactly two cables is enough, so the walk stops at the first. `linkOf` finds the
    // link in an item, which lets the same function serve both checks and bare links.
    for (const auto& item : items)
        if (linkOf(item).cables.size() == 2) return " \u00B7 two cables are a braided pair in the drawing";
    return {};
}

// Called only when at least one serial number differs, so it sets no text for an empty table.
StripedTable serialsTable(const EngageComparison& comparison, const SwitchRig& configurations, const Query& query) {
    auto table = tableOf("Not the same switches",
                         SwitchHeading::count(int64_t(comparison.serialsDiffer.size()), "switch") +
                             " with one name in both and different serial numbers: the drawing and these "
                             "configurations may be of different rigs",
                         {{"Switch", 220}, {"Serial in the drawing", 200}, {"Serial its configuration's file names", std::nullopt}},
                         query, false);
    // Titles come from the configurations and not from the page's own rig, which has no switches
    // when the window holds only a drawing.
    const SwitchTitles titles(configurations);
    for (const auto& entry : comparison.serialsDiffer)
        table.rows.push_back({titles.shownTextOfKey(entry.key, entry.name), ShownText::name(entry.drawn),
                              ShownText::name(entry.configured)});
    return table;
}

// `differing` is counted once by the constructor and passed in, so this note and the facts line
// show the same figure.
StripedTable checkedLinksTable(const EngageComparison& comparison, const SwitchRig& configurations,
                               int64_t differing, const Query& query) {
    auto table = tableOf("Links Engage drew",
                         SwitchHeading::count(int64_t(comparison.links.size()), "link") + dot +
                             ShownText::number(differing) +
                             " differ from the configurations" + braidNote(comparison.links, [](const auto& check) -> const auto& { return check.link; }),
                         {{"Check", 100},
                          {"Switch", 145},
                          {"Ports", 118},
                          {"LAG", 88},
                          {"Switch", 145},
                          {"Ports", 118},
                          {"LAG", 88},
                          {"VLANs", 150},
                          {"Drawn", 55},
                          {"Notes", std::nullopt}},
                         query, true);
    table.empty = "Engage drew no link.";
    table.rows.reserve(comparison.links.size());
    const SwitchTitles titles(configurations);
    // The cells run verdict, then switch, ports and LAG of end `a`, the same three of end `b`,
    // then VLANs, colours and notes. Two groups of columns carry identical headings, so a swapped
    // cell would not be noticed from the headings.
    for (const auto& check : comparison.links)
        table.rows.push_back({ShownText::worded(EngageLinkCheck::verdictWord(check.verdict)),
                              titles.shownTextOfKey(check.a.key, check.a.name), shownNames(check.a.ports, ", "),
                              ShownText::name(check.a.lag), titles.shownTextOfKey(check.b.key, check.b.name),
                              shownNames(check.b.ports, ", "), ShownText::name(check.b.lag),
                              SwitchLinksModel::checkedVLANs(check), drawn(check.link.colours),
                              // Worded by the comparison, each name through the name step.
                              ShownText::worded(text::join(check.notes, " "))});
    return table;
}

// With no configurations to take titles from, the switches appear under the names in the drawing,
// and there are no verdict, LAG or VLAN columns.
StripedTable plainLinksTable(const EngageTopology& engage, const Query& query) {
    auto table = tableOf("Links Engage drew",
                         SwitchHeading::count(int64_t(engage.links.size()), "link") +
                             braidNote(engage.links, [](const auto& link) -> const auto& { return link; }),
                         {{"Switch", 200}, {"Ports", 110}, {"Switch", 200}, {"Ports", 110}, {"Cables", 70}, {"Drawn", std::nullopt}},
                         query, false);
    table.empty = "Engage drew no link.";
    table.rows.reserve(engage.links.size());
    for (const auto& link : engage.links)
        table.rows.push_back({ShownText::name(link.a), SwitchLinksModel::ports(link.aPorts()), ShownText::name(link.b),
                              SwitchLinksModel::ports(link.bPorts()),
                              ShownText::number(static_cast<long long>(link.cables.size())),
                              drawn(link.colours)});
    return table;
}

StripedTable notDrawnTable(const EngageComparison& comparison, const SwitchRig& configurations, const Query& query) {
    auto table = tableOf("Named in the configurations, not drawn",
                         SwitchHeading::count(int64_t(comparison.notDrawn.size()), "port or LAG") +
                             " named after another switch, with no cable in Engage's drawing",
                         {{"Switch", 180}, {"Port", 90}, {"Named for", 180}, {"Why", std::nullopt}}, query, true);
    table.empty = "Engage drew every link the configurations name.";
    const SwitchTitles titles(configurations);
    // Both ends are looked up by key with the name beside it, so the switch and the one it is
    // named for are titled in the same way as in the other checked tables.
    for (const auto& entry : comparison.notDrawn)
        table.rows.push_back({titles.shownTextOfKey(entry.switchKey, entry.switchName), ShownText::name(entry.port),
                              titles.shownTextOfKey(entry.namedForKey, entry.namedFor),
                              // Worded by the comparison, each name through the name step.
                              ShownText::worded(entry.why)});
    return table;
}

StripedTable checkedSwitchesTable(const EngageComparison& comparison, const SwitchRig& configurations,
                                  const Query& query) {
    // The last column has an empty heading; it holds the comparison's status sentence, which needs
    // no label.
    auto table = tableOf("Switches",
                         SwitchHeading::count(int64_t(comparison.switches.size()), "switch") +
                             " \u00B7 in the drawing, in the configurations, or both",
                         {{"As Engage drew it", 200},
                          {"Serial number", 140},
                          {"Greyed out", 90},
                          {"In the configurations", 200},
                          {"", std::nullopt}},
                         query, true);
    const SwitchTitles titles(configurations);
    for (const auto& row : comparison.switches)
        table.rows.push_back({ShownText::name(row.drawn), ShownText::name(row.serial),
                              row.greyed ? ShownText("Greyed out") : ShownText(),
                              titles.shownTextOfKey(row.configurationKey, row.configuration),
                              // Worded by the comparison, each name through the name step.
                              ShownText::worded(row.status)});
    return table;
}

StripedTable plainSwitchesTable(const EngageTopology& engage, const Query& query) {
    auto table = tableOf("Switches",
                         SwitchHeading::count(int64_t(engage.switches.size()), "switch") +
                             " in the drawing \u00B7 a long name is cut short as Engage drew it",
                         {{"As Engage drew it", 220}, {"Serial number", 160}, {"Greyed out", std::nullopt}}, query,
                         false);
    // Sorts pointers, since the drawing is const and its switches need not be copied. The pointers
    // stay valid because `engage` is not changed while the rows are made. The stable sort keeps
    // switches with equal names in the drawing's order.
    std::vector<const EngageSwitch*> sorted;
    sorted.reserve(engage.switches.size());
    for (const auto& sw : engage.switches) sorted.push_back(&sw);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EngageSwitch* a, const EngageSwitch* b) { return naturalLess(a->name, b->name); });
    for (const EngageSwitch* sw : sorted)
        table.rows.push_back({ShownText::name(sw->name), ShownText::name(sw->serial),
                              sw->greyed ? ShownText("Greyed out") : ShownText()});
    return table;
}

// Called only when something went unread. Each line the reader left becomes a row with a single
// cell, not split into ends.
StripedTable unreadTable(const EngageTopology& engage, const Query& query) {
    auto table = tableOf("Not read from the drawing",
                         SwitchHeading::count(int64_t(engage.unread.size()), "cable") +
                             " Rigmere could not tie to a switch and port",
                         {{"Cable", std::nullopt}}, query, true);
    // Worded by the reader, each switch's name through the name step.
    for (const auto& line : engage.unread) table.rows.push_back({ShownText::worded(line)});
    return table;
}

StripedTable namedLinksTable(const SwitchRig& rig, const std::vector<SwitchRig::Link>& links, const Query& query) {
    auto table = tableOf("Links the configurations name",
                         SwitchHeading::count(int64_t(links.size()), "port or LAG") +
                             " named after another switch \u00B7 the far end is the port that switch names back",
                         {{"Switch", 180}, {"Port", 80}, {"Named for", 180}, {"Its port back", 110}, {"VLANs", std::nullopt}},
                         query, true);
    table.rows.reserve(links.size());
    // `fromAt` and `toAt` are positions in `rig.switches()`, so `links` must come from this same
    // rig; those of another would name wrong switches or run past the end.
    const SwitchTitles titles(rig);
    for (const auto& link : links)
        table.rows.push_back({titles.shownText(rig.switches()[link.fromAt]), ShownText::name(link.fromPort),
                              titles.shownText(rig.switches()[link.toAt]),
                              link.toPort ? ShownText::name(*link.toPort) : ShownText("Names none back"),
                              SwitchLinksModel::namedVLANs(link)});
    return table;
}

}  // namespace

// VLAN ids as ranges ("1, 10-12"): figures of ours.
ShownText SwitchLinksModel::checkedVLANs(const EngageLinkCheck& check) {
    // Blank unless both ends are in the configurations, as one end alone has nothing to be
    // compared with. `portVLANs` decides whether the ends differ; when they agree, the ranges
    // shown are those of end `a`.
    if (!check.a.inConfigs || !check.b.inConfigs) return {};
    if (check.a.portVLANs != check.b.portVLANs) return "Differ";
    return ShownText::worded(SwitchWords::ranges(check.a.vlans));
}

ShownText SwitchLinksModel::namedVLANs(const SwitchRig::Link& link) {
    const ShownText here = ShownText::worded(SwitchWords::ranges(link.fromVLANs));
    // The missing far end must be ruled out first, because the last line dereferences `toVLANs`.
    // Near VLANs 1 and 10 to 12 give "1, 10-12" with no far list; against a differing far list of
    // 1 they give "Differ: 1, 10-12 here, 1 there".
    if (!link.toVLANs) return here;
    if (link.agrees()) return here + ", the same at both ends";
    return "Differ: " + here + " here, " + ShownText::worded(SwitchWords::ranges(*link.toVLANs)) + " there";
}

ShownText SwitchLinksModel::ports(const std::vector<int64_t>& numbers) {
    std::vector<ShownText> shown;
    shown.reserve(numbers.size());
    for (int64_t n : numbers) shown.push_back(ShownText::number(n));
    return ShownText::joined(shown, ", ");
}

// Gathers everything the page needs from the topology model into one value, so that the page can
// be built from it without asking the model again.
SwitchLinksSides SwitchLinksSides::of(std::shared_ptr<const SwitchRig> rig, const SwitchTopologyModel& model) {
    return {std::move(rig), model.sharedEngage(), model.configurations(), model.sharedComparison(),
            model.errorMessage()};
}

// Tells whether the inputs are small enough to build the tables at once. Each rig is measured
// alone by its switches, while a drawing's switches and links are added up: 30 switches and 40
// links count as 70. A missing input counts as nothing, the limits themselves still pass, and a
// single input over its limit makes the answer false.
bool SwitchLinksModel::madeAtOnce(const SwitchLinksSides& sides) {
    const auto configured = [](const std::shared_ptr<const SwitchRig>& rig) {
        return rig ? rig->switches().size() : size_t(0);
    };
    return configured(sides.rig) <= configuredAtOnceUpTo && configured(sides.configurations) <= configuredAtOnceUpTo &&
           (!sides.engage || sides.engage->switches.size() + sides.engage->links.size() <= drawnAtOnceUpTo);
}

// Reads the topology model directly. The private constructor receives plain pointers, null where a
// part is missing, and uses them only during the call, while the model still owns what they point
// to.
SwitchLinksModel::SwitchLinksModel(const SwitchRig& rig, const SwitchTopologyModel& model, const Query& query)
    : SwitchLinksModel(rig, model.engage(), model.configurations().get(),
                       model.comparison() ? &*model.comparison() : nullptr, model.errorMessage(), query, true) {}

// The comparison can be missing in two ways, as a null pointer or as an empty optional behind it,
// so both are tested, the pointer first. `sides.rig` is dereferenced without a test and must be
// set.
SwitchLinksModel::SwitchLinksModel(const SwitchLinksSides& sides, const Query& query)
    : SwitchLinksModel(*sides.rig, sides.engage.get(), sides.configurations.get(),
                       sides.comparison && *sides.comparison ? &**sides.comparison : nullptr, sides.error, query, true) {}

// The page without its tables: heading, button and error are filled in, while facts and tables
// stay empty. The query is empty because no table is made to carry it.
SwitchLinksModel SwitchLinksModel::building(const SwitchLinksSides& sides) {
    return SwitchLinksModel(*sides.rig, sides.engage.get(), sides.configurations.get(),
                            sides.comparison && *sides.comparison ? &**sides.comparison : nullptr, sides.error, Query(),
                            false);
}

// A comparison must come with its configurations, since the tables made from it dereference
// `configurations` without a test.
SwitchLinksModel::SwitchLinksModel(const SwitchRig& rig, const EngageTopology* engage, const SwitchRig* configurations,
                                   const EngageComparison* comparison, const std::optional<Sentence>& errorMessage,
                                   const Query& query, bool withTables)
    : built(withTables) {
    heading.title = "Links";
    heading.subtitle = subtitle(engage, configurations);
    // The button offers the side the window lacks. A rig with switches needs a drawing, and a rig
    // without any needs configurations; the wording then depends on whether that side has already
    // been chosen.
    if (!rig.switches().empty())
        buttonTitle = engage ? ShownText("Another Drawing\u2026") : ShownText("Check Against Engage's Drawing\u2026");
    else
        buttonTitle =
            configurations ? ShownText("Other Configurations\u2026") : ShownText("Check Against Configurations\u2026");
    if (errorMessage) error = *errorMessage;
    // Everything above needs no walk over the links. The facts stay below this line because their
    // counts do.
    if (!built) return;

    // A rig without switches gives an empty list, which drops both the fact and the table about
    // named links further down.
    const std::vector<SwitchRig::Link> links = rig.switches().empty() ? std::vector<SwitchRig::Link>{} : rig.links();
    int64_t differing = 0;
    // Only the `differs` verdict is counted. Without a comparison the number stays 0 and is not
    // shown.
    if (comparison)
        differing = std::count_if(comparison->links.begin(), comparison->links.end(), [](const EngageLinkCheck& c) {
            return c.verdict == EngageLinkCheck::Verdict::differs;
        });

    // Each fact is added only when its source exists. A drawing of 24 links with 3 differing, 2
    // ports not drawn and 5 named links gives "24 drawn links · 3 differ · 2 not drawn · 5 ports
    // named for a switch".
    std::vector<ShownText> factItems;
    if (engage) factItems.push_back(SwitchHeading::count(int64_t(engage->links.size()), "drawn link"));
    if (comparison)
        factItems.push_back(ShownText::number(differing) + " differ \u00B7 " +
                            ShownText::number(static_cast<long long>(comparison->notDrawn.size())) + " not drawn");
    if (!links.empty()) factItems.push_back(SwitchHeading::count(int64_t(links.size()), "port") + " named for a switch");
    if (comparison && !comparison->serialsDiffer.empty())
        factItems.push_back(SwitchHeading::count(int64_t(comparison->serialsDiffer.size()), "serial number") +
                            " differ");
    facts = ShownText::joined(factItems, dot);

    // Placed ahead of the link tables, since differing serial numbers may mean that the drawing
    // and the configurations are of different rigs, which bears on every row after it.
    if (comparison && !comparison->serialsDiffer.empty()) tables.push_back(serialsTable(*comparison, *configurations, query));
    if (engage) {
        // The checked tables replace the plain ones and are never added to them, so a drawn link
        // is not listed twice.
        if (comparison) {
            tables.push_back(checkedLinksTable(*comparison, *configurations, differing, query));
            tables.push_back(notDrawnTable(*comparison, *configurations, query));
            tables.push_back(checkedSwitchesTable(*comparison, *configurations, query));
        } else {
            tables.push_back(plainLinksTable(*engage, query));
            tables.push_back(plainSwitchesTable(*engage, query));
        }
        if (!engage->unread.empty()) tables.push_back(unreadTable(*engage, query));
    }
    // Does not depend on the drawing: these links come from the page's own rig, and without a
    // drawing this is the page's main table.
    if (!links.empty()) tables.push_back(namedLinksTable(rig, links, query));
}

}  // namespace rigmere
