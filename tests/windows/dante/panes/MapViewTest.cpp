#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "../PaneKit.h"
#include "../PatchRig.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/dante/panes/MapSheetView.h"
#include "windows/dante/panes/MapView.h"
#include "windows/sheet/SheetToolTip.h"
#include "windows/sheet/ZoomBar.h"

using namespace rigmere;
using namespace rigmere::panekit;
using patchrig::Feed;

namespace {

struct Shown {
    std::unique_ptr<PresetIndex> index;
    MapView* pane;
    std::vector<std::string> opened;
    std::unique_ptr<Ground> ground;

    explicit Shown(std::unique_ptr<PresetIndex> idx, bool cameraSelects = false, QSize size = {1200, 800})
        : index(std::move(idx)) {
        pane = new MapView(*index, Query(), [this](const std::string& d) { opened.push_back(d); }, cameraSelects);
        ground = std::make_unique<Ground>(pane, size);
        ground->show();
        settle();
    }
    MapSheetView& sheet() const { return *pane->sheet(); }
    QPointF centreOf(const std::string& name) const {
        const MapRect& f = pane->layout()->node(name)->frame;
        return {f.midX(), f.y + f.height / 2};
    }
    // The middle of a wire's first stretch, clear of every box.
    QPointF onWire(const std::string& src, const std::string& dst) const {
        for (const MapEdge& e : pane->layout()->edges())
            if (e.src == src && e.dst == dst) {
                const auto path = pane->layout()->path(e);
                return {(path[0].x + path[1].x) / 2, (path[0].y + path[1].y) / 2};
            }
        ADD_FAILURE() << "no wire " << src << " to " << dst;
        return {};
    }
    std::string wireId(const std::string& src, const std::string& dst) const {
        for (const MapEdge& e : pane->layout()->edges())
            if (e.src == src && e.dst == dst) return e.id;
        return {};
    }
    void paint() {
        sheet().viewport()->repaint();
        settle();
    }
};

std::unique_ptr<PresetIndex> smallRig() {
    return std::make_unique<PresetIndex>(patchrig::preset(
        {"Console", "Amp <b>2</b>", "Stage Rack"},
        {{"Stage Rack", "Console", 4}, {"Console", "Amp <b>2</b>", 2}, {"Ghost", "Amp <b>2</b>", 1}}));
}

}  // namespace

TEST(MapView, TheFestivalMapIsLaidOutOnceAndFittedInBothAppearances) {
    Shown s(festival(true), false, {1400, 900});
    ASSERT_TRUE(s.pane->layout());
    const MapLayout& layout = *s.pane->layout();
    EXPECT_EQ(s.pane->header()->summary()->text().toStdString(), MapSheetRules::summary(layout));
    EXPECT_TRUE(s.pane->header()->summary()->isVisible());
    // Fitted: the whole map shows, and the pane's scale followed the sheet.
    const double fitted = s.sheet().scale();
    EXPECT_LT(fitted, 1);
    EXPECT_DOUBLE_EQ(s.pane->zoom().scale, fitted);
    EXPECT_EQ(s.pane->header()->percent()->text().toStdString(), PaneZoom::percent(fitted));
    const QRectF map = s.sheet().viewRect(QRectF(0, 0, layout.size().width, layout.size().height));
    EXPECT_TRUE(s.sheet().visibleRect().contains(map));

    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        settle();
        s.paint();
        const QImage picture = s.ground->grab().toImage();
        shot(*s.ground, std::string("map-pane-festival-") + (dark ? "dark" : "light"));
        // A box's body shows its fill; the page's ground shows around the map.
        const MapNode& node = layout.nodes().front();
        const QPointF inside = s.sheet().mapTo(s.ground.get(), at(s.sheet(), {node.frame.x + 0.2 * node.frame.width,
                                                                               node.frame.y + 0.75 * node.frame.height}).toPoint());
        EXPECT_TRUE(alike(picture.pixelColor(inside.toPoint()), FlowPalette::screen(dark).boxFill)) << dark;
        const QPoint corner = s.sheet().mapTo(s.ground.get(), QPoint(3, s.sheet().viewport()->height() - 3));
        EXPECT_TRUE(alike(picture.pixelColor(corner), Tone::ground(), 12)) << dark;
    }
    Appearance::setDark(false);

    // A selected device with one of its wires hovered, at actual size.
    const MapEdge& wire = layout.edges().front();
    s.sheet().select(wire.src);
    s.pane->actualSize();
    s.sheet().fitSelectionOrAll(true);
    settle();
    move(s.sheet(), s.onWire(wire.src, wire.dst));
    EXPECT_EQ(s.sheet().hovered(), wire.id);
    s.paint();
    shot(*s.ground, "map-pane-festival-selected-hovered-light");
    EXPECT_EQ(s.pane->layout().get(), &layout);  // never laid out again
}

