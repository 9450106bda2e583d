#include <gtest/gtest.h>

#include <QLabel>

#include "../../../fixtures/network/NetMapRig.h"
#include "../PaneKit.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/NetMapSheetRules.h"
#include "windows/dante/panes/NetMapSheetView.h"
#include "windows/dante/panes/NetworkMapView.h"
#include "windows/dante/panes/UnavailableNotice.h"
#include "windows/sheet/ZoomBar.h"

using namespace rigmere;
using namespace rigmere::panekit;

namespace {

struct Shown {
    std::unique_ptr<PresetIndex> index;
    NetworkMapView* pane;
    std::vector<std::string> opened;
    std::vector<SidebarItem> openedItems;
    std::unique_ptr<Ground> ground;

    explicit Shown(std::unique_ptr<PresetIndex> idx, QSize size = {1200, 800}) : index(std::move(idx)) {
        pane = new NetworkMapView(*index, Query(), [this](const SidebarItem& d) {
            opened.push_back(d.name);
            openedItems.push_back(d);
        });
        ground = std::make_unique<Ground>(pane, size);
        ground->show();
        settle();
    }
    NetMapSheetView& sheet() const { return *pane->sheet(); }
    QPointF centreOf(const std::string& id) const {
        const MapRect& f = pane->layout()->node(id)->frame;
        return {f.midX(), f.y + f.height / 2};
    }
    // A point on a link, halfway along its first stretch.
    QPointF onLink(const std::string& from, const std::string& to) const {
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
    EXPECT_EQ(s.pane->header()->summary()->text().toStdString(), NetMapSheetRules::summary(layout));
    EXPECT_DOUBLE_EQ(s.pane->zoom().scale, s.sheet().scale());
    const QRectF map = s.sheet().viewRect(QRectF(0, 0, layout.size().width, layout.size().height));
    EXPECT_TRUE(s.sheet().visibleRect().contains(map));
    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        settle();
        s.paint();
        const QImage picture = s.ground->grab().toImage();
        shot(*s.ground, std::string("network-pane-festival-") + (dark ? "dark" : "light"));
        const QPoint corner = s.sheet().mapTo(s.ground.get(), QPoint(3, s.sheet().viewport()->height() - 3));
        EXPECT_TRUE(alike(picture.pixelColor(corner), Tone::ground(), 12)) << dark;
    }
    Appearance::setDark(false);
}

TEST(NetworkMapView, PercentIsCutTowardZero) {
    Shown s(netmapfixture::showRig().index());
    const struct {
        double scale;
        const char* label;
    } cases[] = {{0.999, "99%"}, {1.005, "100%"}, {1.5625, "156%"}};
    for (const auto& c : cases) {
        s.pane->setScale(c.scale);
        EXPECT_EQ(s.pane->header()->percent()->text(), c.label);
    }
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
    EXPECT_NE(s.sheet().hovered()->rfind("dev:", 0), 0u);

    click(s.sheet(), s.centreOf("dev:Console"));
    EXPECT_EQ(s.sheet().selected(), "dev:Console");
    click(s.sheet(), s.onLink("sw:SW-A", "sw:Core-1"));  // a link is never selected
    EXPECT_FALSE(s.sheet().selected());

    click(s.sheet(), s.centreOf("dev:Amp 1"), true);
    EXPECT_EQ(s.opened, std::vector<std::string>{"Amp 1"});  // the name, not the id
    click(s.sheet(), s.onLink("sw:SW-A", "sw:Core-1"), true);  // an uplink opens nothing
    click(s.sheet(), s.centreOf("sw:Core-1"), true);
    EXPECT_EQ(s.opened.size(), 1u);
    click(s.sheet(), s.onLink("dev:Stage Rack 2", "sw:SW-B"), true);
    EXPECT_EQ(s.opened.back(), "Stage Rack 2");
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
    EXPECT_EQ(s.pane->layout().get(), layout);
    EXPECT_EQ(s.sheet().scale(), 1.3);
    EXPECT_EQ(s.sheet().selected(), "dev:Console");
}

// Two amplifiers of one name: a double-click on a device's box opens the
// device that box stands for, by its place among the devices of its name.
TEST(NetworkMapView, DoubleClicksOpenTheBoxesOwnDevice) {
    netmapfixture::Rig rig;
    rig.addSwitch("SW-A");
    rig.addDevice("Amp 10", "Kestrel", "D 20:4L");
    rig.addDevice("Desk", "Halden", "Desk 64");
    rig.addDevice("Amp 10", "Kestrel", "D 80:4L");
    rig.seen("Amp 10", netmapfixture::port("SW-A", 3));
    rig.seen("Desk", netmapfixture::port("SW-A", 1));
    Shown s(rig.index());
    s.paint();
    std::vector<std::string> shownModels, openedModels;
    for (const auto& [rect, id] : s.sheet().hits().nodes) {
        // The boxes an id finds: while one record went to two devices of one
        // name, the boxes it gave them shared an id and a place.
        const NetNode* box = s.pane->layout()->node(id);
        if (!box || box->isSwitch || !(box->frame == rect)) continue;
        shownModels.push_back(box->subtitle);
        click(s.sheet(), {rect.midX(), rect.y + rect.height / 2}, true);
        ASSERT_FALSE(s.openedItems.empty());
        const Device* device = DanteWindowModel::deviceOf(*s.index, s.openedItems.back());
        openedModels.push_back(device ? device->makerAndModel() : "(no device)");
    }
    EXPECT_EQ(openedModels, shownModels);
    EXPECT_NE(std::find(openedModels.begin(), openedModels.end(), "Kestrel D 80:4L"), openedModels.end())
        << "the second of the name has a box of its own and opens itself";
}
