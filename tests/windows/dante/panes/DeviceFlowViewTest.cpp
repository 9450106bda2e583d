/*
 * Drives the diagram of one device's patching as a user would, in a real window. Shown builds the
 * pane on an index and records which devices it asks to open; the tests then zoom, hover and click
 * and read back the layout, the hit areas and the number of drawings. Changes reach the screen
 * through the event loop, so settle() comes between an action and its check, and paint() comes
 * before hit areas are used. The last tests look at pictures and at the measured height of a
 * label.
 */
#include <gtest/gtest.h>

#include "../../../fixtures/network/HandMatch.h"
#include "../PaneKit.h"
#include "../PatchRig.h"
#include "Grab.h"
#include "windows/common/Appearance.h"
#include "windows/dante/panes/DeviceFlowView.h"
#include "windows/dante/panes/FlowDiagramSheetView.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/panes/UnavailableNotice.h"
#include "windows/common/CutTextTip.h"

using namespace rigmere;
using namespace rigmere::panekit;
using patchrig::Feed;

namespace {

// The order of the members matters: ground comes last and is destroyed first, while the index and
// the opened list are still there for the pane. The pane's callback holds this, so a Shown has to
// stay where it was built.
struct Shown {
    std::unique_ptr<PresetIndex> index;
    DeviceFlowView* pane;
    std::vector<std::string> opened;
    std::unique_ptr<Ground> ground;

    // The device name must exist in the index, since the lookup is dereferenced without a check.
    // The body uses the member index, as idx has been moved from by then.
    Shown(std::unique_ptr<PresetIndex> idx, const std::string& device, bool showUnused = false,
          QSize size = {1200, 800})
        : index(std::move(idx)) {
        pane = new DeviceFlowView(*index, *index->device(device), [this](const FlowDevice& d) { opened.push_back(d.name); },
                                  showUnused);
        ground = std::make_unique<Ground>(pane, size);
        ground->show();
        settle();
    }
    FlowDiagramSheetView& sheet() const { return *pane->sheet(); }
    // The first row hit of a link, by the far device.
    QRectF row(const std::string& other) const {
        for (const auto& [rect, link] : sheet().hits().rows)
            if (link.otherDevice == other) return rect;
        // ADD_FAILURE marks the test as failed without ending it, so the caller goes on with an
        // empty rectangle.
        ADD_FAILURE() << "no row of " << other;
        return {};
    }
    void paint() {
        sheet().viewport()->repaint();
        settle();
    }
};

// Seen from Desk there are two far devices on the source side, Stage and the absent Ghost, and Amp
// on the destination side; Spare has no link at all.
std::unique_ptr<PresetIndex> rig() {
    return std::make_unique<PresetIndex>(patchrig::preset(
        {"Desk", "Stage", "Amp", "Spare"}, {{"Stage", "Desk", 3}, {"Ghost", "Desk", 1}, {"Desk", "Amp", 2}}));
}

}  // namespace

TEST(DeviceFlowView, ADeviceWithNothingPatchedShowsTheNoticeUntilUnusedChannelsAreShown) {
    Shown s(rig(), "Spare");
    EXPECT_TRUE(s.pane->showsNotice());
    EXPECT_EQ(s.pane->notice()->title(), "Nothing patched");
    EXPECT_EQ(s.pane->notice()->description(), "Spare neither subscribes to anything nor feeds anything in this save.");
    EXPECT_FALSE(s.pane->zoomActions());
    s.pane->setShowUnused(true);  // its eight transmit channels, unused
    EXPECT_FALSE(s.pane->showsNotice());
    ASSERT_TRUE(s.pane->layout());
    EXPECT_EQ(s.pane->layout()->destLinks().size(), 8u);
    EXPECT_TRUE(s.pane->zoomActions());

    Preset bare = patchrig::preset({"Bare"}, {});
    // Without transmit channels or feeds there is nothing to draw even with unused channels shown,
    // so the notice stays.
    bare.devices[0].txChannels.clear();
    Shown empty(std::make_unique<PresetIndex>(bare), "Bare", true);
    EXPECT_TRUE(empty.pane->showsNotice());
}

TEST(DeviceFlowView, ZoomStepsAndBothFitsFitTheWholeDiagram) {
    Shown s(rig(), "Desk");
    // A step from 3.5 would pass the upper limit and stops at 4; below, a step down from 0.22
    // stops at 0.2.
    s.pane->setScale(3.5);
    s.pane->zoomIn();
    EXPECT_EQ(s.pane->zoom().scale, 4);
    EXPECT_EQ(s.sheet().scale(), 4);
    s.pane->setScale(0.22);
    s.pane->zoomOut();
    EXPECT_EQ(s.pane->zoom().scale, 0.2);

    auto actions = s.pane->zoomActions();
    ASSERT_TRUE(actions);
    actions->fit();
    settle();
    const double fitted = s.sheet().scale();
    EXPECT_DOUBLE_EQ(fitted, 1);  // a small diagram: actual size at most
    // Moves the scale off the fitted value so that the next fit has something to undo. Fitting the
    // selection goes through the same request as fitting all, hence a count of 2 there and 0 for
    // the selection.
    actions->zoomIn();
    actions->fitSelection();
    settle();
    EXPECT_DOUBLE_EQ(s.sheet().scale(), fitted);
    EXPECT_EQ(s.pane->zoom().fitRequest, 2);
    EXPECT_EQ(s.pane->zoom().fitSelectionRequest, 0);
}

