#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <map>

#include "../../../fixtures/live/SameNamedDevices.h"
#include "../../../fixtures/preset/PresetGenerator.h"
#include "../PaneKit.h"
#include "../PatchRig.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "drawing/Plate.h"
#include "preset/PresetXmlReader.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/dante/panes/MapSheetView.h"
#include "windows/dante/panes/MapView.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/common/CutTextTip.h"
#include "windows/sheet/ZoomBar.h"

using namespace rigmere;
using namespace rigmere::panekit;
using patchrig::Feed;

namespace {

struct Shown {
    std::unique_ptr<PresetIndex> index;
    MapView* pane;
    std::vector<std::string> opened;
    std::vector<SidebarItem> openedItems;
    std::unique_ptr<Ground> ground;

    explicit Shown(std::unique_ptr<PresetIndex> idx, bool cameraSelects = false, QSize size = {1200, 800})
        : index(std::move(idx)) {
        pane = new MapView(*index, Query(), [this](const SidebarItem& d) {
            opened.push_back(d.name);
            openedItems.push_back(d);
        }, cameraSelects);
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
    EXPECT_EQ(s.pane->header()->summary()->text().toStdString(), MapSheetRules::summary(layout).text());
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

// Two racks of one name are two boxes, each opening its own device's page.
TEST(MapView, DoubleClicksOpenEachOfTwoSameNamedDevices) {
    Shown s(std::make_unique<PresetIndex>(PresetXmlReader::read(samenamed::presetXml())));
    s.paint();
    const std::string first = "Stage-Rack-A", second = first + '\x1F' + "1";
    ASSERT_TRUE(s.pane->layout()->node(second));
    click(s.sheet(), s.centreOf(second), true);
    click(s.sheet(), s.centreOf(first), true);
    EXPECT_EQ(s.openedItems, (std::vector<SidebarItem>{SidebarItem::device(first, 1), SidebarItem::device(first, 0)}));
    // Selecting one lights its own wires only.
    click(s.sheet(), s.centreOf(second));
    EXPECT_EQ(s.sheet().selected(), second);
    EXPECT_EQ(s.pane->layout()->wired(second), (std::vector<std::string>{"Ghost", second}));
}

TEST(MapView, TooltipsComeFromTheLastDrawingAsPlainText) {
    Shown s(smallRig());
    EXPECT_TRUE(s.sheet().hits().nodes.size() > 0);
    const MapNode* amp = s.pane->layout()->node("Amp <b>2</b>");
    EXPECT_EQ(toolTipAt(s.sheet(), s.centreOf(amp->id)), CutTextTip::markup(QString::fromStdString(amp->tooltip())));
    EXPECT_TRUE(toolTipAt(s.sheet(), s.centreOf(amp->id)).contains("&lt;b&gt;2&lt;/b&gt;"));
    for (const MapEdge& e : s.pane->layout()->edges())
        if (e.src == "Console") {
            EXPECT_EQ(toolTipAt(s.sheet(), s.onWire("Console", amp->id)),
                      CutTextTip::markup(QString::fromStdString(e.tooltip())));
        }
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

// With a device selected the view keeps the map drawn as every box and wire
// looks away from a selection, and draws again only where the selection
// changes it: the picture must be the whole drawing's with that selection.
TEST(MapView, ASelectionShowsTheWholeDrawingWithIt) {
    presetfixture::RigOptions options;
    options.devices = 24;
    options.channels = 16;
    options.hears = 6;
    const std::string xml = presetfixture::makePreset(options);
    struct Rig {
        std::string name;
        std::unique_ptr<PresetIndex> index;
    };
    std::vector<Rig> rigs;
    rigs.push_back({"festival", festival(true)});
    rigs.push_back({"generated", std::make_unique<PresetIndex>(
                                     PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt))});
    for (Rig& rig : rigs) {
        Shown s(std::move(rig.index), false, {900, 640});
        MapSheetView& sheet = s.sheet();
        const MapLayout& layout = *s.pane->layout();
        // The busiest device, the one with the fewest wires, one absent from
        // the save, and a name that is no device's.
        std::map<std::string, int> wires;
        for (const MapEdge& e : layout.edges()) ++wires[e.src], ++wires[e.dst];
        std::string busiest, quietest;
        for (const auto& [name, count] : wires)
            if (layout.node(name) && (busiest.empty() || count > wires[busiest])) busiest = name;
        for (const auto& [name, count] : wires)
            if (layout.node(name) && name != busiest && (quietest.empty() || count < wires[quietest])) quietest = name;
        std::string absent;
        for (const MapNode& n : layout.nodes())
            if (!n.inFile && absent.empty()) absent = n.id;
        ASSERT_FALSE(quietest.empty());

        // The view's pictures are taken over a plain ground, the whole
        // drawing laid on the same ground as the view lays its tiles.
        const QColor ground(90, 120, 150);
        auto viewPicture = [&] {
            s.paint();
            QImage image(sheet.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            sheet.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            return image;
        };
        // The map drawn whole with the selection, into tiles as the view
        // drew it before it kept a drawing away from the selection.
        auto wholePicture = [&](const std::optional<std::string>& selected, const Query& query) {
            QImage image(sheet.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            QPainter p(&image);
            p.translate(-sheet.origin());
            SheetTiles tiles;
            const SheetTiles::Key key{sheet.scale(), 1, sheet.pad().width(), sheet.pad().height(), false, 1};
            tiles.paint(p, sheet.visibleRect(), key, [&](QPainter& q) {
                q.save();
                q.setRenderHint(QPainter::Antialiasing);
                sheet.sheetTransform(q);
                MapRenderer::draw(layout, FlowPalette::screen(false), std::nullopt, selected, query, sheet.scale(), q);
                q.restore();
            });
            if (const MapNode* node = selected ? layout.node(*selected) : nullptr) {
                p.setRenderHint(QPainter::Antialiasing);
                sheet.sheetTransform(p);
                const double z = sheet.scale();
                p.setPen(QPen(Plate::forAppearance(false).selection, 2.2 / z));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(node->frame.x, node->frame.y, node->frame.width, node->frame.height)
                               .adjusted(-3 / z, -3 / z, 3 / z, 3 / z));
            }
            return image;
        };
        auto differing = [](const QImage& a, const QImage& b) {
            int n = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
            return n;
        };
        // Qt strokes a dashed line from where the drawn area clips it, so
        // a part drawn alone may move a dash's anti-aliased end by a
        // fraction of a pixel, as tiles drawn in different passes already
        // do. A pixel counts as wrong when it is more than 16 steps off and
        // no pixel next to it in the other picture is that close.
        auto wrong = [](const QImage& a, const QImage& b) {
            auto near = [](QRgb p, QRgb q) {
                return std::abs(qRed(p) - qRed(q)) <= 16 && std::abs(qGreen(p) - qGreen(q)) <= 16 &&
                       std::abs(qBlue(p) - qBlue(q)) <= 16 && std::abs(qAlpha(p) - qAlpha(q)) <= 16;
            };
            int n = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if (near(a.pixel(x, y), b.pixel(x, y))) continue;
                    bool none = true;
                    for (int dy = -1; dy <= 1 && none; ++dy)
                        for (int dx = -1; dx <= 1 && none; ++dx)
                            if (x + dx >= 0 && y + dy >= 0 && x + dx < b.width() && y + dy < b.height())
                                none = !near(a.pixel(x, y), b.pixel(x + dx, y + dy));
                    n += none;
                }
            return n;
        };
        for (const double zoom : {0.3, 1.0, 1.7})
            for (const Query& query : {Query(), Query("stage")}) {
                sheet.select(std::nullopt);
                s.pane->setQuery(query);
                s.pane->setScale(zoom);
                // Around the busiest device, where the map is fullest.
                const QPointF middle = sheet.viewRect(QRectF(s.centreOf(busiest), QSizeF())).topLeft();
                sheet.horizontalScrollBar()->setValue(int(middle.x()) - sheet.viewport()->width() / 2);
                sheet.verticalScrollBar()->setValue(int(middle.y()) - sheet.viewport()->height() / 2);
                const QImage unselected = viewPicture();
                // An absent device's wires are dashed: thinner than a pixel
                // Qt's cosmetic stroker starts their dashes where the drawn
                // area cuts them, so any two passes over different areas
                // (tiles too) place them differently; compared where they
                // are a pixel wide or more.
                std::vector<std::string> selections{busiest, quietest, "no such device"};
                if (!absent.empty() && zoom >= 1) selections.push_back(absent);
                for (const std::string& selected : selections) {
                    sheet.select(selected);
                    const QImage shown = viewPicture();
                    const QImage whole = wholePicture(selected, query);
                    ASSERT_EQ(shown.size(), whole.size());
                    EXPECT_EQ(wrong(shown, whole), 0) << rig.name << " " << selected << " at " << zoom << " " << query.raw();
                    EXPECT_EQ(wrong(whole, shown), 0) << rig.name << " " << selected << " at " << zoom << " " << query.raw();
                    // The selection does change the picture; a name no device
                    // has changes nothing.
                    if (selected == busiest) {
                        EXPECT_GT(differing(shown, unselected), 1000) << rig.name << " " << zoom;
                    } else if (selected == "no such device") {
                        EXPECT_EQ(differing(shown, unselected), 0) << rig.name;
                    }
                }
                // Cleared, the view shows the map as it was before.
                sheet.select(std::nullopt);
                EXPECT_EQ(differing(viewPicture(), unselected), 0) << rig.name << " " << zoom;
            }
    }
}
