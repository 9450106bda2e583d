/*
 * Checks that a search page stays quick with thousands of hits and that each hit opens the right
 * device. The first test builds a ring of racks in which every channel matches, then uses the
 * list's count of measured rows to see that layout work follows the screen and not the number of
 * hits. The second clicks each hit line and compares the devices opened with those the hits
 * themselves point to, using two devices that share a name.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "PatchRig.h"
#include "preset/PresetIndex.h"
#include "windows/dante/SearchPage.h"
#include "windows/dante/model/DanteWindowModel.h"

using namespace rigmere;

namespace {

// Devices of 64 transmit channels "Ch 1" … "Ch 64", each receiving the next
// device's channels: "ch" matches every channel, sent and received.
PresetIndex rig(int devices) {
    Preset p;
    for (int i = 0; i < devices; ++i) {
        Device d;
        d.name = "Rack " + std::to_string(i + 1);
        // Closes the ring: with 100 devices, i = 0 gives "Rack 2" and i = 99 gives 100 % 100 + 1,
        // so "Rack 1". Each subscription therefore finds its transmitter.
        const std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            d.txChannels.emplace_back(c, "audio", "Ch " + std::to_string(c));
            // The receive name "In 1" does not contain "ch"; a receive channel matches through the
            // transmit label it subscribes to.
            d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), next, "Ch " + std::to_string(c));
        }
        p.devices.push_back(std::move(d));
    }
    return PresetIndex(std::move(p));
}

}  // namespace

TEST(SearchPage, ThousandsOfHitsShowMeasuringOnlyTheLinesNearTheScreen) {
    const PresetIndex index = rig(100);
    Navigator nav;
    SearchPage page(std::make_shared<const SearchTable>(index), Query("ch"), nav, [](const std::string&) {});
    // 100 devices of 64 channels give 6400 hits on each side, so at least 12800 lines stand in the
    // list.
    ASSERT_EQ(page.hits().txHits.size(), 6400u);
    ASSERT_EQ(page.hits().rxHits.size(), 6400u);
    page.resize(600, 400);
    page.show();
    // Rows are measured for the viewport, so the count means something only once the page is on
    // screen at its size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    VirtualList* list = page.list();
    const long shown = list->measuredRows();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 200) << "every line laid out to show the first screen";

    // The foot of the list is reached, its lines measured as they show.
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Measuring at the foot may take several turns of the event loop, so the test waits for the
    // count to grow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->measuredRows() > shown; }, 5000));
    const int last = int(page.lineCount()) - 1;
    list->scrollToRow(last);
    // The last line must sit at the viewport's bottom pixel. The limit of 400 then shows that
    // jumping to the foot did not measure the lines passed over.
    EXPECT_EQ(list->rowAt(QPoint(10, list->viewport()->height() - 1)), last);
    EXPECT_LT(list->measuredRows(), 400);
    page.hide();
}

// Two devices named "FOH": each hit opens its own device, by its place among
// the devices of its name, and its row names the device with its model.
TEST(SearchPage, HitsOpenTheirOwnDevice) {
    const PresetIndex index(patchrig::twins());
    const auto table = std::make_shared<const SearchTable>(index);
    // Each text reaches the second FOH by another way: its device name, its receive channel "In
    // 1", and the transmit channel "Out 8" copied from the first.
    for (const char* text : {"FOH", "In 1", "Out 8"}) {
        SCOPED_TRACE(text);
        Navigator nav;
        std::vector<std::string> opened;
        // The page gets both a callback by name and one by item. A hit opened by bare name would
        // record "by name: ..." and fail the comparison, since a name cannot tell the twins apart.
        SearchPage page(table, Query(text), nav, [&](const std::string& name) { opened.push_back("by name: " + name); },
                        [&](const SidebarItem& item) {
                            const Device* device = DanteWindowModel::deviceOf(index, item);
                            opened.push_back(device ? device->name + " " + device->modelName : "(none)");
                        });
        std::vector<std::string> expected;
        for (size_t i = 0; i < page.lineCount(); ++i) {
            const auto line = page.line(i);
            if (line.kind == SearchPage::Line::Kind::device) {
                // The expected device is read from the hit's own record before the click, so it
                // does not depend on how the page turns a hit into an item.
                const Device& device = *page.hits().devices[line.hit].device;
                expected.push_back(device.name + " " + device.modelName);
            } else if (line.kind == SearchPage::Line::Kind::rx) {
                const auto hit = page.hits().rxHits[line.hit];
                expected.push_back(hit.record->name + " " + hit.record->modelName);
                if (hit.record->modelName == "Stagebox 32") {
                    EXPECT_EQ(SearchHits::rxPlace(hit), "@ FOH · Stagebox 32 · rx 1");
                }
            } else if (line.kind == SearchPage::Line::Kind::tx) {
                const auto hit = page.hits().txHits[line.hit];
                expected.push_back(hit.record->name + " " + hit.record->modelName);
                if (hit.record->modelName == "Stagebox 32") {
                    EXPECT_EQ(SearchHits::txPlace(hit), "@ FOH · Stagebox 32 · tx 8");
                }
            } else {
                // Lines that are no hit are not clicked and expect nothing, which keeps the two
                // lists in step.
                continue;
            }
            page.click(int(i));
        }
        EXPECT_EQ(opened, expected);
        // Without this, a search that found nothing, or just the first FOH, would pass with two
        // matching lists.
        EXPECT_NE(std::find(expected.begin(), expected.end(), "FOH Stagebox 32"), expected.end());
    }
}
