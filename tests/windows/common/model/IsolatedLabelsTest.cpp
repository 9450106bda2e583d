// A name holding a right-to-left override, as a hostile or careless file may
// write it, inside the labels the windows compose from names and words: each
// name is kept to itself (U+2068 ... U+2069), so the words and numbers around
// it keep their order. The lists keep the names exactly as the files write
// them.
#include <gtest/gtest.h>

#include "../../console/model/ConsoleModelData.h"
#include "../../dante/PatchRig.h"
#include "../../intercom/model/IntercomModelData.h"
#include "../../switches/model/SwitchModelData.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleIndex.h"
#include "console/DigicoParser.h"
#include "diagrams/layout/FlowLayout.h"
#include "intercom/IntercomCompareView.h"
#include "intercom/IntercomCsv.h"
#include "preset/PresetCsv.h"
#include "preset/PresetIndex.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/console/model/ConsoleCuesModel.h"
#include "windows/console/model/ConsoleEngineModel.h"
#include "windows/console/model/ConsoleIOModel.h"
#include "windows/console/model/ConsoleLoadsModel.h"
#include "windows/console/model/ConsoleMacrosModel.h"
#include "windows/console/model/ConsoleOverviewModel.h"
#include "windows/console/model/ConsoleSidebarModel.h"
#include "windows/console/model/ConsoleStripPagesModel.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/OverviewModel.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/intercom/model/IntercomChannelsModel.h"
#include "windows/intercom/model/IntercomRolePageModel.h"
#include "windows/intercom/model/IntercomRolesModel.h"
#include "windows/intercom/model/IntercomSidebarModel.h"
#include "windows/switches/model/SwitchPageModel.h"

