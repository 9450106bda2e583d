/*
 * Checks the records behind the device table and the patch list, built directly from an index
 * entry, and how they fill cells for which there is no data.
 */
#include "windows/dante/model/RowRecords.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

TEST(RowRecords, DeviceRowWithoutNetwork) {
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 2}, {"Ghost", "B", 1}});
    // Interface index 1 is the secondary, so the primary cell stays a dash although the device has
    // an address.
    preset.devices[0].interfaces.push_back({1, "static", "192.168.1.20"});
    preset.devices[0].modelVersion = "4.2.1";
    preset.devices[1].modelVersion = "1.0";
    preset.devices[1].modelVersionString = "1.0.3 build 7";
    PresetIndex index(std::move(preset));

    const DeviceRow a(*index.device("A"), index);
    EXPECT_EQ(a.primary, "—");
    EXPECT_NE(a.secondary, "—");
    EXPECT_EQ(a.firmware, "4.2.1");
    EXPECT_EQ(a.danteFirmware, "—");
    EXPECT_EQ(a.switchName, "—");
    EXPECT_EQ(a.port, "—");
    EXPECT_EQ(a.liveIP, "—");
    EXPECT_EQ(a.tx, 8);
    EXPECT_EQ(a.feedsOut, 2);

    // The 3 incoming are two channels from A and one from Ghost, which is absent and so the one
    // problem.
    const DeviceRow b(*index.device("B"), index);
    EXPECT_EQ(b.firmware, "1.0.3 build 7");
    EXPECT_EQ(b.subsIn, 3);
    EXPECT_EQ(b.problems, 1);
    EXPECT_EQ(b.makerModel, "Halden IO-8");
}

TEST(RowRecords, PatchRow) {
    PresetIndex index(patchrig::preset({"B"}, {{"Ghost", "B", 1}}));
    ASSERT_EQ(index.subscriptions().size(), 1u);
    const PatchRow row(index.subscriptions()[0], "SW-1 → SW-2");
    // The literal is split because a hex escape would otherwise swallow the digit 1.
    EXPECT_EQ(row.id, "B\x1f" "1");
    EXPECT_EQ(row.rxName, "In 1");
    EXPECT_EQ(row.txDevice, "Ghost");
    EXPECT_TRUE(row.problem);
    EXPECT_FALSE(row.note.empty());
    EXPECT_EQ(row.path, "SW-1 → SW-2");
}

}  // namespace
}  // namespace rigmere
