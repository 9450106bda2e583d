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
#include "windows/console/model/ConsoleIOModel.h"
#include "windows/dante/model/OverviewModel.h"
#include "windows/intercom/model/IntercomChannelsModel.h"
#include "windows/intercom/model/IntercomRolePageModel.h"
#include "windows/switches/model/SwitchPageModel.h"

namespace rigmere {
namespace {

// "Old Rack" with an override before its last word: shown raw inside a
// label, it turns the rest of the label around.
const std::string overridden = "Old \u202ERack";

std::string isolate(const std::string& name) { return "\u2068" + name + "\u2069"; }

struct Label {
    const char* where;
    std::string text;
    std::string name;        // the file's name the label quotes
    std::string followedBy;  // our words right after it, if any
};

void expectIsolated(const std::vector<Label>& labels) {
    for (const Label& label : labels) {
        const size_t at = label.text.find(isolate(label.name));
        ASSERT_NE(at, std::string::npos) << label.where << ": " << label.text;
        EXPECT_EQ(label.text.compare(at + isolate(label.name).size(), label.followedBy.size(), label.followedBy), 0)
            << label.where << ": " << label.text;
    }
}

const OverviewModel::Fact& fact(const OverviewModel& model, const std::string& title) {
    for (const auto& f : model.facts)
        if (f.caption == title) return f;
    static const OverviewModel::Fact none{};
    return none;
}

TEST(IsolatedLabels, DanteLabelsKeepEachNameToItself) {
    // B listens to the absent transmitter; A is the preferred leader.
    Preset preset = patchrig::preset({"A", "B"}, {{overridden, "B", 1}, {"A", "B", 1}});
    preset.devices[0].preferredMaster = "true";
    preset.devices[1].preferredMaster = "true";
    preset.devices[1].name = "B \u202E2";
    for (RxChannel& rx : preset.devices[1].rxChannels) rx.name = "Mon \u202EIn";
    const std::string b = preset.devices[1].name;
    PresetIndex index(std::move(preset));

    const OverviewModel overview = OverviewModel::build(index);
    const Device& receiver = *index.device(b);
    const FlowLayout flow(receiver, index, true);
    ASSERT_EQ(flow.sourceLinks().size(), 2u);

    expectIsolated({
        {"overview, absent transmitters", fact(overview, "Absent when saved").value, overridden,
         " \u2014 named by subscriptions"},
        {"overview, preferred leaders", fact(overview, "Preferred leader").value, b, ""},
        {"flow diagram tooltip", flow.sourceLinks()[0].tooltip, "Mon \u202EIn", "@"},
        {"flow diagram tooltip", flow.sourceLinks()[0].tooltip, b, ""},
    });
    EXPECT_EQ(fact(overview, "Preferred leader").value, "A, " + isolate(b));

    // The lists write the names as the preset does.
    for (const std::string& list : {CSV::patchList(index), CSV::sources(index), CSV::devices(index)}) {
        EXPECT_EQ(list.find("\u2068"), std::string::npos) << list;
        EXPECT_NE(list.find(b), std::string::npos) << list;
    }
}

TEST(IsolatedLabels, IntercomLabelsKeepEachNameToItself) {
    IntercomSystem system = testing::exampleSystem();
    system.fileName = "show \u202Eacc.cca";
    system.saved = Instant{1'750'000'000'000'000};
    system.channels[1].name = "Stage \u202EMain";
    system.channels[1].ports = {{"4W \u202E2", "Talk"}};
    system.roles[0].name = "LX \u202EDesk";
    system.roles[2].units = {"Pack \u202E7", "Pack 8"};
    system.events = {{"LX \u202EDesk", "GPO 1", "", "close relay"}};
    const IntercomRole follow = system.roles[2];
    const IntercomIndex index(system);

    const IntercomChannelModel channel(index, index.system().channels[1]);
    const IntercomChannelsModel channels(index, FileNotes{}, Query(""));
    const IntercomChannelsModel::Row* stage = nullptr;
    for (const auto& row : channels.rows)
        if (row.id == index.system().channels[1].id) stage = &row;
    ASSERT_NE(stage, nullptr);
    std::string facts;
    for (const std::string& sentence : index.facts(nullptr)) facts += sentence + "\n";

    expectIsolated({
        {"role page subtitle", IntercomRolePageModel::subtitleOf(follow, nullptr), "Pack \u202E7", ", "},
        {"channel page subtitle", channel.subtitle, "4W \u202E2", " (Talk only)"},
        {"channel tooltip", stage->toolTip, "Stage \u202EMain", ", key by key"},
        {"compare line", IntercomCompareView::line(index.system()), "show \u202Eacc.cca", ""},
        {"overview facts", facts, "LX \u202EDesk", "."},
    });

    // The lists write the names as the save does.
    const std::string list = CSV::intercomChannels(index, FileNotes{});
    EXPECT_EQ(list.find("\u2068"), std::string::npos) << list;
    EXPECT_NE(list.find("Stage \u202EMain"), std::string::npos) << list;
    EXPECT_NE(list.find("4W \u202E2"), std::string::npos) << list;
}

TEST(IsolatedLabels, ConsoleAndSwitchLabelsKeepEachNameToItself) {
    const Bytes bytes = fixtures::richSession();
    DigicoSession session = DigicoParser::parse(ByteView(bytes.data(), bytes.size()));
    for (DigicoDevice& device : session.devices)
        if (device.name == "Stage Rack 1") device.name = "Stage \u202ERack";
    const ConsoleIndex index(std::move(session));
    const DigicoDevice* rack = nullptr;
    for (const DigicoDevice& device : index.session().devices)
        if (device.name == "Stage \u202ERack" && !device.outputs.empty()) rack = &device;
    ASSERT_NE(rack, nullptr);
    const int64_t socket = rack->outputs.front().id;
    const ConsoleIOModel io(index, {rack}, Query(""), true);
    ASSERT_FALSE(io.tables.empty());

    SwitchConfig sw = switchtest::named("Stage Left", "sl \u202Egfc.cfg");
    sw.location = "Rack \u202E3";
    sw.serial = "S-1";

    expectIsolated({
        {"console socket", index.label(socket, ConsoleIndex::Names::isolated), "Stage \u202ERack", " \u00B7 "},
        {"console I/O table", io.tables.back().title, "Stage \u202ERack", " \u00B7 outputs"},
        {"switch page subtitle", SwitchPageModel::rows(sw).heading.subtitle, "sl \u202Egfc.cfg", " \u00B7 "},
        {"switch page subtitle", SwitchPageModel::rows(sw).heading.subtitle, "Rack \u202E3", "\n"},
    });

    // The lists write the names as the session does.
    EXPECT_EQ(index.label(socket), "Stage \u202ERack \u00B7 " + rack->outputs.front().name);
}

}  // namespace
}  // namespace rigmere
