// Two switches of one host name: where a page shows only a switch's name, it
// adds the model, and where the model is shared too, which of them it is.
#include <gtest/gtest.h>

#include "SwitchModelData.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchSidebarModel.h"

namespace rigmere {
namespace {

SwitchConfig foh(const std::string& file, const std::string& model, const std::string& firmware = "1.0") {
    SwitchConfig sw = switchtest::named("FOH", file);
    sw.model = model;
    sw.firmware = firmware;
    return sw;
}

// FOH (GS724TP), FOH (M4250), FOH (GS724TP) and Stage.
std::shared_ptr<const SwitchRig> rig(const std::string& firstFirmware = "1.0", bool third = true) {
    std::vector<SwitchConfig> switches{foh("foh-a.cfg", "GS724TP", firstFirmware), foh("foh-b.cfg", "M4250")};
    if (third) switches.push_back(foh("foh-c.cfg", "GS724TP"));
    switches.push_back(switchtest::named("Stage", "stage.cfg"));
    return switchtest::rigOf(std::move(switches));
}

const std::vector<std::string> titles{"FOH · GS724TP · 1 of 2", "FOH · M4250", "FOH · GS724TP · 2 of 2", "Stage"};

TEST(SwitchTitles, SidebarAndSpanningTreeRowsTellSwitchesOfOneNameApart) {
    const auto stage = rig();
    std::vector<std::string> sidebar;
    const SwitchSidebarModel model(*stage, Query());
    for (const auto& row : model.sections.back().rows) sidebar.push_back(row.title.text);
    EXPECT_EQ(sidebar, titles);

    std::vector<std::string> spanningTree;
    const SwitchMulticastRows rows(*stage);
    for (const auto& row : rows.spanningTree()) spanningTree.push_back(row.at(0));
    EXPECT_EQ(spanningTree, titles);
}

// Compare rows name a switch as the rig that holds it does: a removed switch
// as the older, any other as the newer.
TEST(SwitchTitles, CompareRowsNameTheSwitchAsItsRigDoes) {
    struct Case {
        const char* what;
        std::shared_ptr<const SwitchRig> older, newer;
        std::vector<std::string> rows;  // switch | change | what
    } cases[] = {
        {"the first GS724TP's firmware", rig(), rig("1.1"), {"FOH · GS724TP · 1 of 2|Changed|Firmware"}},
        {"the second GS724TP removed", rig(), rig("1.0", false), {"FOH · GS724TP · 2 of 2|Removed|FOH"}},
        {"the second GS724TP added", rig("1.0", false), rig(), {"FOH · GS724TP · 2 of 2|Added|FOH"}},
        {"a rig compared with itself", rig(), rig(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchCompareModel compare(c.newer);
        compare.set(c.older, true);
        const SwitchComparePageModel page(compare, Query());
        ASSERT_TRUE(page.changes);
        std::vector<std::string> rows;
        for (const auto& row : page.changes->rows) rows.push_back(row.at(0) + "|" + row.at(3) + "|" + row.at(2));
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
}  // namespace rigmere