namespace rigmere {
namespace {

// "Old Rack" with an override before its last word: shown raw inside a
// label, it turns the rest of the label around.
const std::string overridden = "Old \u202ERack";

// The marks are part of the text the tests search for, three UTF-8 bytes each, so a name of n
// bytes is looked for as n + 6 bytes.
std::string isolate(const std::string& name) { return "\u2068" + name + "\u2069"; }

// A label's text as the model hands it: a shown text, or a plain one where
// the model words it for other uses too.
struct LabelText {
    std::string value;
    // The constructors are implicit on purpose: a table row can then hold a std::string, a literal
    // or a ShownText as it stands, and each is reduced to the same plain string before any
    // comparison.
    LabelText(std::string text) : value(std::move(text)) {}
    LabelText(const char* text) : value(text) {}
    LabelText(const ShownText& text) : value(text.text()) {}
};

// One expectation for expectIsolated: the raw name is given without marks, and the helper adds
// them. A label that quotes two names takes two entries, one for each name.
struct Label {
    const char* where;
    LabelText text;
    std::string name;        // the file's name the label quotes
    std::string followedBy;  // our words right after it, if any
};

// Looks for the name with its marks and then for our own words directly after the closing mark,
// which shows that the isolate ends where the name does. The ASSERT leaves this function at the
// first label whose name is not found isolated, so the labels after it are not checked in that
// run.
void expectIsolated(const std::vector<Label>& labels) {
    for (const Label& label : labels) {
        const std::string& text = label.text.value;
        const size_t at = text.find(isolate(label.name));
        ASSERT_NE(at, std::string::npos) << label.where << ": " << text;
        // The name was found, so this position is at most the text's length and compare cannot
        // throw. An empty followedBy compares zero characters and passes: use it where the name
        // ends the label or what follows does not matter.
        EXPECT_EQ(text.compare(at + isolate(label.name).size(), label.followedBy.size(), label.followedBy), 0)
            << label.where << ": " << text;
    }
}

// Finds a fact by the caption the page shows. The result refers into the model, so the model has
// to live as long as the reference is used.
const OverviewModel::Fact& fact(const OverviewModel& model, const std::string& title) {
    for (const auto& f : model.facts)
        if (f.caption.text() == title) return f;
    // An unmatched title yields this empty fact. It is static so that the returned reference stays
    // valid, and a missing fact then shows up as a failed text comparison instead of a crash.
    static const OverviewModel::Fact none{};
    return none;
}

TEST(IsolatedLabels, DanteLabelsKeepEachNameToItself) {
    // B listens to the absent transmitter; A is the preferred leader.
    Preset preset = patchrig::preset({"A", "B"}, {{overridden, "B", 1}, {"A", "B", 1}});
    // Both devices are made leaders so that one value lists two names, one plain and one with an
    // override.
    preset.devices[0].preferredMaster = "true";
    preset.devices[1].preferredMaster = "true";
    preset.devices[1].name = "B \u202E2";
    for (RxChannel& rx : preset.devices[1].rxChannels) rx.name = "Mon \u202EIn";
    // Copied before the preset is moved into the index on the next line. The raw name is needed
    // afterwards, both to look the device up and as the text the labels and lists are searched
    // for.
    const std::string b = preset.devices[1].name;
    PresetIndex index(std::move(preset));

    const OverviewModel overview = OverviewModel::build(index);
    const Device& receiver = *index.device(b);
    const FlowLayout flow(receiver, index, true);
    // The link tooltips are read by position below, so a wrong number of links has to end the test
    // here.
    ASSERT_EQ(flow.sourceLinks().size(), 2u);

    // The tooltip is checked twice because it quotes a channel and a device, joined by "@". Each
    // must have its own pair of marks; a single pair around "channel@device" would fail the first
    // check, since "@" has to follow the closing mark.
    expectIsolated({
        {"overview, absent transmitters", fact(overview, "Absent when saved").value, overridden,
         " \u2014 named by subscriptions"},
        {"overview, preferred leaders", fact(overview, "Preferred leader").value, b, ""},
        {"flow diagram tooltip", flow.sourceLinks()[0].tooltip, "Mon \u202EIn", "@"},
        {"flow diagram tooltip", flow.sourceLinks()[0].tooltip, b, ""},
    });
    // Compares the whole value, which also shows that "A" is left bare: a name without
    // right-to-left content gets no marks.
    EXPECT_EQ(fact(overview, "Preferred leader").value.text(), "A, " + isolate(b));

    // The lists write the names as the preset does.
    for (const std::string& list : {CSV::patchList(index), CSV::sources(index), CSV::devices(index)}) {
        // Checked for each of the three exports: no isolate mark has slipped in, and the
        // receiver's name is there with its override untouched.
        EXPECT_EQ(list.find("\u2068"), std::string::npos) << list;
        EXPECT_NE(list.find(b), std::string::npos) << list;
    }
}

TEST(IsolatedLabels, IntercomLabelsKeepEachNameToItself) {
    IntercomSystem system = testing::exampleSystem();
    system.fileName = "show \u202Eacc.cca";
    system.saved = Instant{1'750'000'000'000'000};
    system.channels[1].name = "Stage \u202EMain";
    // The port carries "Talk" alone, which is what makes the subtitle add " (Talk only)" after the
    // port's name.
    system.channels[1].ports = {{"4W \u202E2", "Talk"}};
    system.roles[0].name = "LX \u202EDesk";
    // Two units, so that the first is followed by the separator ", " and the end of its isolate
    // can be checked against it.
    system.roles[2].units = {"Pack \u202E7", "Pack 8"};
    system.events = {{"LX \u202EDesk", "GPO 1", "", "close relay"}};
    const IntercomRole follow = system.roles[2];
    const IntercomIndex index(system);

    const IntercomChannelModel channel(index, index.system().channels[1]);
    const IntercomChannelsModel channels(index, FileNotes{}, Query(""));
    // The row is found by the channel's id, as the name it shows may differ from the one in the
    // file. The pointer leads into channels.rows and stays null if the list has no such row, which
    // the ASSERT catches before it is used.
    const IntercomChannelsModel::Row* stage = nullptr;
    for (const auto& row : channels.rows)
        if (row.id == index.system().channels[1].id) stage = &row;
    ASSERT_NE(stage, nullptr);
    // The sentences are joined so that one search covers them all, wherever the role's name turns
    // up; the line feeds keep the end of one sentence apart from the start of the next.
    std::string facts;
    for (const std::string& sentence : index.facts(nullptr)) facts += sentence + "\n";

    expectIsolated({
        {"role page subtitle", IntercomRolePageModel::subtitleOf(follow, nullptr), "Pack \u202E7", ", "},
        {"channel page subtitle", channel.subtitle, "4W \u202E2", " (Talk only)"},
        {"channel tooltip", stage->toolTip, "Stage \u202EMain", ", key by key"},
        {"overview facts", facts, "LX \u202EDesk", "."},
    });
    // A file's name goes through the file-name step: its override is left out.
    EXPECT_EQ(IntercomCompareView::line(index.system()).rfind("show acc.cca \u00B7 ", 0), 0u)
        << IntercomCompareView::line(index.system());

    // The lists write the names as the save does.
    const std::string list = CSV::intercomChannels(index, FileNotes{});
    // The first check shows that no mark reached the export, the next two that the overrides did:
    // a list that simply dropped them would pass the first and fail the others.
    EXPECT_EQ(list.find("\u2068"), std::string::npos) << list;
    EXPECT_NE(list.find("Stage \u202EMain"), std::string::npos) << list;
    EXPECT_NE(list.find("4W \u202E2"), std::string::npos) << list;
}

TEST(IsolatedLabels, ConsoleAndSwitchLabelsKeepEachNameToItself) {
    // The bytes are kept in a local because the parser is handed a view made of their pointer and
    // size, so they must exist while it runs.
    const Bytes bytes = fixtures::richSession();
    DigicoSession session = DigicoParser::parse(ByteView(bytes.data(), bytes.size()));
    // The rename has to come before the session is moved into the index, which is what the models
    // below read.
    for (DigicoDevice& device : session.devices)
        if (device.name == "Stage Rack 1") device.name = "Stage \u202ERack";
    const ConsoleIndex index(std::move(session));
    // The loop above renames each device that matches, so several may share the name. The last one
    // with outputs is kept, because outputs.front() below needs at least one element.
    const DigicoDevice* rack = nullptr;
    for (const DigicoDevice& device : index.session().devices)
        if (device.name == "Stage \u202ERack" && !device.outputs.empty()) rack = &device;
    ASSERT_NE(rack, nullptr);
    const int64_t socket = rack->outputs.front().id;
    // With the one rack passed in, its outputs table comes last, which is why the title is taken
    // from tables.back() once the list is known not to be empty.
    const ConsoleIOModel io(index, {rack}, Query(""), true);
    ASSERT_FALSE(io.tables.empty());

    // One subtitle carries two names that are handled differently: the location keeps its override
    // inside isolate marks, while the file name loses the override altogether and needs no marks.
    SwitchConfig sw = switchtest::named("Stage Left", "sl \u202Egfc.cfg");
    sw.location = "Rack \u202E3";
    sw.serial = "S-1";

    // The socket's label is asked for with isolated names here. The same call without that
    // argument gives the raw names, as the last check of this test shows, so a caller that
    // displays the label has to ask for isolation.
    expectIsolated({
        {"console socket", index.label(socket, ConsoleIndex::Names::isolated), "Stage \u202ERack", " \u00B7 "},
        {"console I/O table", io.tables.back().title, "Stage \u202ERack", " \u00B7 outputs"},
        {"switch page subtitle", SwitchPageModel::rows(sw).heading.subtitle.text(), "Rack \u202E3", "\n"},
    });
    // A file's name goes through the file-name step: its override is left
    // out, so the name reads as it was saved, never as another extension.
    EXPECT_NE(SwitchPageModel::rows(sw).heading.subtitle.text().find("\nsl gfc.cfg \u00B7 a running configuration"),
              std::string::npos)
        << SwitchPageModel::rows(sw).heading.subtitle;

    // The lists write the names as the session does.
    EXPECT_EQ(index.label(socket), "Stage \u202ERack \u00B7 " + rack->outputs.front().name);
}

// A name holding a control character (a bell, an escape) or written in a
// right-to-left script, as the pages show it: the control as U+FFFD, never a
// box or a line break, and a right-to-left name kept to itself so the words
// and numbers after it stay where they are. Search marks land on the text as
// shown.
const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";  // Hebrew letters, no control

// One expectation for expectShown. Unlike Label, it spells out the text as displayed, replacement
// characters and isolate marks included, so one entry can cover a name together with the words
// around it.
struct Shown {
    const char* where;
    LabelText text;
    std::string expected;  // a part of `text`
};

// The expected part may stand anywhere in the label, but the bell and the escape are searched for
// in all of it, so a raw control in some other name of the same label fails too. These are
// EXPECTs, so the remaining labels are still checked after a failure.
void expectShown(const std::vector<Shown>& labels) {
    for (const Shown& label : labels) {
        EXPECT_NE(label.text.value.find(label.expected), std::string::npos) << label.where << ": " << label.text.value;
        EXPECT_EQ(label.text.value.find('\a'), std::string::npos) << label.where << ": " << label.text.value;
        EXPECT_EQ(label.text.value.find('\x1B'), std::string::npos) << label.where << ": " << label.text.value;
    }
}

TEST(IsolatedLabels, IntercomPagesShowControlsAsReplacementsAndRightToLeftNamesApart) {
    IntercomSystem system = testing::exampleSystem();
    system.channels[1].name = "Stage\aMain";
    system.channels[2].name = shalom;
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // D and e of "Desk" would become part of the escape.
    system.roles[0].name = "LX\x1B" "Desk";
    // The key's target holds its own text, apart from the channel's name, and the roles page shows
    // that text in a cell. It gets the bell as well so that the cells can be checked.
    system.roles[0].keys[0]->targets[0].text = "Stage\aMain";
    // The two units show the two treatments side by side: a control alone is replaced and the name
    // stays bare, while Hebrew letters put the whole unit, its number 8 included, between marks.
    system.roles[2].units = {"Pack\a7", shalom + " 8"};
    const IntercomRole follow = system.roles[2];
    const IntercomIndex index(system);
    const IntercomChannel& stage = index.system().channels[1];
    const IntercomChannel& hebrew = index.system().channels[2];

    // Returns a copy, so the row can outlive the model it came from. An id that is not listed
    // gives an empty row, which then fails the text or highlight check it is used for.
    const auto rowOf = [](const IntercomChannelsModel& model, int64_t id) {
        for (const auto& row : model.rows)
            if (row.id == id) return row;
        return IntercomChannelsModel::Row{};
    };
    const IntercomChannelsModel all(index, FileNotes{}, Query(""));
    const IntercomChannelsModel::Row stageRow = rowOf(all, stage.id);
    const IntercomChannelsModel::Row hebrewRow = rowOf(all, hebrew.id);
    const IntercomChannelModel stagePage(index, stage);
    // A line feed ends each name, so expecting "Desk\n" below also proves that nothing trails the
    // role's name in its cell.
    std::string roleCells;
    for (const auto& row : stagePage.rows) roleCells += row.role.text() + "\n";

    // The model takes pointers, and these lead into the index's departments, so the index has to
    // outlive both this vector and the model.
    std::vector<const IntercomDepartment*> departments;
    for (const IntercomDepartment& department : index.departments()) departments.push_back(&department);
    const IntercomRolesModel roles(index, departments, Query(""), nullptr);
    std::string roleNames, keyTexts;
    for (const auto& block : roles.blocks)
        for (const auto& row : block.rows) {
            roleNames += row.name.text.text() + "\n";
            // A row's keys come as lines of cells, and a cell may be empty, so each one is tested
            // before its text is read.
            for (const auto& line : row.keys)
                for (const auto& cell : line)
                    if (cell) keyTexts += cell->text.text() + "\n";
        }

    expectShown({
        {"channel list", stageRow.name.text, "Stage\uFFFDMain"},
        {"channel list", hebrewRow.name.text, "\u2068" + shalom + "\u2069"},
        {"channel tooltip", stageRow.toolTip, "has Stage\uFFFDMain, key by key"},
        {"channel tooltip", hebrewRow.toolTip, "has \u2068" + shalom + "\u2069, key by key"},
        {"channel page title", stagePage.title, "Stage\uFFFDMain"},
        {"channel page roles", roleCells, "LX\uFFFDDesk\n"},
        {"roles page names", roleNames, "LX\uFFFDDesk\n"},
        {"roles page keys", keyTexts, "Stage\uFFFDMain"},
        {"role page subtitle", IntercomRolePageModel::subtitleOf(follow, nullptr),
         "Pack\uFFFD7, \u2068" + shalom + " 8\u2069"},
    });
    // Stronger than the search above: the title is the shown name and nothing more.
    EXPECT_EQ(stagePage.title, "Stage\uFFFDMain");

    // Searched, the mark covers the query in the text as shown: after the
    // replacement character, and inside the isolate marks.
    const IntercomChannelsModel main(index, FileNotes{}, Query("main"));
    // Start and length in UTF-16 units: "Stage" takes 5 and U+FFFD one, so "Main" starts at 6 and
    // runs for 4. The lower-case query also shows that case is ignored.
    EXPECT_EQ(rowOf(main, stage.id).name.highlight, (Utf16Range{6, 4}));
    const IntercomChannelsModel hebrewSearch(index, FileNotes{}, Query(shalom));
    // The opening mark takes unit 0, so the four Hebrew letters start at 1 and the closing mark
    // stays outside the highlight.
    EXPECT_EQ(rowOf(hebrewSearch, hebrew.id).name.highlight, (Utf16Range{1, 4}));

    // The lists write the names as the save does.
    const std::string list = CSV::intercomChannels(index, FileNotes{});
    // The export has to keep the bell itself; the two checks after it rule out both things the
    // pages add, the replacement character and the isolate.
    EXPECT_NE(list.find("Stage\aMain"), std::string::npos);
    EXPECT_EQ(list.find("\uFFFD"), std::string::npos);
    EXPECT_EQ(list.find("\u2068"), std::string::npos);
}

TEST(IsolatedLabels, IntercomSidebarShowsAChannelsBellAsAReplacement) {
    intercomtest::ShowOptions options;
    options.firstChannelLabel = "Production\a1";
    const auto file = test::saveFile(options);
    // An empty query finds the row but marks nothing. For "1" the mark starts at 11: ten letters
    // of "Production" and one unit for the replacement character come before it.
    const struct {
        const char* query;
        std::optional<Utf16Range> highlight;
    } cases[] = {{"", std::nullopt}, {"production", Utf16Range{0, 10}}, {"1", Utf16Range{11, 1}}};
    for (const auto& c : cases) {
        const IntercomSidebarModel sidebar(*file, Query(c.query), std::nullopt);
        // Found by its item, not its text, since the text is what is under test. The pointer leads
        // into this pass's sidebar and must not be kept beyond it.
        const IntercomSidebarModel::Row* row = nullptr;
        for (const auto& section : sidebar.sections)
            for (const auto& each : section.rows)
                if (each.item == IntercomItem::channel(1)) row = &each;
        ASSERT_NE(row, nullptr) << c.query;
        EXPECT_EQ(row->text, "Production\uFFFD1") << c.query;
        EXPECT_EQ(row->highlight, c.highlight) << c.query;
    }
}

TEST(IsolatedLabels, DanteLabelsShowControlsAsReplacementsAndRightToLeftNamesApart) {
    // B listens to two absent transmitters.
    Preset preset = patchrig::preset({"A", "B"}, {{"Old\aRack", "B", 1}, {shalom, "B", 1}});
    // This device appears in neither subscription above, so it can be renamed without changing who
    // listens to whom.
    preset.devices[0].name = "Stage\aRack";
    PresetIndex index(std::move(preset));
    const Device& stage = *index.device("Stage\aRack");
    // The model is a temporary that lasts until the end of this statement. The text is therefore
    // copied into a string; a reference to the fact would be left dangling.
    const std::string absent = fact(OverviewModel::build(index), "Absent when saved").value.text();
    // The match in this row is a start and an end in bytes, not a start and a length: "Stage"
    // takes 5 bytes and U+FFFD 3, so "Rack" runs from 8 to 12. The same mark as a Utf16Range would
    // be {6, 4}.
    const DanteSidebarModel::DeviceRow row = DanteSidebarModel::deviceRow(index, stage, Query("rack"));
    expectShown({
        {"overview, absent transmitters", absent, "Old\uFFFDRack"},
        {"overview, absent transmitters", absent, "\u2068" + shalom + "\u2069"},
        {"sidebar", row.name.text, "Stage\uFFFDRack"},
        {"search row", SearchHits::deviceTitle(stage), "Stage\uFFFDRack"},
    });
    // The mark covers "Rack" after the three bytes of U+FFFD.
    EXPECT_EQ(row.name.match, (TextRange{8, 12}));

    // The lists write the names as the preset does.
    const std::string list = CSV::patchList(index);
    // The raw bell shows that the export reads the preset's name and not the text made for the
    // overview.
    EXPECT_NE(list.find("Old\aRack"), std::string::npos) << list;
    EXPECT_EQ(list.find("\u2068"), std::string::npos) << list;
}

TEST(IsolatedLabels, ConsoleLabelsShowControlsAsReplacementsAndRightToLeftNamesApart) {
    const Bytes bytes = fixtures::richSession();
    DigicoSession session = DigicoParser::parse(ByteView(bytes.data(), bytes.size()));
    for (DigicoDevice& device : session.devices)
        if (device.name == "Stage Rack 1") device.name = "Stage\aRack " + shalom;
    const ConsoleIndex index(std::move(session));
    const DigicoDevice* rack = nullptr;
    for (const DigicoDevice& device : index.session().devices)
        if (device.name == "Stage\aRack " + shalom && !device.outputs.empty()) rack = &device;
    ASSERT_NE(rack, nullptr);
    // The name mixes Latin and Hebrew letters. It is isolated as a whole, not just its Hebrew
    // part, and the bell is replaced inside the marks.
    const std::string shown = "\u2068Stage\uFFFDRack " + shalom + "\u2069";

    // The renamed device exists in the index built above, not in a change to the sample file
    // passed beside it, so finding the new name among the rows shows that they are filled from the
    // index.
    const ConsoleSidebarModel sidebar(*test::richSessionFile(), &index);
    std::string sidebarRows;
    for (const auto& section : sidebar.sections)
        for (const auto& row : section.rows) sidebarRows += row.title.text() + "\n";
    const ConsoleIOModel io(index, {rack}, Query(""), true);
    ASSERT_FALSE(io.tables.empty());
    expectShown({
        {"sidebar", sidebarRows, shown + "\n"},
        {"I/O table", io.tables.back().title, shown + " \u00B7 outputs"},
        {"socket", index.label(rack->outputs.front().id, ConsoleIndex::Names::isolated), shown + " \u00B7 "},
    });
    // The lists write the name as the session does.
    EXPECT_EQ(index.label(rack->outputs.front().id), "Stage\aRack " + shalom + " \u00B7 " + rack->outputs.front().name);
}


// Strips, sections and sockets named with a bell, NEL, CSI, DEL and a tab,
// as the Channels, Outputs, I/O and overview pages show them: each control
// as U+FFFD, as the EQ sheet's title already did, never a box or a tab's gap.
TEST(IsolatedLabels, ConsolePagesShowEveryControlInANameAsAReplacement) {
    // Builds a strip from the fields these pages read. The last argument is the id of the socket
    // feeding it; left out, the strip has no main input, as with the aux below.
    const auto strip = [](int64_t id, int64_t number, std::string name, std::optional<int64_t> main = std::nullopt) {
        DigicoStrip s;
        s.id = id;
        s.number = number;
        s.name = std::move(name);
        s.main = main;
        return s;
    };
    DigicoSession session;
    // The ids tie the pages together: a strip whose main is 0x1E01 is fed by this input, so its
    // cell reads rack name, dot, socket name. 0x5001 is the output looked up at the end. The split
    // after \x7F keeps the digit 1 out of the hex escape.
    session.devices.push_back({"Stage\aRack", 30, 80, {{0x1E01, 1, "In\x7F" "1"}}, {{0x5001, 1, "Out\u0085" "1"}}});
    // Made on its own because the stereo flag has to be set before the strip goes into its
    // section. The flag adds " (stereo)" after the shown name.
    DigicoStrip hihat = strip(0x0102, 2, "Hi\tH\x7Ft", 0x1E01);
    hihat.stereo = true;
    session.sections.push_back({ConsoleWords::channels, "Input\u009BChannels",
                                {strip(0x0101, 1, "Ki\ak\u0085In", 0x1E01), hihat}});
    session.sections.push_back({ConsoleWords::matrixIn, "Matrix\aInputs", {strip(0x0F01, 1, "Mx\aIn", 0x1E01)}});
    session.sections.push_back({ConsoleWords::talkbackIn, "Talkback\aInput", {strip(0x0C01, 1, "Tb\x7FIn", 0x1E01)}});
    session.sections.push_back({ConsoleWords::aux, "Aux\tOutputs", {strip(0x0501, 1, "Mon\u009B" "2")}});
    const ConsoleIndex index(std::move(session));
    // Taken from the index, as the local session has been moved from. The reference and the
    // pointers made from it depend on the index staying alive.
    const DigicoDevice& rack = index.session().devices.front();

    const ConsoleChannelsModel channels(index, Query(""), true);
    const ConsoleOutputsModel outputs(index, Query(""), true);
    const ConsoleIOModel io(index, {&rack}, Query(""), true);
    const ConsoleOverviewModel overview(*test::richSessionFile(), &index);
    // The table below reads rows, optional tables and list positions directly, so their presence
    // and sizes are settled first. Two I/O tables are expected for the rack: inputs at 0 and
    // outputs at 1.
    ASSERT_EQ(channels.channels.rows.size(), 2u);
    ASSERT_TRUE(channels.matrixInputs && channels.talkbackInput);
    ASSERT_EQ(outputs.tables.size(), 1u);
    ASSERT_EQ(io.tables.size(), 2u);
    ASSERT_TRUE(overview.devices);

    // Here the whole text is compared, not a part of it, so a leftover control, a doubled
    // replacement or a stray isolate mark would each fail. None of these names holds right-to-left
    // text, hence no marks in the expected column.
    const struct {
        const char* where;
        LabelText text;
        std::string shown;
    } cases[] = {
        {"channel name", channels.channels.rows[0].cells[1].text, "Ki\uFFFDk\uFFFDIn"},
        {"stereo channel name", channels.channels.rows[1].cells[1].text, "Hi\uFFFDH\uFFFDt (stereo)"},
        {"channel input", channels.channels.rows[0].cells[2].text, "Stage\uFFFDRack \u00B7 In\uFFFD1"},
        {"channels title", channels.channels.title, "Input\uFFFDChannels"},
        {"matrix input name", channels.matrixInputs->rows[0][1], "Mx\uFFFDIn"},
        {"matrix inputs title", channels.matrixInputs->title, "Matrix\uFFFDInputs"},
        {"talkback name", channels.talkbackInput->rows[0][1], "Tb\uFFFDIn"},
        {"talkback title", channels.talkbackInput->title, "Talkback\uFFFDInput"},
        {"aux name", outputs.tables[0].rows[0].cells[1].text, "Mon\uFFFD2"},
        {"aux title", outputs.tables[0].title, "Aux\uFFFDOutputs"},
        {"input socket", io.tables[0].rows[0][0], "In\uFFFD1"},
        {"output socket", io.tables[1].rows[0][0], "Out\uFFFD1"},
        {"I/O page title", io.title, "Stage\uFFFDRack"},
        {"I/O table title", io.tables[0].title, "Stage\uFFFDRack \u00B7 inputs"},
        {"overview devices", overview.devices->rows[0][0], "Stage\uFFFDRack"},
        {"EQ sheet title", consoleEQTitle(index, index.session().sections[0].strips[1]), "2 Hi\uFFFDH\uFFFDt \u00B7 EQ"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.value, c.shown) << c.where;
    // The title can also be had without building the page, and both ways have to give the same
    // text.
    EXPECT_EQ(ConsoleIOModel::titleOf({&rack}), io.title);

    // What the lists read keeps the session's own names.
    EXPECT_EQ(index.nameText(index.session().sections[0].strips[0]), "Ki\ak\u0085In");
    EXPECT_EQ(index.label(0x5001), "Stage\aRack \u00B7 Out\u0085" "1");
}


// Cues, groups, macros, an engine's report and a log's loads holding a bell,
// NEL, CSI, DEL, a right-to-left override and a line feed, as the Cues,
// Macros, Engine, Session loads and overview pages show them: each control as
// U+FFFD, each text with an override kept to itself so our words after it
// keep their order, and a cue's note keeping the lines its user typed.
TEST(IsolatedLabels, ConsoleCueMacroEngineAndLoadPagesShowEveryControlAsAReplacement) {
    // The id is derived from the number, 1 giving 0x0101, so the four strips below have distinct
    // ids without spelling them out.
    const auto strip = [](int64_t number, std::string name) {
        DigicoStrip s;
        s.id = 0x0100 + number;
        s.number = number;
        s.name = std::move(name);
        return s;
    };
    const auto cue = [](int64_t number, std::string name, int64_t group, std::string note) {
        DigicoCue c;
        c.id = c.number = number;
        c.name = std::move(name);
        c.group = group;
        c.note = std::move(note);
        c.stored = "2024-03-14 09:00";
        return c;
    };
    const Bytes osc = {0, 0, 209, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, '/', 'a', '\a', '\n', 'b'};
    DigicoSession session;
    session.devices.push_back({"Stage\aRack", 30, std::nullopt, {{0x1E01, 1, "In\x7F" "1"}}, {}});
    // Strips 2 and 3 have no name. The mute of 1 to 4 quotes just the names at its two ends, so
    // the middle ones do not matter to the expected text.
    session.sections.push_back({ConsoleWords::channels, "Input\u009BChannels",
                                {strip(1, "Ki\u202Eck"), strip(2, ""), strip(3, ""), strip(4, "Sn\aare")}});
    // Cues refer to groups by position counted from 1: group 1 is the first name here and 2 the
    // second. In the picker they stand at 1 and 2 as well, behind an item at 0, each followed by
    // its number of cues.
    session.groups = {"Band\u0085" "A", "Old \u202EGroup"};
    // A line feed is treated by where it stands: the first cue's note keeps it as a line break,
    // while in the second cue's name it becomes U+FFFD like any other control.
    session.cues = {cue(100, "Walk\ain", 1, "house\x7F" "half\nthen \u009Bgo"), cue(200, "Spe\nech", 2, "")};
    DigicoMacro drums;
    drums.id = 1;
    // The name is shown on two lines, parted at the comma. NEL, though a line break in some
    // settings, does not part it and is replaced like the rest.
    drums.name = "Drums\u0085on, Mute\x7F" "all";
    drums.mark = 3;
    using fixtures::controlCommand;
    // The fourth and fifth arguments are the first and last strip, and 1.0f against 0.0f is what
    // turns "Mute on" into "Mute off". No strip has number 7 or 8, so that command falls back to
    // the section's name, while the last argument of the third command is a socket id and is shown
    // as the socket's label.
    drums.commands = {controlCommand(1, 3074, 0, 1, 4, 1.0f), controlCommand(1, 270, 0, 1, 1, 1.0f),
                      controlCommand(1, 256, 0, 4, 4, 0.0f, 0x1E01), controlCommand(1, 3074, 0, 7, 8, 0.0f), osc};
    session.macros = {drums};
    const ConsoleIndex index(std::move(session));

    ConsoleEngine engine;
    engine.serial = "SD7Q\a1";
    engine.hostName = "ENGINE \u202EA";
    engine.manufacturer = "Adv\x7F" "antech";
    // One of these two settings gets a row in the settings table, the session file's path, which
    // is why a single row is expected there.
    engine.settings = {{"NetworkID", "0"}, {"SessionFileName", "D:\\Show\n.ses"}};
    engine.adapters = {{"eth0", "Intel\u009BLAN", "00:11", "10.0.0.2\a", "255.0.0.0", "", "no"}};
    engine.neighbours = {{"10.0.0.9", "aa\u0085" "bb"}};
    engine.fpgas = {{1, true, "2021\a03", 55}};
    // The marks go around the loop's name alone, leaving our words "Optocore loop" before it
    // outside.
    engine.loops = {{"A\u202E", true, "2.5G\x7F", std::nullopt}};

    // Loads as the log reads them (Latin-1: no override, no line feed in a
    // line), and written by hand with both.
    const std::string logText =
        test::logLine("14/03/2024", "08:00:00", "starting software version 14\a45 on Engine A") +
        test::logLine("14/03/2024", "09:00:00", "loading session D:\\Sh\x85ows\\Gala\x9B.ses") +
        test::logLine("14/03/2024", "09:30:00", "** System Alert: fan\x7F" "2\tstopped");
    const auto logFile = test::logFileOf(logText, "show\u202E\n.log");
    ASSERT_TRUE(logFile && logFile->log());
    ConsoleLog written;
    // The path is cut at its last backslash before either part is isolated: the folder holds the
    // override and gets marks, while the file name has just a line feed and a NEL to replace and
    // stays bare.
    written.loads.push_back({1, "2024-03-14 09:00:00", "D:\\Sh\aows\\Tour\u202E\\Ga\nla\u0085.ses", std::nullopt,
                             ConsoleSessionLoad::Role::standby, false, std::nullopt});
    // This later load comes first in the list, as row 0, and shows the name from its last field
    // instead of the "_session.ses" it was loaded from.
    written.loads.push_back({2, "2024-03-14 10:00:00", "d:\\sd7q\\_session.ses", std::nullopt,
                             ConsoleSessionLoad::Role::master, true, "D:\\Shows\\Ga\x7F" "la.ses"});

    const ConsoleCuesModel cues(index, Query(""), 0);
    const ConsoleMacrosModel macros(index, Query(""));
    // The page draws on both arguments: the version 14.45, with a bell where the dot is written
    // here, stands in the log's first line, while the serial and the tables of adapters and loops
    // come from the engine.
    const ConsoleEngineModel enginePage(*logFile, engine);
    // Both loads models get the same file, but the rows follow the log passed second: the two
    // loads written by hand here, the single one read from the file next.
    const ConsoleLoadsModel loads(*logFile, written, Query(""));
    const ConsoleLoadsModel loggedLoads(*logFile, *logFile->log(), Query(""));
    const ConsoleOverviewModel overview(*logFile, nullptr);
    // These sizes are fixed before the table below is built, because building it reads each
    // position at once, before a single comparison is made.
    ASSERT_EQ(cues.rows.size(), 2u);
    ASSERT_EQ(cues.groupItems.size(), 3u);
    ASSERT_EQ(macros.banks.size(), 1u);
    ASSERT_EQ(macros.banks[0].keys.size(), 1u);
    ASSERT_EQ(macros.banks[0].keys[0].on.size(), 1u);
    const ConsoleMacrosModel::Macro& macro = macros.banks[0].keys[0].on[0];
    ASSERT_EQ(macro.nameLines.size(), 2u);
    ASSERT_EQ(macro.commands.size(), 5u);
    ASSERT_EQ(enginePage.tables.size(), 5u);
    ASSERT_EQ(enginePage.tables[4].rows.size(), 1u);
    ASSERT_EQ(loads.size(), 2u);
    ASSERT_EQ(loggedLoads.size(), 1u);
    ASSERT_TRUE(overview.latestLoads && overview.lastDayAlerts);
    ASSERT_EQ(overview.latestLoads->rows.size(), 1u);
    ASSERT_EQ(overview.lastDayAlerts->rows.size(), 1u);
    ASSERT_EQ(overview.logTiles.size(), 5u);

    // Two of the macro's commands quote this strip, at the start of a range and alone, and both
    // must isolate the name without taking in the number before it.
    const std::string kick = "\u2068Ki\u202Eck\u2069";
    // An override brings isolate marks and a control alone does not, so "Walk" with its bell is
    // bare while "Old Group" is wrapped. Counts and other words of ours have to stay outside the
    // marks.
    const struct {
        const char* where;
        LabelText text;
        std::string shown;
    } cases[] = {
        {"cue name", cues.rows[0].name, "Walk\uFFFDin"},
        {"cue name with a line feed", cues.rows[1].name, "Spe\uFFFDech"},
        {"cue group", cues.rows[0].group, "Band\uFFFDA"},
        {"cue group with an override", cues.rows[1].group, "\u2068Old \u202EGroup\u2069"},
        {"cue note", cues.rows[0].note, "house\uFFFDhalf\nthen \uFFFDgo"},
        {"group picker", cues.groupItems[1].title, "Band\uFFFDA  (1)"},
        {"group picker with an override", cues.groupItems[2].title, "\u2068Old \u202EGroup\u2069  (1)"},
        {"macro name", macro.nameLines[0], "Drums\uFFFDon"},
        {"macro name, second line", macro.nameLines[1], "Mute\uFFFDall"},
        {"macro mute", macro.commands[0], "Mute on: 1\u20134 (" + kick + " \u2026 Sn\uFFFDare)"},
        {"macro alt input", macro.commands[1], "Alt input: 1 " + kick},
        {"macro input", macro.commands[2], "Input from Stage\uFFFDRack \u00B7 In\uFFFD1: 4 Sn\uFFFDare"},
        {"macro strips on no strip", macro.commands[3], "Mute off: Input\uFFFDChannels 7\u20138"},
        {"macro OSC", macro.commands[4], "OSC /a\uFFFD\uFFFDb"},
        {"engine title", enginePage.title, "Engine A \u00B7 SD7Q\uFFFD1"},
        {"engine serial", enginePage.tables[0].rows[0][1], "SD7Q\uFFFD1"},
        {"engine host", enginePage.tables[0].rows[1][1], "\u2068ENGINE \u202EA\u2069"},
        {"engine software", enginePage.tables[0].rows[2][1], "14\uFFFD45"},
        {"engine PC", enginePage.tables[0].rows[7][1], "Adv\uFFFDantech"},
        {"adapter", enginePage.tables[1].rows[0][0], "Intel\uFFFDLAN"},
        {"adapter address", enginePage.tables[1].rows[0][1], "10.0.0.2\uFFFD"},
        {"neighbour", enginePage.tables[2].rows[0][1], "aa\uFFFDbb"},
        {"FPGA date", enginePage.tables[3].rows[1][2], "2021\uFFFD03"},
        {"loop", enginePage.tables[3].rows[2][0], "Optocore loop \u2068A\u202E\u2069"},
        {"loop speed", enginePage.tables[3].rows[2][2], "2.5G\uFFFD"},
        {"setting", enginePage.tables[4].rows[0][1], "D:\\Show\uFFFD.ses"},
        {"load received", loads.row(0).session, "Ga\uFFFDla.ses"},
        {"load", loads.row(1).session, "Ga\uFFFDla\uFFFD.ses"},
        {"load folder", loads.row(1).how, "from its own disk (\u2068D:\\Sh\uFFFDows\\Tour\u202E\u2069)"},
        {"logged load", loggedLoads.row(0).session, "Gala\uFFFD.ses"},
        {"logged load folder", loggedLoads.row(0).how, "from its own disk (D:\\Sh\uFFFDows)"},
        // A file's name drops its overrides, so it cannot read as another name.
        {"overview title", overview.title, "show\uFFFD.log"},
        {"overview software", overview.logTiles[0].value, "14\uFFFD45"},
        {"overview load", overview.latestLoads->rows[0][1], "Gala\uFFFD.ses"},
        {"overview alert", overview.lastDayAlerts->rows[0][1], "** System Alert: fan\uFFFD2\uFFFDstopped"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.value, c.shown) << c.where;

    // Searched, the mark covers the query in the text as shown: after the
    // replacement character, and inside the isolate marks.
    const ConsoleCuesModel walk(index, Query("in"), 0);
    ASSERT_EQ(walk.rows.size(), 1u);
    // "Walk" takes 4 units and the replacement character one, so "in" starts at 5. The highlight
    // is worked out from the shown text, not from the cue's raw name.
    EXPECT_EQ(highlightRange(walk.rows[0].name.text(), Query("in")), (Utf16Range{5, 2}));
    // The search reaches group names too: no cue is called "group", yet one row remains. The
    // opening mark, "Old " and the override take 1 + 4 + 1 units, so the highlight starts at 6.
    const ConsoleCuesModel group(index, Query("group"), 0);
    ASSERT_EQ(group.rows.size(), 1u);
    EXPECT_EQ(highlightRange(group.rows[0].group.text(), Query("group")), (Utf16Range{6, 5}));

    // What the lists read keeps the session's own texts.
    EXPECT_EQ(index.commandText(osc), "OSC /a\a\nb");
    // The same sentence as on the Macros page but with raw names: the words are shared, while
    // marks and replacements belong to the shown form.
    EXPECT_EQ(index.commandText(drums.commands[0]), "Mute on: 1\u20134 (Ki\u202Eck \u2026 Sn\aare)");
    EXPECT_EQ(index.groupName(index.session().cues[1]), "Old \u202EGroup");
}

}  // namespace
}  // namespace rigmere