TEST(DeviceFlowView, HoverRedrawsOnlyWhenTheRowChanges) {
    Shown s(rig(), "Desk");
    s.paint();
    const QRectF stage = s.row("Stage");
    move(s.sheet(), stage.center());
    settle();
    // Taken after the first hover, so that drawing is not counted: moving within the row adds
    // none, reaching Amp adds one and leaving adds another.
    const int drawn = s.sheet().drawings();
    ASSERT_TRUE(s.sheet().hovered());
    move(s.sheet(), stage.center() + QPointF(20, 3));
    settle();
    EXPECT_EQ(s.sheet().drawings(), drawn);
    move(s.sheet(), s.row("Amp").center());
    settle();
    EXPECT_EQ(s.sheet().drawings(), drawn + 1);
    move(s.sheet(), {-100, -100});
    settle();
    EXPECT_FALSE(s.sheet().hovered());
    EXPECT_EQ(s.sheet().drawings(), drawn + 2);
}

TEST(DeviceFlowView, DoubleClicksOpenTheFarDeviceInThePresetOnly) {
    Shown s(rig(), "Desk");
    s.paint();
    click(s.sheet(), s.row("Stage").center());  // a single click opens nothing
    EXPECT_TRUE(s.opened.empty());
    click(s.sheet(), s.row("Stage").center(), true);
    EXPECT_EQ(s.opened, std::vector<std::string>{"Stage"});
    click(s.sheet(), s.row("Ghost").center(), true);  // absent from the preset
    EXPECT_EQ(s.opened.size(), 1u);
    click(s.sheet(), s.row("Amp").center(), true);
    EXPECT_EQ(s.opened.back(), "Amp");
    // The first title in the hit list is that of the shown device itself, and it opens as well.
    const QRectF title = s.sheet().hits().devices.front().first;
    click(s.sheet(), title.center(), true);
    EXPECT_EQ(s.opened.back(), "Desk");
    EXPECT_EQ(toolTipAt(s.sheet(), s.row("Stage").center()),
              CutTextTip::markup(QString::fromStdString(s.sheet().hits().rows.front().second.tooltip)));
}

TEST(DeviceFlowView, ANetworkAttachedWhileShownLaysThePathTagsOutAgain) {
    Shown s(rig(), "Desk");
    const FlowLayout* before = s.pane->layout().get();
    EXPECT_TRUE(before->sourceLinks().front().path.empty());
    NetworkMatch match;
    // Both ends of the first source link get a switch port, Desk on Core 1 and Stage on Edge B.
    for (auto [name, sw] : {std::pair<std::string, std::string>{"Desk", "Core 1"}, {"Stage", "Edge B"}}) {
        NetworkInfo info;
        info.ports.push_back(PortInfo{sw});
        handmatch::put(match, s.index->preset(), name, info);
    }
    // The index has to hold the network before the pane is told, because networkChanged() lays out
    // again from the index.
    s.index->setNetwork(match);
    s.pane->networkChanged();
    settle();
    ASSERT_NE(s.pane->layout().get(), before);
    EXPECT_EQ(s.sheet().layout(), s.pane->layout());
    EXPECT_FALSE(s.pane->layout()->sourceLinks().front().path.empty());
}

TEST(DeviceFlowView, FestivalDevicePictureInBothAppearances) {
    auto index = festival(true);
    // The busiest device whose diagram still fits the pane legibly: at most
    // 40 rows on its longer side.
    std::string busiest;
    size_t most = 0;
    for (const Device& d : index->devices()) {
        FlowLayout layout(d, *index, false);
        const size_t rows = std::max(layout.sourceLinks().size(), layout.destLinks().size());
        // The comparison is strict, so of equal devices the first one stays; sizes of 12, 41, 40
        // and 40 choose the third.
        if (rows > most && rows <= 40) most = rows, busiest = d.name;
    }
    Shown s(std::move(index), busiest, false, {1200, 900});
    ASSERT_FALSE(s.pane->showsNotice());
    s.pane->fit();
    settle();
    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        settle();
        s.paint();
        const QImage picture = s.ground->grab().toImage();
        shot(*s.ground, std::string("flow-pane-festival-") + (dark ? "dark" : "light"));
        // A point 3 pixels in from the lower left corner, clear of the fitted diagram, where the
        // page's ground must show in either appearance.
        const QPoint corner = s.sheet().mapTo(s.ground.get(), QPoint(3, s.sheet().viewport()->height() - 3));
        EXPECT_TRUE(alike(picture.pixelColor(corner), Tone::ground(), 12)) << dark;
    }
    // The appearance is shared by the whole program, so it is set back to light for the tests that
    // follow.
    Appearance::setDark(false);
}

TEST(DeviceFlowView, ANoticeForALongNameQuotesItShortAndBreaksItWithinItsLine) {
    const std::string name(30'000, 'N');
    Shown s(std::make_unique<PresetIndex>(patchrig::preset({"Desk", name}, {})), name);
    ASSERT_TRUE(s.pane->showsNotice());
    const QString description = s.pane->notice()->description();
    EXPECT_TRUE(description.endsWith(QStringLiteral("\u2026 neither subscribes to anything nor feeds anything in this save.")))
        << description.left(80).toStdString();
    // The unbroken name wraps inside the line's width instead of running past both edges.
    const ToneLabel* label = nullptr;
    // Finds the label by its text; the cast gives null for a plain QLabel, which the assertion
    // below catches.
    for (QLabel* child : s.pane->notice()->findChildren<QLabel*>())
        if (child->text() == description) label = dynamic_cast<const ToneLabel*>(child);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fit(), ToneLabel::Fit::wrapAnywhere);
    const double lineHeight = QFontMetricsF(label->font()).height();
    EXPECT_GE(label->height(), 3 * lineHeight - 1);
    EXPECT_LE(label->height(), 8 * lineHeight);
    test::grabIn(*s.pane->notice(), QStringLiteral("dante-notice-long-name"), false);
    test::grabIn(*s.pane->notice(), QStringLiteral("dante-notice-long-name"), true);
}
