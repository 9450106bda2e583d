/*
 * Checks the models of the checks, compare and links pages by the sentences, notes, button titles
 * and table cells they produce. The checks page is built from findings or a rig, the compare page
 * from a SwitchCompareModel, and the links page from a rig with its SwitchTopologyModel; a Query
 * comes last in each case. A page is a snapshot: after the compare model changes, the tests build
 * a new page to see the effect. Search differs between them, since it thins the rows of the checks
 * and compare tables but removes none from the links tables. Counts in notes and facts describe
 * the full set, not the rows left by a search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "SwitchModelData.h"
#include "util/NaturalOrder.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchChecksModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"
#include "windows/switches/model/SwitchLinksModel.h"
#include "windows/switches/model/SwitchPageModel.h"

using namespace rigmere;
using Kind = SwitchRig::Check::Kind;

namespace {

// Reads one column as plain text, top to bottom. A row too short for the index makes at() throw,
// which fails the test instead of reading past the end.
std::vector<std::string> column(const StripedTable& table, size_t index) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.at(index).text());
    return out;
}

std::vector<std::string> titles(const std::vector<StripedTable>& tables) {
    std::vector<std::string> out;
    for (const auto& table : tables) out.push_back(table.title.text());
    return out;
}

// Makes a second rig with the same source and switches under another name, so that a sentence such
// as "From Monday to Tuesday" shows which side is which.
std::shared_ptr<const SwitchRig> renamed(const std::shared_ptr<const SwitchRig>& rig, const std::string& name) {
    return std::make_shared<const SwitchRig>(rig->source(), name, rig->switches());
}

// Only the area and the subject vary, because the summary counts by area. The values are given by
// position, so they must keep the member order of SwitchChange.
SwitchChange change(const std::string& area, const std::string& what) {
    return {SwitchChange::Kind::changed, "Core", area, what, "before", "after"};
}

}  // namespace

TEST(SwitchChecksModel, CountsEveryFindingWhateverTheQuery) {
    // One finding of each kind, so that each count in the note is 1. They are listed in a
    // different order from the note's, which shows that the rows keep the order given while the
    // note has its own.
    const std::vector<SwitchRig::Check> findings = {
        {Kind::notice, "Firmware", "Two firmware versions."},
        {Kind::differs, "VLANs", "VLAN 20 is named apart."},
        {Kind::worth, "IGMP", "VLAN 10 floods without a querier."},
    };
    const struct {
        const char* query;
        std::vector<std::string> kinds;
    } cases[] = {
        {"", {"Notice", "Differs", "Worth a look"}},
        {"nothing like it", {}},
        {"worth", {"Worth a look"}},  // by the kind's title alone
        {"vlan", {"Differs", "Worth a look"}},  // by area or text
        {"firmware", {"Notice"}},
    };
    for (const auto& c : cases) {
        const SwitchChecksModel model(findings, Query(c.query));
        // Heading and note are the same for each query, even the one that leaves no rows, so a
        // search cannot make findings seem to have gone away.
        EXPECT_EQ(model.heading.facts, "3 checks") << c.query;
        EXPECT_EQ(model.table.note, "1 worth a look \u00B7 1 differ \u00B7 1 notices") << c.query;
        EXPECT_EQ(column(model.table, 0), c.kinds) << c.query;
        EXPECT_EQ(model.table.empty, "Nothing to report.");
    }

    const SwitchChecksModel none(std::vector<SwitchRig::Check>{}, Query());
    EXPECT_EQ(none.heading.facts, "0 checks");
    EXPECT_EQ(none.table.note, "0 worth a look \u00B7 0 differ \u00B7 0 notices");
    EXPECT_TRUE(none.table.rows.empty());

    // The rig's own findings, in the analysis's order.
    auto rig = switchtest::riverside();
    // Built from a rig, the model takes the rig's own checks. Column 2 of the table holds the
    // finding's sentence.
    const SwitchChecksModel arena(*rig, Query());
    ASSERT_EQ(arena.table.rows.size(), rig->checks().size());
    EXPECT_EQ(arena.table.rows.front().at(2).text(), rig->checks().front().text);
}

TEST(SwitchComparePageModel, AreaSummaryCountsByAreaInPlainStringOrder) {
    std::vector<SwitchChange> changes = {change("VLAN", "10"), change("Switch", "Name"), change("QoS", "a"),
                                         change("VLAN", "20"), change("QoS", "b"),       change("QoS", "c")};
    // The finished strings are sorted, count included. Area names are lowered in "switch" and
    // "qos", but VLAN keeps its capitals.
    EXPECT_EQ(SwitchComparePageModel::areaSummary(changes), (std::vector<std::string>{"1 switch", "2 VLAN", "3 qos"}));
    // Nine more bring Switch to 10. "10 switch" still comes before "2 VLAN", because the character
    // '1' sorts before '2'; a sort by number would put it last.
    for (int i = 0; i < 9; ++i) changes.push_back(change("Switch", std::to_string(i)));
    EXPECT_EQ(SwitchComparePageModel::areaSummary(changes), (std::vector<std::string>{"10 switch", "2 VLAN", "3 qos"}));
    EXPECT_TRUE(SwitchComparePageModel::areaSummary({}).empty());
}

TEST(SwitchComparePageModel, FollowsTheModelAndItsDirection) {
    // The flag picks two variants of the same rig that differ in content, so the comparison below
    // has changes to show.
    auto tuesday = renamed(switchtest::riverside(true), "Tuesday");
    auto monday = renamed(switchtest::riverside(false), "Monday");
    SwitchCompareModel compare(tuesday);

    const SwitchComparePageModel before(compare, Query());
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // prefix tests below use the same form.
    EXPECT_EQ(before.heading.subtitle.text().rfind("Choose another date of these switches", 0), 0u);
    EXPECT_EQ(before.buttonTitle, "Compare With\u2026");
    EXPECT_FALSE(before.showsPicker);
    EXPECT_FALSE(before.changes);
    EXPECT_FALSE(before.error);
    EXPECT_EQ(before.heading.facts, "");

    // The second argument says that the other rig is the older one. It sets the direction of the
    // sentence: from the other, Monday, to the model's own, Tuesday.
    compare.set(monday, true);
    const SwitchComparePageModel older(compare, Query());
    EXPECT_EQ(older.heading.subtitle,
              "From Monday to Tuesday, switch by switch (paired by name): what each file sets that the other does not.");
    EXPECT_EQ(older.buttonTitle, "Another\u2026");
    EXPECT_TRUE(older.showsPicker);
    EXPECT_TRUE(older.otherIsOlder);
    ASSERT_TRUE(older.changes);
    const auto& all = *compare.changes();
    // With no changes, the row checks below would prove little and rows[0] would not exist.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(older.changes->rows.size(), all.size());
    const std::string summary = text::join(SwitchComparePageModel::areaSummary(all), ", ");
    // The note is the total followed by the area summary, built here from the model's full list of
    // changes.
    EXPECT_EQ(older.changes->note.text(), SwitchHeading::count(int64_t(all.size()), "change").text() + " \u00B7 " + summary);
    EXPECT_EQ(older.changes->rows[0].at(3).text(), SwitchChange::kindWord(all[0].kind));

    // A query that matches nothing empties the rows, not the note; the kind's
    // title is not searched.
    for (const char* query : {"no such text", "Changed"}) {
        const SwitchComparePageModel none(compare, Query(query));
        EXPECT_TRUE(none.changes->rows.empty()) << query;
        EXPECT_EQ(none.changes->note, older.changes->note);
        EXPECT_EQ(none.changes->empty, "No differences.");
    }

    // Flipping the direction needs no second set(): the same two rigs are kept and the sentence
    // now runs from Tuesday to Monday.
    compare.setOtherIsOlder(false);
    const SwitchComparePageModel newer(compare, Query());
    EXPECT_FALSE(newer.otherIsOlder);
    EXPECT_EQ(newer.heading.subtitle.text().rfind("From Tuesday to Monday, ", 0), 0u);
    EXPECT_EQ(newer.changes->rows.size(), compare.changes()->size());

    // The same switches on both sides: no change, no summary.
    SwitchCompareModel same(tuesday);
    same.set(tuesday, true);
    const SwitchComparePageModel nothing(same, Query());
    // With an empty summary the note ends after the count, with no separator dot left hanging. The
    // table itself is still present, unlike before a comparison.
    EXPECT_EQ(nothing.changes->note, "0 changes");
    EXPECT_TRUE(nothing.changes->rows.empty());
}

TEST(SwitchComparePageModel, AnErrorShowsAloneBeforeAComparison) {
    SwitchCompareModel compare(switchtest::riverside());
    // The reader is passed in, so a null result can stand for a file without switch
    // configurations. The error names the file by the last part of its path, and no comparison or
    // picker appears.
    compare.load("/x/show.xml", [](const std::string&) { return std::shared_ptr<const SwitchRig>(); });
    const SwitchComparePageModel page(compare, Query());
    EXPECT_EQ(page.error, "show.xml holds no NETGEAR switch configuration to compare with.");
    EXPECT_FALSE(page.changes);
    EXPECT_FALSE(page.showsPicker);
}

TEST(SwitchLinksModel, VLANCellsOfDrawnAndNamedLinks) {
    EngageLinkCheck check;
    // A cell needs both ends in the configurations. Equal lists are then written with runs
    // shortened: 10, 11, 12, 20 becomes "10-12, 20".
    check.a.inConfigs = check.b.inConfigs = true;
    check.a.vlans = {10, 11, 12, 20};
    check.a.portVLANs = check.b.portVLANs = {{10, 11, 12, 20}};
    EXPECT_EQ(SwitchLinksModel::checkedVLANs(check), "10-12, 20");
    check.b.portVLANs = {{10, 11, 12}};
    EXPECT_EQ(SwitchLinksModel::checkedVLANs(check), "Differ");
    // The lists still differ here, but with one end outside the configurations there is nothing to
    // compare, so the cell is blank rather than "Differ".
    check.b.inConfigs = false;
    EXPECT_EQ(SwitchLinksModel::checkedVLANs(check), "");

    // The last value, the VLANs at the far end, is absent. The cell then lists the near end alone
    // and makes no claim about agreement.
    SwitchRig::Link link{"Core", "1/0/49", "Stage", std::nullopt, {1, 2, 3, 10}, std::nullopt};
    EXPECT_EQ(SwitchLinksModel::namedVLANs(link), "1-3, 10");
    link.toVLANs = std::vector<int64_t>{1, 2, 3, 10};
    EXPECT_EQ(SwitchLinksModel::namedVLANs(link), "1-3, 10, the same at both ends");
    link.toVLANs = std::vector<int64_t>{1, 2};
    // Three numbers in a row become a range, "1-3", while two stay a list, "1, 2".
    EXPECT_EQ(SwitchLinksModel::namedVLANs(link), "Differ: 1-3, 10 here, 1, 2 there");

    // Ports keep the order given and are not joined into ranges, unlike VLANs.
    EXPECT_EQ(SwitchLinksModel::ports({48, 47, 1}), "48, 47, 1");
    EXPECT_EQ(SwitchLinksModel::ports({}), "");
}

TEST(SwitchLinksModel, ConfigurationsAloneNameTheirLinks) {
    SwitchConfig core = switchtest::named("Core", "core.cfg");
    SwitchPort uplink;
    uplink.id = "1/0/49";
    // The link comes from this text: the description contains the name of the other switch, Stage.
    uplink.description = "Stage uplink";
    uplink.mode = "access";
    uplink.accessVLAN = 10;
    core.ports = {uplink};
    // Stage has no ports, so nothing in it points back to Core. That gives "Names none back" in
    // the row below.
    SwitchConfig stage = switchtest::named("Stage", "stage.cfg");
    auto rig = switchtest::rigOf({core, stage});
    SwitchTopologyModel topology(rig);

    const SwitchLinksModel model(*rig, topology, Query());
    EXPECT_EQ(model.heading.subtitle.text().rfind("The links these configurations name: ", 0), 0u);
    // On this page the count sits in the model's own facts, and the heading's facts stay empty.
    EXPECT_EQ(model.heading.facts, "");
    EXPECT_EQ(model.facts, "1 port named for a switch");
    EXPECT_EQ(model.buttonTitle, "Check Against Engage's Drawing\u2026");
    ASSERT_EQ(titles(model.tables), (std::vector<std::string>{"Links the configurations name"}));
    // The last cell is the uplink's access VLAN, 10.
    EXPECT_EQ(switchtest::plain(model.tables[0].rows[0]), (std::vector<std::string>{"Core", "1/0/49", "Stage", "Names none back", "10"}));

    // No description names another switch: no table and no facts.
    auto quiet = switchtest::rigOf({stage});
    const SwitchLinksModel none(*quiet, SwitchTopologyModel(quiet), Query());
    EXPECT_TRUE(none.tables.empty());
    EXPECT_EQ(none.facts, "");
}

TEST(SwitchLinksModel, DrawingAloneThenCheckedAgainstConfigurations) {
    auto alone = switchtest::engageAlone();
    const EngageTopology& engage = *alone->engage();
    const SwitchLinksModel plain(*alone, SwitchTopologyModel(alone), Query());
    EXPECT_EQ(plain.heading.subtitle.text().rfind("The links Engage drew for site " + engage.site + " on " + engage.drawn, 0), 0u);
    EXPECT_EQ(plain.buttonTitle, "Check Against Configurations\u2026");
    EXPECT_EQ(plain.facts, SwitchHeading::count(int64_t(engage.links.size()), "drawn link"));
    std::vector<std::string> expected = {"Links Engage drew", "Switches"};
    // The third table depends on the drawing's content, so the expectation is built from the same
    // data instead of being fixed.
    if (!engage.unread.empty()) expected.push_back("Not read from the drawing");
    EXPECT_EQ(titles(plain.tables), expected);
    EXPECT_EQ(plain.tables[0].rows.size(), engage.links.size());
    // Switches sorted by name.
    const auto names = column(plain.tables[1], 0);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const std::string& a, const std::string& b) { return naturalLess(a, b); }));

    // Adds the drawing to a rig that has configurations. With both present, the topology model has
    // a comparison, and the page changes from listing links to checking them.
    auto both = std::make_shared<const SwitchRig>(switchtest::riverside()->with(engage));
    SwitchTopologyModel topology(both);
    ASSERT_TRUE(topology.comparison());
    const EngageComparison& comparison = *topology.comparison();
    const SwitchLinksModel checked(*both, topology, Query());
    EXPECT_EQ(checked.heading.subtitle.text().rfind("Each link Engage drew (site " + engage.site + ", " + engage.drawn +
                                                 ") checked against " + both->name() + ": ",
                                             0),
              0u);
    EXPECT_EQ(checked.buttonTitle, "Another Drawing\u2026");

    // A drawing without its site or date: the sentences leave those words out, never "on :" or "(site , )".
    const struct {
        std::string site, drawn, alone, against;
    } partial[] = {
        {"Arena", "", "The links Engage drew for site Arena: ", "Each link Engage drew (site Arena) checked against "},
        {"", "2024-05-17", "The links Engage drew on 2024-05-17: ", "Each link Engage drew (2024-05-17) checked against "},
        {"", "", "The links Engage drew: ", "Each link Engage drew checked against "},
    };
    for (const auto& c : partial) {
        // Works on a copy, so the shared drawing keeps its site and date for the other cases and
        // the checks after the loop.
        EngageTopology bare = engage;
        bare.site = c.site;
        bare.drawn = c.drawn;
        auto bareAlone = std::make_shared<const SwitchRig>(alone->with(bare));
        EXPECT_EQ(SwitchLinksModel(*bareAlone, SwitchTopologyModel(bareAlone), Query()).heading.subtitle.text().rfind(c.alone, 0),
                  0u)
            << c.site << "|" << c.drawn;
        auto bareBoth = std::make_shared<const SwitchRig>(switchtest::riverside()->with(bare));
        EXPECT_EQ(SwitchLinksModel(*bareBoth, SwitchTopologyModel(bareBoth), Query())
                      .heading.subtitle.text().rfind(c.against + bareBoth->name() + ": ", 0),
                  0u)
            << c.site << "|" << c.drawn;
    }
    // When serials differ, another table comes first and moves the drawn links to index 1.
    const auto& first = checked.tables.at(comparison.serialsDiffer.empty() ? 0 : 1);
    EXPECT_EQ(first.title, "Links Engage drew");
    EXPECT_EQ(first.columns.size(), 10u);
    ASSERT_EQ(first.rows.size(), comparison.links.size());
    // Rows follow the order of the comparison's links, so row i can be checked against link i.
    // Column 7 is the VLAN cell, which must agree with the function tested on its own above.
    for (size_t i = 0; i < first.rows.size(); ++i)
        EXPECT_EQ(first.rows[i].at(7), SwitchLinksModel::checkedVLANs(comparison.links[i]));
    EXPECT_EQ(titles(checked.tables).back(), "Links the configurations name");
    EXPECT_NE(checked.facts.text().find(" not drawn"), std::string::npos);

    // The search highlights; it removes no row from any table.
    const SwitchLinksModel searched(*both, topology, Query("no such text"));
    ASSERT_EQ(searched.tables.size(), checked.tables.size());
    for (size_t i = 0; i < searched.tables.size(); ++i)
        EXPECT_EQ(searched.tables[i].rows, checked.tables[i].rows) << searched.tables[i].title;
}

// The key to the drawing's braids is for a drawing that has one.
TEST(SwitchLinksModel, TheBraidKeyOnlyForADrawingWithABraid) {
    const std::string key = " \u00B7 two cables are a braided pair in the drawing";
    auto alone = switchtest::engageAlone();
    EngageTopology unbraided = *alone->engage();
    // A braid here is a link with exactly two cables. Without one in the fixture, the cases that
    // expect the key would have nothing to show.
    ASSERT_TRUE(std::any_of(unbraided.links.begin(), unbraided.links.end(),
                            [](const EngageLink& link) { return link.cables.size() == 2; }));
    // Cuts each link of the copy to one cable. The links themselves remain, so the table is still
    // there and only the braids are gone.
    for (auto& link : unbraided.links) link.cables.resize(1);
    // Returns a reference into the model passed in, so the result is valid only as long as that
    // model. It throws when the table is missing, because a gtest ASSERT cannot be used in a
    // function that returns a value.
    const auto linksTable = [](const SwitchLinksModel& model) -> const StripedTable& {
        for (const auto& table : model.tables)
            if (table.title == "Links Engage drew") return table;
        throw std::runtime_error("no table of drawn links");
    };
    // Covers both forms of the page, with and without configurations, each with a braided and an
    // unbraided drawing.
    const struct {
        const char* what;
        std::shared_ptr<const SwitchRig> rig;
        bool keyed;
    } cases[] = {
        {"drawing alone", alone, true},
        {"drawing alone, no braid", std::make_shared<const SwitchRig>(alone->with(unbraided)), false},
        {"checked", std::make_shared<const SwitchRig>(switchtest::riverside()->with(*alone->engage())), true},
        {"checked, no braid", std::make_shared<const SwitchRig>(switchtest::riverside()->with(unbraided)), false},
    };
    for (const auto& c : cases) {
        // The model is a temporary that lives until the end of this statement. The note is
        // therefore copied into a value; a reference to it would dangle on the next line.
        const ShownText note = linksTable(SwitchLinksModel(*c.rig, SwitchTopologyModel(c.rig), Query())).note;
        EXPECT_EQ(note.text().ends_with(key), c.keyed) << c.what << ": " << note;
        // The check above looks at the end of the note only. This one makes sure the word does not
        // turn up elsewhere in the note when the key is not due.
        EXPECT_EQ(note.text().find("braided") != std::string::npos, c.keyed) << c.what;
    }
}
