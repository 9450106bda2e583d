/*
 * Drives the device page, the sources page and two small header widgets through their public
 * controls, off screen. Most page tests share one small patch, whose link counts explain the
 * expected texts. Control runs from a window's selection to the page it shows, and from a row,
 * menu or link back to the selection. A navigation can replace the page, so the tests fetch it
 * again from the window afterwards. The last tests measure how the facts grid and the title share
 * out their width.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cmath>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "../../fixtures/live/SameNamedDevices.h"
#include "Grab.h"
#include "PaneKit.h"
#include "PatchRig.h"
#include "live/SupportParser.h"
#include "windows/common/EmptyState.h"
#include "windows/dante/AttentionList.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/dante/DanteTable.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/DeviceTitle.h"
#include "windows/dante/FactsGrid.h"
#include "windows/dante/SourceFlowView.h"
#include "windows/dante/SourcesPage.h"
#include "windows/dante/panes/DeviceFlowView.h"

using namespace rigmere;
using C = SidebarItem::Case;

namespace {

// Each link names a transmitter, a receiver and a number of channels. Stage Box's Out 1 and Out 2
// feed both FOH and Monitor and Out 3 feeds FOH alone: 3 sources, 5 destinations. "Wireless" is
// missing from the device list on purpose, so Monitor's last two channels listen to an absent
// transmitter.
std::shared_ptr<const PresetIndex> rig() {
    Preset preset = patchrig::preset({"Stage Box", "FOH", "Monitor"},
                                     {{"Stage Box", "FOH", 3}, {"Stage Box", "Monitor", 2}, {"Wireless", "Monitor", 2}});
    preset.devices[1].manufacturerName = "Larkspur";
    preset.devices[1].modelName = "LX-48";
    // This is the one multicast flow of the rig. It goes on the first device, Stage Box, so
    // Monitor's Multicast view stays empty.
    preset.devices[0].txFlows.emplace_back(1, "audio", std::vector<int64_t>{1, 2}, "", "", "", "239.69.0.1", "5004");
    return std::make_shared<const PresetIndex>(std::move(preset));
}

struct Window {
    // The cue is handed over before the window is shown. With the default first item a test starts
    // on the overview and must open a device before it asks for device().
    explicit Window(std::shared_ptr<const PresetIndex> index, std::string renderSearch = {},
                    std::optional<SidebarItem> first = SidebarItem::of(C::overview))
        : window(std::move(index), std::move(first)) {
        window.setRenderSearch(std::move(renderSearch));
        window.resize(1440, 900);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    // The cast gives null while another kind of page is shown, so tests assert the result before
    // using it. The window owns the page; fetch it again after a navigation.
    DevicePage* device() { return dynamic_cast<DevicePage*>(window.page()); }
    SourcesPage* sources() { return dynamic_cast<SourcesPage*>(window.page()); }
    DanteWindow window;
};

// A missing table gives -1, which no real table can return, so a comparison fails plainly instead
// of passing for an empty one.
int rowsOf(DanteTableView* table) { return table ? table->model()->rowCount() : -1; }

}  // namespace

TEST(DevicePage, HeaderModeBarAndModes) {
    Window w(rig());
    w.window.open("Monitor");
    DevicePage* page = w.device();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().mode, DeviceMode::flow);
    ASSERT_TRUE(page->flowView());
    ASSERT_TRUE(page->attentionButton());
    // These are the two channels that listen to the absent "Wireless".
    EXPECT_EQ(page->attentionButton()->text(), QStringLiteral("2 need attention"));
    EXPECT_EQ(page->facts()->facts().size(), 8u);
    // Two channels from Stage Box and two from "Wireless" make 4 in; no device listens to Monitor,
    // hence 0 out.
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("4 in · 0 out"));
    EXPECT_TRUE(page->patchedOnlyBox()->isChecked());

    page->modeButton(DeviceMode::receive)->click();
    ASSERT_TRUE(page->receiveTable());
    EXPECT_EQ(rowsOf(page->receiveTable()), 4);
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("4 of 4 subscribed"));
    EXPECT_EQ(page->receiveTable()->menuFor(0), Sentence("Show Stage Box"));
    // Rows 0 and 1 listen to Stage Box, so row 2 is the first one whose transmitter is absent.
    EXPECT_EQ(page->receiveTable()->tableModel()->cell(2, 4).text, "Transmitter absent when saved");
    test::grabBoth(w.window, QStringLiteral("dante-device-receive"));

    // Multicast and Details disable the box without changing it.
    page->modeButton(DeviceMode::flows)->click();
    EXPECT_FALSE(page->patchedOnlyBox()->isEnabled());
    EXPECT_TRUE(page->patchedOnlyBox()->isChecked());
    EXPECT_TRUE(dynamic_cast<EmptyState*>(page->modeView()));  // Monitor has no flows
    page->modeButton(DeviceMode::details)->click();
    EXPECT_FALSE(page->patchedOnlyBox()->isEnabled());
    page->modeButton(DeviceMode::receive)->click();
    EXPECT_TRUE(page->patchedOnlyBox()->isEnabled());
    EXPECT_TRUE(page->patchedOnlyBox()->isChecked());

    // The search field filters the receive rows and keeps the mode.
    w.window.searchField()->setText(QStringLiteral("wireless"));
    // The same page object must survive the search; the pointer is used again below.
    ASSERT_EQ(w.device(), page);
    EXPECT_EQ(rowsOf(page->receiveTable()), 2);
    EXPECT_EQ(page->model().mode, DeviceMode::receive);
    // The header marks the name only; a "—" or fact value is never marked.
    w.window.searchField()->setText(QStringLiteral("onit"));
    EXPECT_TRUE(page->title()->nameMark().has_value());
    w.window.searchField()->clear();
    EXPECT_FALSE(page->title()->nameMark().has_value());

    // Double-click (Return) on a row opens the transmitter.
    page->receiveTable()->activated(0);
    EXPECT_EQ(w.window.selection(), SidebarItem::device("Stage Box"));
}

TEST(DevicePage, TransmitFlowsAndTheBox) {
    Window w(rig());
    w.window.open("Stage Box");
    DevicePage* page = w.device();
    ASSERT_TRUE(page);
    // Stage Box has no failing subscription, and then the button does not exist at all rather than
    // reading zero.
    EXPECT_FALSE(page->attentionButton());
    page->setMode(DeviceMode::transmit);
    SourceFlowView* view = page->transmitView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model().count(), 3u);
    EXPECT_EQ(view->model().sourceColumns().size(), 4u);
    EXPECT_FALSE(view->sourcesTable()->menuFor(0)) << "no menu on a device's own channels";
    // Three of the device's eight channels are in use: Out 1 and Out 2 feed two destinations each
    // and Out 3 one, 2 + 2 + 1 = 5.
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("3 of 8 feeding 5"));
    view->selectRow(0);
    EXPECT_EQ(view->dests().size(), 2u);
    EXPECT_EQ(view->destinationsHeader(), QStringLiteral("Out 1 @ Stage Box → 2 destinations"));
    test::grabBoth(w.window, QStringLiteral("dante-device-transmit"));

    // Turning the box off brings in the five unused channels. The selection is held as a device
    // and channel key, so it stays on Out 1 while the rows change. The view is fetched from the
    // page again in case the change replaced it.
    page->patchedOnlyBox()->click();
    EXPECT_FALSE(page->model().patchedOnly);
    EXPECT_EQ(page->transmitView()->model().count(), 8u);
    EXPECT_EQ(page->transmitView()->model().selected(), PresetIndex::key("Stage Box", "1"));

    page->setMode(DeviceMode::flows);
    ASSERT_TRUE(page->flowsTable());
    EXPECT_EQ(rowsOf(page->flowsTable()), 1);
    EXPECT_EQ(page->flowsTable()->tableModel()->cell(0, 3).text, "239.69.0.1:5004");
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("1 multicast flows"));
    test::grabBoth(w.window, QStringLiteral("dante-device-multicast"));

    page->setMode(DeviceMode::flow);
    ASSERT_TRUE(page->flowView());
    // Zooming has to act on the flow view that the page shows now, so the window's answer is
    // compared after the switch back.
    EXPECT_EQ(w.window.zoomedPane(), page->flowView());
}

TEST(DevicePage, FocusIsTakenEvenForTheDeviceShown) {
    Window w(rig());
    Navigator& nav = w.window.navigator();
    // A search hit on a channel nobody listens to.
    nav.focus = Navigator::Focus{"Stage Box", DeviceMode::transmit, 7};
    w.window.open("Stage Box");
    DevicePage* page = w.device();
    ASSERT_TRUE(page);
    // Taking a focus clears it, so it cannot be applied a second time by a later open.
    EXPECT_FALSE(nav.focus);
    EXPECT_EQ(page->model().mode, DeviceMode::transmit);
    EXPECT_FALSE(page->patchedOnlyBox()->isChecked());
    ASSERT_TRUE(page->transmitView());
    EXPECT_EQ(page->transmitView()->model().selected(), PresetIndex::key("Stage Box", "7"));

    // The page's own attention list posts a focus for the page shown: taken at once.
    w.window.open("Monitor");
    page = w.device();
    nav.focus = Navigator::Focus{"Monitor", DeviceMode::receive, std::nullopt};
    w.window.open("Monitor");
    // Opening the device already shown keeps its page, so the focus must be taken on that path too
    // and not just when a page is built.
    EXPECT_EQ(w.device(), page);
    EXPECT_FALSE(nav.focus);
    EXPECT_EQ(page->model().mode, DeviceMode::receive);
    // A focus without a channel leaves the box alone, and the box cleared on Stage Box's page has
    // not carried over to this one.
    EXPECT_TRUE(page->patchedOnlyBox()->isChecked());

    // A focus for another device stays for that device's page.
    nav.focus = Navigator::Focus{"FOH", DeviceMode::receive, std::nullopt};
    w.window.open("Monitor");
    // Monitor's page must compare the device name before it takes a focus; otherwise FOH would
    // open in its usual mode.
    ASSERT_TRUE(nav.focus);
    w.window.open("FOH");
    EXPECT_FALSE(nav.focus);
    EXPECT_EQ(w.device()->model().mode, DeviceMode::receive);

    // The attention button opens the pop-over.
    w.window.open("Monitor");
    w.device()->attentionButton()->click();
    EXPECT_TRUE(w.device()->model().showProblems);
}

// The second of two devices named "FOH" listens to the first by its name,
// once to a channel it has and once to one it lacks, and to the absent
// "Ghost". On its page each link opens the device it names: "FOH" the first
// of that name, as the labels say, and its own name in the attention list
// this device again, on its Receive view.
TEST(DevicePage, LinksOnASameNamedDevicesPageOpenTheDeviceTheyName) {
    Preset twins = patchrig::twins();
    // The reference points into twins, so both channels are added before twins is moved into the
    // index.
    Device& second = twins.devices.at(2);
    second.rxChannels.emplace_back(2, "audio", "In 2", "FOH", "Out 1");
    second.rxChannels.emplace_back(3, "audio", "In 3", "FOH", "Out 99");
    const auto index = std::make_shared<const PresetIndex>(std::move(twins));
    // The second argument counts devices of one name from zero: 1 is the second "FOH", and leaving
    // it out means the first.
    const SidebarItem first = SidebarItem::device("FOH"), self = SidebarItem::device("FOH", 1);

    struct Case {
        std::string link;
        SidebarItem opens;
        // Empty where the case makes no claim about the mode of the page it opens.
        std::optional<DeviceMode> mode;
    };
    for (const Case& c : std::vector<Case>{{"receive row In 2", first, std::nullopt},
                                           {"attention receiver", self, DeviceMode::receive},
                                           {"attention transmitter FOH", first, std::nullopt}}) {
        SCOPED_TRACE(c.link);
        // Each case gets its own window, since following a link changes the selection and would
        // spoil the start of the next case.
        Window w(index, {}, self);
        ASSERT_TRUE(w.device());
        if (c.link == "receive row In 2") {
            w.device()->setMode(DeviceMode::receive);
            DanteTableView* table = w.device()->receiveTable();
            ASSERT_TRUE(table);
            std::optional<int> row;
            // The row is found by its channel name in column 1, so the test does not depend on the
            // row order.
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->model()->index(r, 1).data().toString() == QStringLiteral("In 2")) row = r;
            ASSERT_TRUE(row);
            // Both devices are called "FOH", so the model is what tells the reader which one the
            // link opens.
            EXPECT_EQ(table->menuFor(*row), Sentence("Show FOH · IO-8"));
            table->activated(*row);
        } else {
            ASSERT_TRUE(w.device()->attentionButton());
            w.device()->attentionButton()->click();
            AttentionList* list = nullptr;
            // The list is picked out by its C++ type with dynamic_cast, which works whether or not
            // the class has its own Qt meta-object.
            for (QWidget* child : w.device()->findChildren<QWidget*>())
                if (auto* found = dynamic_cast<AttentionList*>(child)) list = found;
            ASSERT_TRUE(list);
            std::optional<int> line;
            for (size_t l = 0; l < list->lines().size(); ++l) {
                const AttentionList::Line& at = list->lines()[l];
                const auto& group = list->model().groups[at.group];
                if (c.link == "attention receiver" && at.kind == AttentionList::Line::Kind::receiver) {
                    EXPECT_EQ(group.title, "FOH · Stagebox 32");
                    line = int(l);
                }
                // The kind is tested first, so at.tx serves as an index for transmitter lines
                // alone. The name test then passes over the group for the absent "Ghost".
                if (c.link == "attention transmitter FOH" && at.kind == AttentionList::Line::Kind::transmitter &&
                    group.txGroups[at.tx].tx == "FOH") {
                    EXPECT_EQ(group.txGroups[at.tx].title, "FOH · IO-8");
                    line = int(l);
                }
            }
            ASSERT_TRUE(line);
            list->clickName(*line);
        }
        EXPECT_EQ(w.window.selection(), c.opens);
        ASSERT_TRUE(w.device());
        if (c.mode) {
            EXPECT_EQ(w.device()->model().mode, *c.mode);
        }
    }
}

// A render search that begins with the character 1 is a cue for pictures: it sets up the page and
// is not typed into the search field.
TEST(DevicePage, RenderCues) {
    Window transmit(rig(), "\x01transmit", SidebarItem::device("Stage Box"));
    ASSERT_TRUE(transmit.device());
    EXPECT_EQ(transmit.device()->model().mode, DeviceMode::transmit);
    // The first source feeding two or more is selected for the picture.
    EXPECT_EQ(transmit.device()->transmitView()->model().selected(), PresetIndex::key("Stage Box", "1"));
    EXPECT_TRUE(transmit.window.searchField()->text().isEmpty());

    Window unused(rig(), "\x01unused", SidebarItem::device("Stage Box"));
    EXPECT_EQ(unused.device()->model().mode, DeviceMode::flow);
    // This cue clears the patched-only box but leaves the page in its flow mode.
    EXPECT_FALSE(unused.device()->model().patchedOnly);
    EXPECT_TRUE(unused.device()->flowView());

    // The literal is split because a hex escape takes in every hex digit that follows: "\x01flows"
    // would start with the character 0x1F and go on with "lows". The "t" and "u" of the other cues
    // are not hex digits.
    Window flows(rig(), "\x01" "flows", SidebarItem::device("Stage Box"));
    EXPECT_EQ(flows.device()->model().mode, DeviceMode::flows);
}

TEST(SourcesPage, ListsSelectsAndOpens) {
    Window w(rig(), {}, SidebarItem::of(C::sources));
    SourcesPage* page = w.sources();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->inUseBox()->isChecked());
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("3 sources feeding 5 destinations"));
    SourceFlowView* flow = page->flow();
    EXPECT_EQ(flow->model().count(), 3u);
    EXPECT_FALSE(flow->model().selected());
    EXPECT_EQ(flow->destinationsHeader(), QStringLiteral("Select a source above to see every destination it feeds"));
    // Here a source's row offers to open its device, unlike the device's own transmit table, which
    // has no menu.
    EXPECT_EQ(flow->sourcesTable()->menuFor(0), Sentence("Show Stage Box"));

    // Row 1 is Stage Box's Out 2, which feeds FOH and then Monitor.
    flow->sourcesTable()->selectRow(1);
    ASSERT_TRUE(flow->model().selected());
    EXPECT_EQ(*flow->model().selected(), PresetIndex::key("Stage Box", "2"));
    ASSERT_EQ(flow->dests().size(), 2u);
    EXPECT_EQ(flow->destinationsTable()->menuFor(1), Sentence("Show Monitor"));
    test::grabBoth(w.window, QStringLiteral("dante-sources"));

    // Sorting keeps the selection; a search that drops it clears it for good.
    flow->sourcesTable()->sortClicked(3);
    EXPECT_EQ(*flow->model().selected(), PresetIndex::key("Stage Box", "2"));
    w.window.searchField()->setText(QStringLiteral("Out 3"));
    // The search page takes over the window; the sources page's own upkeep is checked directly.
    page = nullptr;
    w.window.setSelection(SidebarItem::of(C::sources));
    page = w.sources();
    ASSERT_TRUE(page);
    // The search text is still in force after the return: of the sources in use, Stage Box's Out 3
    // alone matches.
    EXPECT_EQ(page->flow()->model().count(), 1u);

    page->inUseBox()->click();
    EXPECT_EQ(page->flow()->model().count(), 3u);  // "Out 3" on every device
    // The unused "Out 3" of FOH and Monitor now count as sources, but the single destination still
    // belongs to Stage Box's.
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("3 sources feeding 1 destinations"));

    page->flow()->destinationsTable()->activated(0);  // nothing selected: nothing to open
    EXPECT_EQ(w.window.selection(), SidebarItem::of(C::sources));
    // Row 0 is FOH's "Out 3", although the preset lists Stage Box first.
    page->flow()->sourcesTable()->activated(0);
    EXPECT_EQ(w.window.selection(), SidebarItem::device("FOH"));
}

// Two amplifiers named "Amp 10": the "To" text, the destination rows and
// their menu items carry each one's model, and a destination opens its own.
TEST(SourcesPage, TwoDevicesOfOneNameAreToldApartByModel) {
    // The parser is given a span over this string, so it needs a name and a life beyond the call.
    const std::string json = samenamed::supportDevices();
    Window w(std::make_shared<const PresetIndex>(SupportParser::parseDevices(
                 std::as_bytes(std::span<const char>(json.data(), json.size())), "devices.json", std::nullopt)),
             {}, SidebarItem::of(C::sources));
    SourceFlowView* flow = w.sources()->flow();
    ASSERT_TRUE(flow);
    DanteTableView& sources = *flow->sourcesTable();
    ASSERT_GE(sources.model()->rowCount(), 1);
    EXPECT_EQ(sources.model()->index(0, 0).data().toString().toStdString(), "Desk");
    EXPECT_EQ(sources.model()->index(0, 4).data().toString().toStdString(),
              "In 1@Amp 10 · D 20:4L, Left@Amp 10 · D 80:4L");
    sources.selectRow(0);
    DanteTableView& dests = *flow->destinationsTable();
    ASSERT_EQ(dests.model()->rowCount(), 2);
    std::vector<std::string> rows;
    // A row without a menu adds an empty text, so the comparison below fails and shows it instead
    // of reading an empty optional.
    for (int row = 0; row < 2; ++row)
        rows.push_back(dests.model()->index(row, 0).data().toString().toStdString() + " | " +
                       dests.menuFor(row).value_or(Sentence()).text());
    EXPECT_EQ(rows, (std::vector<std::string>{"Amp 10 · D 20:4L | Show Amp 10 · D 20:4L",
                                              "Amp 10 · D 80:4L | Show Amp 10 · D 80:4L"}));
    // The second row must open the second "Amp 10"; looking the device up by name alone would land
    // on the first.
    dests.activated(1);
    EXPECT_EQ(w.window.selection(), SidebarItem::device("Amp 10", 1));
}

TEST(SourcesPage, FestivalPictures) {
    // Both windows share this one index, so the festival is loaded once.
    auto festival = std::shared_ptr<const PresetIndex>(panekit::festival(true));
    Window sources(festival, "\x01transmit", SidebarItem::of(C::sources));
    ASSERT_TRUE(sources.sources());
    // On this page the cue selects a source, so the picture shows its destinations as well.
    EXPECT_TRUE(sources.sources()->flow()->model().selected());
    test::grabBoth(sources.window, QStringLiteral("dante-sources-festival"));

    Window device(festival, {}, SidebarItem::device("FOH-Console"));
    ASSERT_TRUE(device.device());
    test::grabBoth(device.window, QStringLiteral("dante-device-festival-flow"));
    device.device()->setMode(DeviceMode::receive);
    EXPECT_GT(rowsOf(device.device()->receiveTable()), 0);
    test::grabBoth(device.window, QStringLiteral("dante-device-festival-receive"));
    device.device()->setMode(DeviceMode::transmit);
    test::grabBoth(device.window, QStringLiteral("dante-device-festival-transmit"));
}

TEST(FactsGrid, RoomInARowGoesToTheFactsThatWouldBeCut) {
    const std::string address = "192.168.10.16 (stage-switch-a port 14) \u00B7 fe80::1";
    FactsGrid grid({{"Primary", ShownText::name(address), {}}, {"Rate", "48 kHz", {}}, {"Latency", "1 ms", {}}});
    // Measured in the face and size assumed for the values. It has to exceed the usual column
    // limit, or the grid would have no reason to give this fact extra room.
    const double needed = textWidth(QString::fromStdString(address), face(12.5, Faces::Weight::regular));
    ASSERT_GT(needed, FactsGrid::maxColumn);
    // One row of three facts with room to spare: the address is whole.
    const int wide = 1100;
    ASSERT_GE(grid.columnsFor(wide), 3);
    const auto widths = grid.columnWidths(wide);
    EXPECT_GE(widths[0], needed);
    EXPECT_DOUBLE_EQ(widths[1], widths[2]);  // the others keep their even width
    EXPECT_LE(widths[1], FactsGrid::maxColumn);
    // Three columns have two gaps between them. The small allowance in the comparison covers
    // rounding in the sum of the widths.
    double used = (widths.size() - 1) * FactsGrid::columnGap;
    for (double w : widths) used += w;
    EXPECT_LE(used, wide + 1e-9);
    // No room in three columns: fewer, and the address is whole on its own.
    const int narrow = 3 * 120 + 2 * 8;
    ASSERT_LT(needed, narrow);
    const auto tight = grid.columnWidths(narrow);
    ASSERT_LT(tight.size(), 3u);
    EXPECT_GE(tight[0], needed);
    // Both methods must agree on the number of columns, since one gives the count and the other
    // the widths of the same layout.
    EXPECT_EQ(grid.columnsFor(narrow), int(tight.size()));
    grid.resize(wide, grid.heightForWidth(wide));
    test::grabIn(grid, QStringLiteral("dante-facts-room"), false);
}

// At 760 the maker and the name cannot both fit. The test pins who gives way, then widens the
// title until neither has to.
TEST(DeviceTitle, ALongNameIsCutWithAnEllipsisBesideItsMaker) {
    const std::string name =
        "FOH-Console-Main-Stage-Front-Of-House-Position-Left-Riser-Northfield-Desk-96-Primary-Engine-A-Spare";
    DeviceTitle title;
    title.setTexts(ShownText::name(name), "Northfield Audio Desk 96", Query("riser"));
    const QFont nameFace = face(24, Faces::Weight::semibold), makerFace = face(15, Faces::Weight::regular);
    const double makerWidth = textWidth(QStringLiteral("Northfield Audio Desk 96"), makerFace);
    title.resize(760, title.sizeHint().height());
    ASSERT_TRUE(title.isCut());
    const TitleLine line = title.shares();
    // The maker is whole, the name takes the rest of the line and is cut there.
    EXPECT_GE(line.aside, std::floor(makerWidth));
    EXPECT_LE(line.title + 10 + line.aside, 760 + 1e-9);
    // 760 * 2 / 3.0 - 10 is about 496.7, the least the name may be left with beside this maker.
    EXPECT_GE(line.title, 760 * 2 / 3.0 - 10);
    // The name is laid out again on one line at its share, with 1 to spare for rounding. It must
    // be cut there and yet stay within that width.
    const LaidText laid(QString::fromStdString(name), nameFace, line.title + 1, 1);
    EXPECT_TRUE(laid.isCut());
    EXPECT_TRUE(laid.usedWidth() <= line.title + 1);
    EXPECT_TRUE(title.toolTipText().contains(QString::fromStdString(name)));
    // "riser" matches "Riser" in the full name, so the search mark does not depend on the name
    // being whole on screen.
    EXPECT_TRUE(title.nameMark().has_value());
    test::grabIn(title, QStringLiteral("dante-device-title-long"), false);
    test::grabIn(title, QStringLiteral("dante-device-title-long"), true);
    // Wide enough: both whole, no tooltip.
    title.resize(title.sizeHint().width() + 20, title.height());
    EXPECT_FALSE(title.isCut());
    EXPECT_TRUE(title.toolTipText().isEmpty());
}