TEST(MapView, ZoomControlsStepWithinTheRangeAndShowWholePercent) {
    Shown s(smallRig());
    ZoomBar& bar = *s.pane->header();
    s.pane->setScale(3.5);
    s.pane->zoomIn();
    EXPECT_EQ(s.pane->zoom().scale, 4);
    EXPECT_EQ(bar.percent()->text(), "400%");
    s.pane->setScale(0.24);
    s.pane->zoomOut();
    EXPECT_EQ(s.pane->zoom().scale, 0.2);
    bar.actualSizeButton()->click();
    EXPECT_EQ(s.pane->zoom().scale, 1);
    EXPECT_EQ(bar.percent()->text(), "100%");
    EXPECT_EQ(s.sheet().scale(), 1);
    s.pane->setScale(1.5625);
    EXPECT_EQ(bar.percent()->text(), "156%");
    EXPECT_EQ(s.sheet().scale(), 1.5625);
    bar.slider()->setValue(PaneZoom::sliderValue(2));
    EXPECT_EQ(s.pane->zoom().scale, 2);
    EXPECT_EQ(s.sheet().scale(), 2);
}

TEST(MapView, FitAndSelectionButtonsFitOnEveryPress) {
    Shown s(smallRig());
    const double fitted = s.sheet().scale();
    for (int press = 0; press < 2; ++press) {
        s.pane->setScale(3);
        s.pane->header()->fitButton()->click();
        settle();
        EXPECT_DOUBLE_EQ(s.sheet().scale(), fitted) << press;
        EXPECT_DOUBLE_EQ(s.pane->zoom().scale, fitted) << press;
    }
    // Nothing selected: the selection button fits the whole map.
    s.pane->setScale(3);
    s.pane->header()->selectionButton()->click();
    settle();
    EXPECT_DOUBLE_EQ(s.sheet().scale(), fitted);
    // With a selection it frames the device and what it is wired to.
    s.sheet().select("Stage Rack");
    s.pane->header()->selectionButton()->click();
    settle();
    const QRectF frame = *s.sheet().selectionRect();
    EXPECT_TRUE(s.sheet().visibleRect().contains(s.sheet().viewRect(frame)));
    EXPECT_NEAR(s.sheet().viewRect(frame).center().x(), s.sheet().visibleCentre().x(), 1);
}

TEST(MapView, AQueryRedrawsTheMapWithoutLayingItOutOrFittingAgain) {
    Shown s(smallRig());
    const MapLayout* layout = s.pane->layout().get();
    s.pane->setScale(2.2);
    s.paint();
    const int drawn = s.sheet().drawings();
    s.pane->setQuery(Query("amp"));
    s.paint();
    EXPECT_EQ(s.sheet().query().raw(), "amp");
    EXPECT_GT(s.sheet().drawings(), drawn);
    EXPECT_EQ(s.pane->layout().get(), layout);
    EXPECT_EQ(s.sheet().scale(), 2.2);
}

TEST(MapView, HoverFindsBoxesBeforeWiresAndRedrawsOnlyTheHoveredItem) {
    Shown s(smallRig());
    s.paint();
    const int drawn = s.sheet().drawings();
    move(s.sheet(), s.centreOf("Console"));
    EXPECT_EQ(s.sheet().hovered(), "Console");
    move(s.sheet(), s.centreOf("Console") + QPointF(3, 2));  // same box: nothing changes
    move(s.sheet(), s.onWire("Stage Rack", "Console"));
    EXPECT_EQ(s.sheet().hovered(), s.wireId("Stage Rack", "Console"));
    s.paint();
    // The map without hover stays in its tiles: hovering costs no whole drawing.
    EXPECT_EQ(s.sheet().drawings(), drawn);
    move(s.sheet(), {-200, -200});
    EXPECT_FALSE(s.sheet().hovered());
    QEvent leave(QEvent::Leave);
    move(s.sheet(), s.centreOf("Console"));
    QApplication::sendEvent(s.sheet().viewport(), &leave);
    EXPECT_FALSE(s.sheet().hovered());
}

