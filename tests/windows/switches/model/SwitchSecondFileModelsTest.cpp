#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SwitchModelData.h"
#include "switches/EngageReader.h"
#include "util/UserError.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/switches/model/SwitchFolderModel.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchLinksModel.h"
#include "windows/switches/model/SwitchTopologyModel.h"

using namespace rigmere;

namespace {

// Answers a path with what a test planted for it: a rig, another kind of
// file (null) or a read failure.
SwitchOpener opener(std::map<std::string, std::shared_ptr<const SwitchRig>> files) {
    return [files = std::move(files)](const std::string& path) -> std::shared_ptr<const SwitchRig> {
        auto found = files.find(path);
        if (found == files.end()) throw UserError("The file could not be read.");
        return found->second;
    };
}

}  // namespace

TEST(SwitchCompareModel, LoadsTheOlderSideAndSwapsIt) {
    auto after = switchtest::riverside(true);
    auto before = switchtest::riverside(false);
    SwitchCompareModel model(after);
    EXPECT_FALSE(model.changes());
    const auto open = opener({{"/saves/before", before}, {"/saves/show.xml", nullptr}});

    model.load("/saves/show.xml", open);
    EXPECT_EQ(model.errorMessage(), "show.xml holds no NETGEAR switch configuration to compare with.");
    EXPECT_FALSE(model.changes());

    model.load("/saves/before", open);
    ASSERT_TRUE(model.changes());
    EXPECT_EQ(*model.changes(), SwitchDiff::compare(*before, *after));
    EXPECT_TRUE(model.otherIsOlder());
    // The earlier sentence stays after a load that succeeds.
    EXPECT_TRUE(model.errorMessage());

    model.setOtherIsOlder(false);
    EXPECT_EQ(*model.changes(), SwitchDiff::compare(*after, *before));

    // A failed load keeps the comparison on the page.
    model.load("/saves/missing.cfg", open);
    EXPECT_EQ(model.errorMessage(), "missing.cfg: The file could not be read.");
    EXPECT_EQ(*model.changes(), SwitchDiff::compare(*after, *before));

    model.set(nullptr, true);
    EXPECT_FALSE(model.changes());
}

// Changes asked while an earlier comparison is still being made away from
// the window: one that a newer change overtakes stops and shows nothing of
// its own (its page is still told), the last asked shows whole, and a load
// that fails still makes the comparison it overtook. Each comparison a
// newer one replaces goes to the model's letGo, never freed where it shows.
TEST(SwitchCompareModel, AnOvertakenComparisonStopsAndWhatItReplacesIsLetGo) {
    auto after = switchtest::riverside(true);
    auto before = switchtest::riverside(false);
    SwitchCompareModel model(after);
    std::vector<ModelWork> works;
    model.setWorker([&](ModelWork work) { works.push_back(std::move(work)); });
    std::vector<std::shared_ptr<const void>> letGo;
    model.setLetGo([&](std::shared_ptr<const void> held) { letGo.push_back(std::move(held)); });
    const auto runAll = [&] {
        std::vector<ModelStep> steps;
        for (ModelWork& work : works) steps.push_back(work());
        works.clear();
        return steps;
    };

    model.set(before, true);
    for (ModelStep& step : runAll()) step();
    ASSERT_TRUE(model.changesTable());
    EXPECT_TRUE(letGo.empty());
    const auto first = model.changesTable();
    const void* firstChanges = model.sharedChanges().get();

    int told = 0;
    model.setOtherIsOlder(false, [&] { ++told; });
    model.setOtherIsOlder(true, [&] { ++told; });
    std::vector<ModelStep> steps = runAll();
    ASSERT_EQ(steps.size(), 2u);
    steps[0]();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(model.changesTable(), first) << "an overtaken comparison showed";
    EXPECT_TRUE(letGo.empty());
    steps[1]();
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(model.otherIsOlder());
    EXPECT_EQ(*model.changes(), SwitchDiff::compare(*before, *after));
    ASSERT_EQ(letGo.size(), 2u);
    EXPECT_EQ(letGo[0].get(), firstChanges);
    EXPECT_EQ(letGo[1], first);

    const auto open = opener({});
    model.setOtherIsOlder(false);
    model.load("/saves/missing.cfg", open);
    for (ModelStep& step : runAll())
        if (step) step();
    EXPECT_EQ(model.errorMessage(), "missing.cfg: The file could not be read.");
    EXPECT_FALSE(model.otherIsOlder());
    EXPECT_EQ(*model.changes(), SwitchDiff::compare(*after, *before));
    EXPECT_EQ(model.changesTable()->rows.size(), model.changes()->size());
}

TEST(SwitchTopologyModel, AWindowOfConfigurationsLoadsADrawing) {
    auto rig = switchtest::riverside();
    SwitchTopologyModel model(rig);
    EXPECT_TRUE(model.wantsDrawing());
    EXPECT_FALSE(model.engage());
    EXPECT_FALSE(model.comparison());
    const auto open = opener({{"/x/riverside-switches", switchtest::riverside(false)},
                              {"/x/tech.zip", switchtest::engageAlone()},
                              {"/x/show.cca", nullptr}});
    model.load("/x/riverside-switches", open);
    EXPECT_EQ(model.errorMessage(),
              "riverside-switches is not Engage's tech-support file: it holds no topology drawing.");
    model.load("/x/show.cca", open);
    EXPECT_EQ(model.errorMessage(), "show.cca is not Engage's tech-support file.");
    model.load("/x/tech.zip", open);
    EXPECT_FALSE(model.errorMessage());
    ASSERT_TRUE(model.engage());
    ASSERT_TRUE(model.comparison());
    EXPECT_EQ(*model.comparison(), EngageComparison::compare(*model.engage(), *rig));
}

