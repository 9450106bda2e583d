/*
 * Builds details views off screen for two devices, one placed in a Portolan system and one with
 * live data from a support export. The view turns its sections into one flat run of lines, and the
 * checks compare the two. Each test searches its index for the first device that meets its
 * condition, so a changed example can move the choice but not remove the need for one.
 */
#include "windows/dante/DeviceDetailsView.h"

#include <gtest/gtest.h>

#include "Grab.h"
#include "PaneKit.h"
#include "preset/PresetParser.h"
#include "util/FileRead.h"
#include "windows/common/VirtualList.h"

using namespace rigmere;

namespace {

using Kind = DeviceDetailsView::Line::Kind;

std::vector<Kind> kinds(const DeviceDetailsView& view) {
    std::vector<Kind> out;
    for (const auto& line : view.lines()) out.push_back(line.kind);
    return out;
}

// The attribute has to be set before show(), so that Qt lays the view out as shown without putting
// a window on the screen.
void show(QWidget& view) {
    view.resize(900, 700);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
}

}  // namespace

TEST(DeviceDetailsView, FestivalDeviceWithItsPortolanSystem) {
    auto index = panekit::festival(true);
    const Device* placed = nullptr;
    for (const Device& d : index->devices())
        if (index->network()->info(*index, d)) {
            // The pointer reaches into the index's own device list, so the index must outlive it.
            placed = &d;
            break;
        }
    ASSERT_TRUE(placed);
    DeviceDetailsView view(*index, *placed);
    show(view);
    ASSERT_EQ(view.sections().size(), 6u);
    // rfind from position 0 tries that position alone, which makes this a prefix test; the
    // system's name after it stays free.
    EXPECT_EQ(view.sections()[4].header.text().rfind("Network \u00B7 Portolan system ", 0), 0u);
    // A header, then the section's rows (first and last marked) or its one text.
    const auto& lines = view.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().kind, Kind::header);
    EXPECT_EQ(lines.back().kind, Kind::margin);
    EXPECT_TRUE(lines[1].first);
    // The 1 is the closing margin. Two sections with three rows and none would give 1 + (1 + 3) +
    // (1 + 1) = 7 lines.
    EXPECT_EQ(lines.size(), [&] {
        size_t n = 1;
        for (const auto& s : view.sections()) n += 1 + std::max<size_t>(1, s.rows.size());
        return n;
    }());
    EXPECT_EQ(kinds(view)[lines.size() - 2], Kind::placeholder) << "what the preset captured, one text";
    test::grabIn(view, QStringLiteral("dante-device-details-festival"), false);
    test::grabIn(view, QStringLiteral("dante-device-details-festival"), true);

    // Clicking chooses nothing.
    view.list()->onSelect(2);
    EXPECT_FALSE(view.list()->selectedRow());
}

TEST(DeviceDetailsView, SupportExportDeviceWithItsLiveSection) {
    FileContents file = readWholeFile(panekit::examples() + "DanteControllerSupport-20240305-140709.zip");
    // The parser reads a view of file.bytes, so file has to stay alive through this call.
    const PresetIndex index(PresetParser::parse(std::string_view(file.bytes), file.fileName, file.modified));
    ASSERT_TRUE(index.isSnapshot());
    const Device* live = nullptr;
    for (const Device& d : index.devices())
        if (index.liveDevice(d)) {
            live = &d;
            break;
        }
    ASSERT_TRUE(live);
    DeviceDetailsView view(index, *live);
    show(view);
    ASSERT_EQ(view.sections().size(), 7u);
    EXPECT_EQ(view.sections()[5].header, "Live at capture \u00B7 Dante Controller");
    EXPECT_EQ(view.sections()[6].header, "Held in this snapshot");
    EXPECT_EQ(view.sections()[4].placeholder,
              "No Portolan system places these devices \u2014 File \u25B8 Import Portolan System\u2026");
    test::grabIn(view, QStringLiteral("dante-device-details-snapshot"), false);
    test::grabIn(view, QStringLiteral("dante-device-details-snapshot"), true);
    // The whole form scrolls: its end is past a short window's bottom.
    view.resize(900, 300);
    // The rectangle comes from the list's own layout, so the last line can be measured although it
    // is out of sight.
    EXPECT_GT(view.list()->rowRect(int(view.lines().size()) - 1).bottom(), 300);
}