TEST(MapView, ClicksSelectBoxesOnlyAndDoubleClicksOpenDevices) {
    Shown s(smallRig());
    s.paint();
    click(s.sheet(), s.centreOf("Console"));
    EXPECT_EQ(s.sheet().selected(), "Console");
    click(s.sheet(), s.onWire("Stage Rack", "Console"));  // a wire is never selected
    EXPECT_FALSE(s.sheet().selected());
    click(s.sheet(), s.centreOf("Console"));
    click(s.sheet(), {-300, -300});
    EXPECT_FALSE(s.sheet().selected());

    click(s.sheet(), s.centreOf("Stage Rack"), true);
    EXPECT_EQ(s.opened, std::vector<std::string>{"Stage Rack"});
    // The absent transmitter's box opens nothing by itself…
    click(s.sheet(), s.centreOf("Ghost"), true);
    EXPECT_EQ(s.opened.size(), 1u);
    // …but a wire within reach of the click opens its transmitter.
    const MapRect& ghost = s.pane->layout()->node("Ghost")->frame;
    for (const MapEdge& e : s.pane->layout()->edges())
        if (e.src == "Ghost") click(s.sheet(), {ghost.maxX() - 1, e.srcPort.y}, true);
    EXPECT_EQ(s.opened.back(), "Ghost");
    click(s.sheet(), s.onWire("Console", "Amp <b>2</b>"), true);
    EXPECT_EQ(s.opened.back(), "Console");
}

TEST(MapView, TooltipsComeFromTheLastDrawingAsPlainText) {
    Shown s(smallRig());
    EXPECT_TRUE(s.sheet().hits().nodes.size() > 0);
    const MapNode* amp = s.pane->layout()->node("Amp <b>2</b>");
    EXPECT_EQ(toolTipAt(s.sheet(), s.centreOf(amp->id)), SheetToolTip::richText(QString::fromStdString(amp->tooltip())));
    EXPECT_TRUE(toolTipAt(s.sheet(), s.centreOf(amp->id)).contains("&lt;b&gt;2&lt;/b&gt;"));
    for (const MapEdge& e : s.pane->layout()->edges())
        if (e.src == "Console")
            EXPECT_EQ(toolTipAt(s.sheet(), s.onWire("Console", amp->id)),
                      SheetToolTip::richText(QString::fromStdString(e.tooltip())));
}

TEST(MapView, TheRenderModesSelectionComesBackAfterItIsCleared) {
    Shown s(std::make_unique<PresetIndex>(patchrig::preset({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}})), true);
    EXPECT_EQ(s.sheet().selected(), "B");
    click(s.sheet(), {-300, -300});
    EXPECT_FALSE(s.sheet().selected());
    s.pane->setQuery(Query("x"));  // the next update of the pane
    EXPECT_EQ(s.sheet().selected(), "B");

    Shown plain(std::make_unique<PresetIndex>(patchrig::preset({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}})));
    EXPECT_FALSE(plain.sheet().selected());
}

// Every resize moves the sheet within the view (the pad follows the visible
// size), so tiles drawn before it would show the map shifted: boxes twice,
// columns cut at a tile seam.
TEST(MapView, AResizeNeverShowsTilesDrawnBeforeIt) {
    Shown s(festival(false), false, {1200, 800});
    s.pane->actualSize();
    settle();
    s.paint();
    // A box in the middle, where a resize keeps it.
    const MapNode& node = s.pane->layout()->nodes()[s.pane->layout()->nodes().size() / 2];
    const QPointF inBox(node.frame.x + 0.2 * node.frame.width, node.frame.y + 0.75 * node.frame.height);
    const QPointF middle = s.sheet().viewRect(QRectF(node.frame.x, node.frame.y, node.frame.width, node.frame.height)).center();
    s.sheet().horizontalScrollBar()->setValue(int(middle.x() - s.sheet().viewport()->width() / 2));
    s.sheet().verticalScrollBar()->setValue(int(middle.y() - s.sheet().viewport()->height() / 2));
    s.paint();
    const double zoom = s.sheet().scale();
    for (const QSize size : {QSize(700, 460), QSize(1200, 800)}) {
        s.ground->resize(size);
        settle();
        s.paint();
        ASSERT_EQ(s.sheet().scale(), zoom);
        const QImage kept = s.sheet().viewport()->grab().toImage();
        s.sheet().setQuery(s.sheet().query());  // drops the tiles: a fresh drawing
        s.paint();
        const QImage fresh = s.sheet().viewport()->grab().toImage();
        ASSERT_EQ(kept.size(), fresh.size());
        EXPECT_TRUE(kept == fresh) << size.width() << "×" << size.height();
        const QPoint box = at(s.sheet(), inBox).toPoint();
        EXPECT_TRUE(alike(kept.pixelColor(box), FlowPalette::screen(false).boxFill)) << size.width();
    }
}
