// A support export whose device name holds BEL and ESC: every page of the
// Dante window shows the name as the sidebar does, each control as U+FFFD.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <algorithm>

#include "Grab.h"
#include "PatchRig.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/DeviceTable.h"
#include "windows/dante/DeviceTitle.h"
#include "windows/dante/OverviewPage.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/PatchPage.h"
#include "windows/dante/TrailStrip.h"

using namespace rigmere;
using C = SidebarItem::Case;

namespace {

// The hex escape ends at the bracket, which is no hex digit, so the string holds byte 0x07, byte
// 0x1B and then the plain text [31m.
const std::string dirty = "Sub\aAmp\x1B[31m";
// Only the two control characters are replaced, one for one; the printable rest of the escape
// sequence stays.
const QString shown = QStringLiteral("Sub\uFFFDAmp\uFFFD[31m");

QStringList column(const QAbstractItemModel& model, int c) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) out << model.index(r, c).data(Qt::DisplayRole).toString();
    return out;
}

// Looks for anything below 0x20, which covers BEL (0x07) and ESC (0x1B); the replacement U+FFFD
// passes.
bool holdsControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

}  // namespace

TEST(DanteControlNames, EveryPageShowsTheNameAsTheSidebarDoes) {
    // Links read transmitter, receiver, number of channels. The two give 2 + 1 = 3 patch rows: the
    // dirty name transmits in two of them and receives in one, which the counts below rely on.
    Preset preset = patchrig::preset({dirty, "FOH"}, {{dirty, "FOH", 2}, {"FOH", dirty, 1}});
    DanteWindow window(std::make_shared<const PresetIndex>(std::move(preset)), SidebarItem::of(C::overview));
    window.resize(1280, 800);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();

    // The sidebar, the measure.
    QStringList sidebarNames;
    // The sidebar is checked first, against the expected text, because the pages are then held to
    // that same text.
    for (const auto& section : window.sidebar()->model().sections)
        for (const auto& row : section.rows) sidebarNames << QString::fromStdString(row.name.text);
    EXPECT_TRUE(sidebarNames.contains(shown)) << sidebarNames.join('|').toStdString();

    auto* overview = dynamic_cast<OverviewPage*>(window.page());
    ASSERT_NE(overview, nullptr);
    ASSERT_NE(overview->table(), nullptr);
    const QStringList devices = column(*overview->table()->model(), 0);
    EXPECT_TRUE(devices.contains(shown)) << devices.join('|').toStdString();
    test::grabIn(window, QStringLiteral("dante-control-names-overview"), false);

    window.openPage(SidebarItem::of(C::patch));
    auto* patch = dynamic_cast<PatchPage*>(window.page());
    ASSERT_NE(patch, nullptr);
    const QAbstractItemModel& rows = *patch->table()->model();
    ASSERT_EQ(rows.rowCount(), 3);
    QStringList receivers = column(rows, 0), transmitters = column(rows, 3);
    EXPECT_EQ(receivers.count(shown), 1) << receivers.join('|').toStdString();
    EXPECT_EQ(transmitters.count(shown), 2) << transmitters.join('|').toStdString();
    // The counts cover the expected cells; this covers every cell of both columns, so a raw name
    // cannot slip by in another row.
    for (const QString& cell : receivers + transmitters) EXPECT_FALSE(holdsControl(cell)) << cell.toStdString();
    test::grabIn(window, QStringLiteral("dante-control-names-patch"), false);

    // Opened by the raw name, as the preset stores it: the replacement is for display and must not
    // get into the lookup.
    window.open(dirty);
    auto* page = dynamic_cast<DevicePage*>(window.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title()->name(), shown);
    test::grabIn(window, QStringLiteral("dante-control-names-device"), false);
    // Going from one device to another leaves a trail of two chips, the dirty device first and FOH
    // after it.
    window.open("FOH");
    ASSERT_NE(window.trailStrip(), nullptr);
    const std::vector<QString>& chips = window.trailStrip()->labels();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0], shown);
    // The tooltip is text of its own beside the chip's label, so it needs the replacement too.
    EXPECT_EQ(window.trailStrip()->entries()[0].tooltip, "Back to " + shown.toStdString());
    test::grabIn(window, QStringLiteral("dante-control-names-trail"), false);
}
