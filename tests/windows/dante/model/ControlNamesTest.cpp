// Device names holding control characters, as a support export may write
// them: every page names a device as the sidebar does, each control as
// U+FFFD, an override kept inside its name.
#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "EventLog.h"
#include "windows/dante/model/AttentionListModel.h"
#include "windows/dante/model/EventsPageModel.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/PatchPageModel.h"
#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {
namespace {

struct ControlName {
    const char* what;
    std::string name;
    std::string shown;
};

const std::vector<ControlName>& controlNames() {
    static const std::vector<ControlName> names = {
        {"BEL and ESC", "Sub\aAmp\x1B[31m", "Sub\uFFFDAmp\uFFFD[31m"},
        {"override", "Amp \u202E01", "\u2068Amp \u202E01\u2069"},
        {"line feed and tab", "two\nlines\tend", "two\uFFFDlines\uFFFDend"},
        {"DEL and C1", "x\x7Fy\u0085z", "x\uFFFDy\uFFFDz"},
        {"231 characters", std::string(231, 'n'), std::string(231, 'n')},
    };
    return names;
}

// The device of the name feeds "FOH" two channels and hears one from it.
Preset rigWith(const std::string& name) {
    Preset preset = patchrig::preset({name, "FOH"}, {{name, "FOH", 2}, {"FOH", name, 1}});
    preset.devices[0].modelName = "IO\a8";
    return preset;
}

TEST(ControlNames, EveryPageNamesTheDeviceAsTheSidebarDoes) {
    for (const ControlName& c : controlNames()) {
        const PresetIndex index(rigWith(c.name));
        const Device& device = *index.device(c.name);
        const SidebarItem item = DanteWindowModel::itemOf(index, device);

        // The sidebar, the measure.
        EXPECT_EQ(DanteSidebarModel::deviceRow(index, device, Query()).name.text, c.shown) << c.what;

        // The overview's device table: the cell, the row's menu item.
        const DeviceRow row(device, index);
        EXPECT_EQ(DeviceTableModel::text(row, DeviceTableModel::Column::name), c.shown) << c.what;
        EXPECT_EQ(DeviceTableModel::text(row, DeviceTableModel::Column::makerModel), "Halden IO\uFFFD8") << c.what;
        EXPECT_EQ(DeviceTableModel::showItem(row), "Show " + c.shown) << c.what;

        // The patch list: the receiver and the transmitter cells.
        const PatchPageModel patch(index);
        ASSERT_EQ(patch.rowCount(), 3u) << c.what;
        int asReceiver = 0, asTransmitter = 0;
        for (const PatchRow& r : patch.rows()) {
            if (r.rxDevice == c.name) {
                EXPECT_EQ(r.rxTitle, c.shown) << c.what;
                ++asReceiver;
            }
            if (r.txDevice == c.name) {
                EXPECT_EQ(r.txTitle, c.shown) << c.what;
                ++asTransmitter;
            }
        }
        EXPECT_EQ(asReceiver, 1) << c.what;
        EXPECT_EQ(asTransmitter, 2) << c.what;

        // The device page's title line.
        const DevicePageModel page(index, device, Query());
        EXPECT_EQ(page.titleName(), c.shown) << c.what;
        EXPECT_EQ(page.titleMakerModel(), "Halden IO\uFFFD8") << c.what;

        // The trail's chip and its tip.
        const SidebarItem foh = DanteWindowModel::itemOf(index, *index.device("FOH"));
        const auto trail = TrailStripModel::entries({item, foh}, foh, index);
        ASSERT_EQ(trail.size(), 2u);
        EXPECT_EQ(trail[0].name, c.shown) << c.what;
        EXPECT_EQ(trail[0].tooltip, "Back to " + c.shown) << c.what;
    }
}

// Where two devices share the name, the model that tells them apart is shown
// the same way, and the title still begins with the name as shown, which is
// what the trail's chip cuts.
TEST(ControlNames, SharedNamesAddTheModelAsShown) {
    Preset preset = rigWith("Sub\aAmp");
    Device twin = preset.devices[0];
    twin.modelName = "Rack\x1B" "2";
    preset.devices.push_back(twin);
    const PresetIndex index(std::move(preset));
    const SidebarItem first = SidebarItem::device("Sub\aAmp"), second = SidebarItem::device("Sub\aAmp", 1);
    EXPECT_EQ(DanteWindowModel::shownDeviceTitle(index, first), "Sub\uFFFDAmp \u00B7 IO\uFFFD8");
    EXPECT_EQ(DanteWindowModel::shownDeviceTitle(index, second), "Sub\uFFFDAmp \u00B7 Rack\uFFFD2");
    // The file's own text still names the device where it is looked up.
    EXPECT_EQ(DanteWindowModel::deviceTitle(index, second), "Sub\aAmp \u00B7 Rack\x1B" "2");

    const PatchPageModel patch(index);
    std::vector<std::string> receivers;
    for (const PatchRow& r : patch.rows())
        if (r.rxDevice != "FOH") receivers.push_back(r.rxTitle.text());
    EXPECT_EQ(receivers, (std::vector<std::string>{"Sub\uFFFDAmp \u00B7 IO\uFFFD8", "Sub\uFFFDAmp \u00B7 Rack\uFFFD2"}));
    // An item of no device is its name, shown.
    EXPECT_EQ(DanteWindowModel::shownDeviceTitle(index, SidebarItem::device("Gone\a")), "Gone\uFFFD");
}

// Two devices of one name and model, renamed with a bell and an override
// that nothing after it closes: wherever the window titles one of them, the
// name takes its step alone, so the override turns the name and never the
// model, the place or our words after it, and the title says which of the
// two it is. A logged message that quotes the name shows it the same way.
TEST(ControlNames, TwinsRenamedWithAnOverrideReadInOrderWhereverTheyAreNamed) {
    const std::string amp = "Amp\a\u202E01 pmA";
    const std::string shownAmp = "\u2068Amp\uFFFD\u202E01 pmA\u2069";
    const std::string first = shownAmp + " \u00B7 IO-8 \u00B7 1 of 2", second = shownAmp + " \u00B7 IO-8 \u00B7 2 of 2";
    // FOH hears a ninth channel of the first, which has eight; the second
    // hears a transmitter that is gone.
    Preset preset = patchrig::preset({amp, "FOH"}, {{amp, "FOH", 9}, {"FOH", amp, 1}});
    Device twin = preset.devices[0];
    twin.rxChannels = {RxChannel(1, "audio", "In 1", "Ghost", "Out 1")};
    preset.devices.push_back(twin);
    preset.live = LiveSnapshot{};
    preset.live->events = eventlog::events({{LogEvent::Kind::info, amp, 0, amp + ": name conflict with another device"}});
    const PresetIndex index(std::move(preset));
    const Device& secondAmp = *index.device(amp, 1);

    // The attention list: the receivers' headings and their tips, and the
    // heading of a transmitter that is one of them.
    std::vector<std::string> attention;
    for (const auto& group : AttentionListModel::build(index.problems(), index).groups) {
        attention.push_back(group.title.text() + " | " + group.tooltip.text());
        for (const auto& tx : group.txGroups) attention.push_back("  " + tx.title.text() + " | " + tx.tooltip.text());
    }
    EXPECT_EQ(attention, (std::vector<std::string>{
                             second + " | Open " + second + " on its Receive tab",
                             "  Ghost | Ghost was absent when this preset was saved",
                             "FOH | Open FOH on its Receive tab",
                             "  " + first + " | Open " + first,
                         }));

    // The sidebar while a search finds their channels, and the search
    // page's device row.
    EXPECT_EQ(DanteSidebarModel::deviceRow(index, secondAmp, Query("Out")).name.text, second);
    EXPECT_EQ(SearchHits::deviceDetail(index, secondAmp), "Halden IO-8 \u00B7 2 of 2 \u00B7 1 in \u00B7 0 out");

    // The events page: the row's device and message, and its menu.
    const EventsPageModel events(index, Query());
    const auto row = events.row(0);
    EXPECT_EQ(row.device.text(), shownAmp);
    EXPECT_EQ(row.message.text(), shownAmp + ": name conflict with another device");
    std::vector<std::string> menu;
    for (const auto& item : events.menu(1)) menu.push_back(item.title.text());
    EXPECT_EQ(menu, (std::vector<std::string>{"Show " + first, "Show " + second, "Only " + shownAmp}));
}

}  // namespace
}  // namespace rigmere
