/*
 * Drives a network map pane with pointer moves, clicks, zoom calls and queries, and checks what it
 * shows, selects and opens. Each test builds a Shown, which owns the index handed to the pane,
 * puts the pane on a visible Ground and collects the items the pane asks to open. Aiming points
 * come from the pane's own layout and from the link hits held by the sheet; the test that aims at
 * links paints the sheet first.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "../../../fixtures/network/NetMapRig.h"
#include "../PaneKit.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/NetMapSheetRules.h"
#include "windows/dante/panes/NetMapSheetView.h"
#include "windows/dante/panes/NetworkMapView.h"
#include "windows/dante/panes/UnavailableNotice.h"
#include "windows/sheet/ZoomBar.h"

using namespace rigmere;
using namespace rigmere::panekit;

namespace {

// The open callback captures this, so a Shown must stay where it was built: moved, it would leave
// the pane writing to the old object. Members go in reverse order, so the ground is torn down
// before the list and the index.
struct Shown {
    std::unique_ptr<PresetIndex> index;
    NetworkMapView* pane;
    std::vector<SidebarItem> opened;
    std::unique_ptr<Ground> ground;

    explicit Shown(std::unique_ptr<PresetIndex> idx, QSize size = {1200, 800}) : index(std::move(idx)) {
        pane = new NetworkMapView(*index, Query(), [this](const SidebarItem& d) { opened.push_back(d); });
        ground = std::make_unique<Ground>(pane, size);
        ground->show();
        settle();
    }
    NetMapSheetView& sheet() const { return *pane->sheet(); }
    // The point is in the layout's coordinates, with no zoom applied. The pane must have a layout
    // and the id must be in it, since neither is checked here.
    QPointF centreOf(const std::string& id) const {
        const MapRect& f = pane->layout()->node(id)->frame;
        return {f.midX(), f.y + f.height / 2};
    }
    // A point on a link, halfway along its first stretch.
    QPointF onLink(const std::string& from, const std::string& to) const {
        // Direction counts: a link is found only with its ends in the order stored. A missing one
        // fails the test without stopping it, and the origin is returned.
        for (const auto& [link, pts] : sheet().hits().links)
            if (link.from == from && link.to == to) return {(pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2};
        ADD_FAILURE() << "no link " << from << " to " << to;
        return {};
    }
    void paint() {
        sheet().viewport()->repaint();
        settle();
    }
};

}  // namespace

TEST(NetworkMapView, WithoutANetworkMatchOnlyTheNoticeShows) {
    Shown s(festival(false));
    EXPECT_TRUE(s.pane->showsNotice());
    EXPECT_EQ(s.pane->notice()->title(), "No Portolan system attached");
    EXPECT_EQ(s.pane->notice()->description(),
              "Import a Portolan report (File \u25B8 Import Portolan System\u2026) and the switches, uplinks and "
              "every device's ports draw here.");
    EXPECT_FALSE(s.pane->header()->isVisible());
    EXPECT_FALSE(s.pane->zoomActions());
    EXPECT_FALSE(s.pane->layout());
    shot(*s.ground, "network-pane-no-system-light");

    // A system attached later: the pane builds its map when told.
    s.index->setNetwork(NetworkSource::match(NetworkSource::open(examples() + "festival-stage-network.json"),
                                             s.index->preset()));
    s.pane->networkChanged();
    settle();
    EXPECT_FALSE(s.pane->showsNotice());
    ASSERT_TRUE(s.pane->layout());
    EXPECT_TRUE(s.pane->zoomActions());
}

TEST(NetworkMapView, TheFestivalNetworkIsFittedWithItsCountsInBothAppearances) {
    Shown s(festival(true), {1400, 900});
    ASSERT_FALSE(s.pane->showsNotice());
    ASSERT_TRUE(s.pane->layout());
    const NetMapLayout& layout = *s.pane->layout();
    // The header is compared with the rule that words the summary, so this holds for whatever
    // counts the example has.
    EXPECT_EQ(s.pane->header()->summary()->text().toStdString(), NetMapSheetRules::summary(layout).text());
    EXPECT_DOUBLE_EQ(s.pane->zoom().scale, s.sheet().scale());
    // No scale has been set yet, so the whole layout, from its origin to its full size, must
    // already lie in view.
    const QRectF map = s.sheet().viewRect(QRectF(0, 0, layout.size().width, layout.size().height));
    EXPECT_TRUE(s.sheet().visibleRect().contains(map));
    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        settle();
        s.paint();
        const QImage picture = s.ground->grab().toImage();
        shot(*s.ground, std::string("network-pane-festival-") + (dark ? "dark" : "light"));
        // The picture is of the whole ground, so a spot three pixels in from the sheet's lower
        // left corner is mapped to the ground first.
        const QPoint corner = s.sheet().mapTo(s.ground.get(), QPoint(3, s.sheet().viewport()->height() - 3));
        EXPECT_TRUE(alike(picture.pixelColor(corner), Tone::ground(), 12)) << dark;
    }
    // The appearance is shared by the process; later tests start from light again.
    Appearance::setDark(false);
}

TEST(NetworkMapView, PercentIsCutTowardZero) {
    Shown s(netmapfixture::showRig().index());
    // 0.999 is the case that tells cutting from rounding: 99.9 becomes 99%, where rounding would
    // give 100%.
    const struct {
        double scale;
        const char* label;
    } cases[] = {{0.999, "99%"}, {1.005, "100%"}, {1.5625, "156%"}};
    for (const auto& c : cases) {
        s.pane->setScale(c.scale);
        EXPECT_EQ(s.pane->header()->percent()->text(), c.label);
    }
    // One step from 3.5 must end on 4 and one from 0.22 on 0.2. The comparisons are exact, so a
    // value slightly off fails.
    s.pane->setScale(3.5);
    s.pane->zoomIn();
    EXPECT_EQ(s.pane->zoom().scale, 4);
    s.pane->setScale(0.22);
    s.pane->zoomOut();
    EXPECT_EQ(s.pane->zoom().scale, 0.2);
}

TEST(NetworkMapView, BoxesBeatLinksAndDoubleClicksOpenDevicesOnly) {
    Shown s(netmapfixture::showRig().index());
    s.paint();
    move(s.sheet(), s.centreOf("dev:Console"));
    EXPECT_EQ(s.sheet().hovered(), "dev:Console");
    move(s.sheet(), s.onLink("sw:SW-A", "sw:Core-1"));
    ASSERT_TRUE(s.sheet().hovered());
    // rfind from position 0 looks only at the start, so this says the hovered id is not a
    // device's.
    EXPECT_NE(s.sheet().hovered()->rfind("dev:", 0), 0u);

    click(s.sheet(), s.centreOf("dev:Console"));
    EXPECT_EQ(s.sheet().selected(), "dev:Console");
    click(s.sheet(), s.onLink("sw:SW-A", "sw:Core-1"));  // a link is never selected
    EXPECT_FALSE(s.sheet().selected());

    click(s.sheet(), s.centreOf("dev:Amp 1"), true);
    EXPECT_EQ(s.opened, std::vector<SidebarItem>{SidebarItem::device("Amp 1")});  // the device, not the id
    click(s.sheet(), s.onLink("sw:SW-A", "sw:Core-1"), true);  // an uplink opens nothing
    click(s.sheet(), s.centreOf("sw:Core-1"), true);
    EXPECT_EQ(s.opened.size(), 1u);
    // A device's link opens the device at its end, as a double click on its box would.
    click(s.sheet(), s.onLink("dev:Stage Rack 2", "sw:SW-B"), true);
    EXPECT_EQ(s.opened.back(), SidebarItem::device("Stage Rack 2"));
}

TEST(NetworkMapView, ADoubleClickOpensThatVeryDeviceOfAName) {
    Shown s(netmapfixture::twinRig().index());
    s.paint();
    EXPECT_EQ(s.pane->header()->summary()->text().toStdString(), "1 switches \u00B7 3 devices \u00B7 0 uplinks \u00B7 0 not placed");
    // Two devices share a name: the first keeps the plain id, the second adds a separator and its
    // index. The literal is split because "\x1F1" would be read as one longer hex escape.
    const std::string second = std::string("dev:Twin\x1F") + "1";
    ASSERT_TRUE(s.pane->layout()->node(second));
    // The second twin is clicked first, so the order of opened shows which box gave which item.
    click(s.sheet(), s.centreOf(second), true);
    click(s.sheet(), s.centreOf("dev:Twin"), true);
    EXPECT_EQ(s.opened, (std::vector<SidebarItem>{SidebarItem::device("Twin", 1), SidebarItem::device("Twin")}));
}

TEST(NetworkMapView, AQueryRedrawsButKeepsLayoutZoomAndSelection) {
    Shown s(netmapfixture::showRig().index());
    const NetMapLayout* layout = s.pane->layout().get();
    click(s.sheet(), s.centreOf("dev:Console"));
    s.pane->setScale(1.3);
    const int drawn = s.sheet().drawings();
    s.pane->setQuery(Query("rack"));
    s.paint();
    EXPECT_GT(s.sheet().drawings(), drawn);
    // The same address means the query left the layout object in place and did not build another.
    EXPECT_EQ(s.pane->layout().get(), layout);
    EXPECT_EQ(s.sheet().scale(), 1.3);
    EXPECT_EQ(s.sheet().selected(), "dev:Console");
}