// The configurations were read; it is the drawing that was not.
TEST(SwitchTopologyModel, AnUnreadableDrawingIsNamed) {
    SwitchTopologyModel model(switchtest::riverside());
    model.load("/x/site.svg", [](const std::string&) -> std::shared_ptr<const SwitchRig> {
        EngageReader::read("<svg><g></svg>");
        return nullptr;
    });
    EXPECT_EQ(model.errorMessage(), "site.svg: The topology drawing is not readable SVG.");
    EXPECT_FALSE(model.engage());
}

TEST(SwitchTopologyModel, ADrawingAloneLoadsConfigurations) {
    auto drawing = switchtest::engageAlone();
    SwitchTopologyModel model(drawing);
    EXPECT_FALSE(model.wantsDrawing());
    ASSERT_TRUE(model.engage());
    EXPECT_FALSE(model.configurations());
    const auto open = opener({{"/x/other-tech.zip", switchtest::engageAlone()},
                              {"/x/riverside-switches", switchtest::riverside()},
                              {"/x/show.cca", nullptr}});
    model.load("/x/other-tech.zip", open);
    EXPECT_EQ(model.errorMessage(), "other-tech.zip holds no switch configuration to check the drawing against.");
    model.load("/x/show.cca", open);
    EXPECT_EQ(model.errorMessage(), "show.cca holds no NETGEAR switch configuration.");
    model.load("/x/riverside-switches", open);
    EXPECT_FALSE(model.errorMessage());
    EXPECT_TRUE(model.configurations());
    EXPECT_TRUE(model.comparison());
}

TEST(SwitchTopologyModel, ARigWithBothStartsCompared) {
    auto rig = std::make_shared<const SwitchRig>(switchtest::riverside()->with(*switchtest::engageAlone()->engage()));
    SwitchTopologyModel model(rig);
    EXPECT_TRUE(model.comparison());
}

// A file's or folder's name shows without its override wherever a switch
// window names it, so "…gfc.exe" cannot read as "…exe.cfg": in the compare
// and the drawing refusals, and in the Links subtitle, which names the
// configurations by their folder.
TEST(SwitchTopologyModel, FilesAreNamedWithoutTheirOverrides) {
    auto rig = switchtest::riverside();
    SwitchCompareModel compare(rig);
    const auto open = opener({{"/x/junk-\u202Egfc.exe", nullptr}, {"/x/fest-\u202Epiz.exe", nullptr}});
    // What the refusal shows, and what a copy of it gives: the name as read.
    const auto shown = [](const std::optional<Sentence>& said) { return said ? said->text() : std::string("(none)"); };
    compare.load("/x/junk-\u202Egfc.exe", open);
    EXPECT_EQ(shown(compare.errorMessage()), "junk-gfc.exe holds no NETGEAR switch configuration to compare with.");
    EXPECT_EQ(compare.errorMessage().value_or(Sentence()).copied(),
              "junk-\u202Egfc.exe holds no NETGEAR switch configuration to compare with.");
    SwitchTopologyModel topology(rig);
    topology.load("/x/fest-\u202Epiz.exe", open);
    EXPECT_EQ(shown(topology.errorMessage()), "fest-piz.exe is not Engage's tech-support file.");
    topology.load("/x/gone-\u202Egfc.exe", open);
    EXPECT_EQ(shown(topology.errorMessage()), "gone-gfc.exe: The file could not be read.");

    auto named = std::make_shared<const SwitchRig>(
        SwitchRig(rig->source(), "Show-\u202Evsc.exe", rig->switches()).with(switchtest::engageAlone()->engage()));
    const SwitchLinksModel links(*named, SwitchTopologyModel(named), Query());
    EXPECT_NE(links.heading.subtitle.text().find(" checked against Show-vsc.exe: "), std::string::npos) << links.heading.subtitle;
}

// A second folder of configurations is claimed where it is read, away from
// the window: a folder's claim looks each of its files up on the disk, and a
// folder may hold thousands. The window holds the claim once it takes the
// result, and lets it go with the model.
TEST(SwitchSecondFileModels, AFolderReadIsClaimedWhereItIsRead) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("rigmere-second-folder-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& file : fixtures::riversideRig(false)) std::ofstream(folder / file.name) << file.text;
    const SwitchFolderModel read(folder.string());
    ASSERT_EQ(read.content(), SwitchFolderModel::Content::rig);
    const std::string member = (folder / read.rig->switches().front().key).string();
    const auto open = opener({{folder.string(), read.rig}});

    const auto claimedWhereRead = [&](auto model) {
        std::vector<ModelWork> works;
        model->setWorker([&works](ModelWork work) { works.push_back(std::move(work)); });
        model->load(folder.string(), open);
        ASSERT_EQ(works.size(), 1u);
        EXPECT_FALSE(ReadFiles::refusal(member)) << "claimed before the folder was read";
        ModelStep step = works.front()();
        EXPECT_TRUE(ReadFiles::refusal(member)) << "the folder's files were not claimed where it was read";
        step();
        EXPECT_TRUE(ReadFiles::refusal(member)) << "the model let its files go";
        step = nullptr;
        works.clear();
        model.reset();
        EXPECT_FALSE(ReadFiles::refusal(member)) << "the files stayed claimed without their model";
    };
    {
        SCOPED_TRACE("a comparison");
        claimedWhereRead(std::make_unique<SwitchCompareModel>(switchtest::riverside(true)));
    }
    {
        SCOPED_TRACE("the configurations a drawing is checked against");
        claimedWhereRead(std::make_unique<SwitchTopologyModel>(switchtest::engageAlone()));
    }
    fs::remove_all(folder);
}
