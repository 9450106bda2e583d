#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "Grab.h"
#include "PatchRig.h"
#include "live/SupportParser.h"
#include "sweep/PageFit.h"
#include "util/FileRead.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/VirtualList.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/EpisodeList.h"
#include "windows/dante/EventsPage.h"
#include "windows/dante/EventsTable.h"
#include "windows/dante/TimelineStrip.h"

using namespace rigmere;
using C = SidebarItem::Case;
using K = LogEvent::Kind;

namespace {

// The shipped support-data export: devices, and four logs.
std::shared_ptr<const PresetIndex> shippedExport() {
    const FileContents file = readWholeFile(RIGMERE_EXAMPLES "/DanteControllerSupport-20240305-140709.zip");
    return std::make_shared<const PresetIndex>(SupportParser::parseZip(
        std::as_bytes(std::span(file.bytes.data(), file.bytes.size())), file.fileName, file.modified));
}

Instant fixedNow() { return *time::fromLocal(CivilTime{2024, 3, 5, 14, 0, 0}); }

// A small log: two bursts (a sync loss and its return; a mute), a stray line.
std::shared_ptr<const PresetIndex> smallLog() {
    Preset preset = patchrig::preset({"Stage", "Amp 2"}, {});
    preset.live = LiveSnapshot{};
    const Instant t0 = fixedNow();
    auto at = [&](int seconds) { return Instant{t0.micros + int64_t(seconds) * 1'000'000}; };
    auto& events = preset.live->events;
    events.emplace_back(1, at(0), "WARN", "Stage", "Stage lost clock sync", K::syncLost, "events");
    events.emplace_back(2, at(4), "INFO", "Stage", "Stage regained sync", K::syncRegained, "events");
    events.emplace_back(3, at(300), "WARN", "Ghost", "Audio on Ghost has been muted", K::muted, "events");
    events.emplace_back(4, at(301), "INFO", "", "Controller started", K::info, "events");
    events.emplace_back(5, at(600), "INFO", "Amp 2", "Amp 2 status", K::info, "events");
    return std::make_shared<const PresetIndex>(std::move(preset));
}

struct Page {
    explicit Page(std::shared_ptr<const PresetIndex> index, RenderCue cue = {})
        : index(std::move(index)),
          page(*this->index, Query(), [this](const std::string& name) { opened.push_back(name); },
               [this](const SidebarItem& item) { openedItems.push_back(item); }, [cue] { return cue; }, fixedNow) {
        page.resize(1240, 760);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
    }
    std::shared_ptr<const PresetIndex> index;
    std::vector<std::string> opened;
    std::vector<SidebarItem> openedItems;
    EventsPage page;
};

std::vector<QString> buttonTexts(const std::vector<QAbstractButton*>& buttons) {
    std::vector<QString> out;
    for (auto* b : buttons) out.push_back(b->text());
    return out;
}

}  // namespace

TEST(EventsPage, ShowsTheShippedExport) {
    Page p(shippedExport());
    EventsPage& page = p.page;
    const auto& model = page.model();
    ASSERT_FALSE(model.all().empty());
    std::vector<QString> segments;
    for (auto* b : page.sourcePicker()->buttons()) segments.push_back(b->text());
    EXPECT_EQ(segments, (std::vector<QString>{"Event log", "Gateway", "Internal", "Agent", "All"}));
    EXPECT_TRUE(page.sourcePicker()->button(0)->isChecked());
    EXPECT_EQ(page.kindButtons().size(), model.kindToggles().size());
    EXPECT_EQ(page.countLabel()->text().toStdString(), model.countText().text());
    EXPECT_EQ(page.captions().front(), DraftLabel::caption(model.linesCaption()));
    test::grabIn(page, QStringLiteral("dante-events"), false);
    test::grabIn(page, QStringLiteral("dante-events"), true);

    // "All" lists every log's lines; the episode list and strip follow.
    page.sourcePicker()->button(4)->click();
    EXPECT_EQ(model.state().source, "all");
    EXPECT_EQ(page.strip()->picture().ticks.size(), model.all().size());
}

TEST(EventsPage, TheEpisodeCueChoosesInTheWindow) {
    auto index = shippedExport();
    DanteWindow window(index, SidebarItem::of(C::events));
    window.setRenderSearch("\x01" "episode");
    window.resize(1520, 900);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    auto* page = dynamic_cast<EventsPage*>(window.page());
    ASSERT_TRUE(page);
    const auto& model = page->model();
    ASSERT_TRUE(model.state().episode);
    int64_t best = -1;
    for (const auto& e : model.episodes()) best = std::max(best, e.severity);
    EXPECT_EQ(model.episodes()[size_t(*model.state().episode)].severity, best);
    EXPECT_TRUE(page->episodeList()->allButton()->isVisible());
    test::grabIn(window, QStringLiteral("dante-events-episode"), false);
    test::grabIn(window, QStringLiteral("dante-events-episode"), true);

    // The window's search narrows the page's table, not its header.
    EXPECT_FALSE(model.rows().empty());
    window.searchField()->setText(QStringLiteral("zzz-no-such"));
    ASSERT_EQ(window.page(), page);
    EXPECT_TRUE(model.rows().empty());
    EXPECT_EQ(model.all().size(), page->model().all().size());
}

TEST(EventsPage, StripBandsAndClicks) {
    Page p(smallLog());
    EventsPage& page = p.page;
    const auto& model = page.model();
    ASSERT_EQ(model.episodes().size(), 3u);
    TimelineStrip& strip = *page.strip();
    const auto picture = strip.picture();
    ASSERT_EQ(picture.bands.size(), 3u);
    // The busiest band stands H − 24 high, on the strip's ground.
    EXPECT_DOUBLE_EQ(picture.bands[0].height, strip.height() - 24);

    const QImage light = test::grabIn(page, QStringLiteral("dante-events-small"), false);
    const QPoint origin = strip.mapTo(&page, QPoint(0, 0));
    // The first band's middle: the alarm colour at 0.28 over the ground.
    const auto& band = picture.bands[0];
    const QPoint inside = origin + QPoint(int(band.left + band.width / 2), int(band.top + 3));
    Appearance::setDark(false);
    EXPECT_TRUE(test::near(light.pixelColor(inside), test::blended(Tone::faded(Tone::alarm(), 0.28), Tone::ground()), 4))
        << light.pixelColor(inside).name().toStdString();

    // A click on the band chooses its episode; the table follows it.
    strip.clickAt(band.left + band.width / 2);
    EXPECT_EQ(model.state().episode, 0);
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("2 of 5"));
    EXPECT_TRUE(page.episodeList()->allButton()->isVisible());
    const auto faded = strip.picture();
    EXPECT_TRUE(faded.bands[0].outlined);
    EXPECT_EQ(faded.bands[1].opacity, 0.1);
    test::grabIn(page, QStringLiteral("dante-events-small-chosen"), true);
    // Again on it, or beside every band, clears.
    strip.clickAt(band.left + band.width / 2);
    EXPECT_EQ(model.state().episode, std::nullopt);
    page.episodeList()->press(1);
    EXPECT_EQ(model.state().episode, 1);
    strip.clickAt(strip.width() / 2.0 + 100);
    EXPECT_EQ(model.state().episode, std::nullopt);

    // The empty log's stamps come from the clock handed in.
    PresetIndex plain(patchrig::preset({"A"}, {}));
    EventsPage empty(plain, Query(), {}, {}, {}, fixedNow);
    empty.resize(900, 600);
    EXPECT_EQ(empty.strip()->picture().leadingStamp, "2024-03-05 14:00:00");
    EXPECT_EQ(empty.strip()->picture().trailingStamp, "2024-03-05 14:00:01");
    EXPECT_TRUE(empty.kindButtons().empty());
    EXPECT_EQ(empty.countLabel()->text(), QStringLiteral("0 of 0"));
}

TEST(EventsPage, FiltersMenusAndActions) {
    Page p(smallLog());
    EventsPage& page = p.page;
    const auto& model = page.model();
    EXPECT_EQ(buttonTexts(page.kindButtons()),
              (std::vector<QString>{"Muted 1", "Lost sync 1", "Regained sync 1", "Information 2"}));
    EXPECT_EQ(page.deviceButton()->text(), QStringLiteral("Every device"));

    page.filterField()->setText(QStringLiteral("  SYNC "));
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("2 of 5"));
    page.filterField()->clear();
    page.alarmsOnlyBox()->setChecked(true);
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("2 of 5"));
    page.alarmsOnlyBox()->setChecked(false);

    // The device menu: every device, then the names with their counts.
    Q_EMIT page.deviceMenu()->aboutToShow();
    std::vector<QString> items;
    for (QAction* a : page.deviceMenu()->actions())
        if (!a->isSeparator()) items.push_back(a->text());
    EXPECT_EQ(items, (std::vector<QString>{"Every device", "Amp 2  (1)", "Ghost  (1)", "Stage  (2)"}));
    page.deviceMenu()->actions().back()->trigger();
    EXPECT_EQ(page.deviceButton()->text(), QStringLiteral("Stage"));
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("2 of 5"));
    page.deviceMenu()->actions().front()->trigger();

    // "None" empties the table; the toggles stay, off.
    page.noKindButton()->click();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("0 of 5"));
    EXPECT_EQ(page.kindButtons().size(), 4u);
    for (auto* b : page.kindButtons()) EXPECT_FALSE(b->isChecked());
    page.kindButtons()[0]->click();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("1 of 5"));
    page.allKindsButton()->click();

    // Rows: a device the preset lacks still opens by double-click, and its
    // menu only offers to filter; a line without a device does nothing.
    EventsTable& table = *page.table();
    EXPECT_EQ(table.menuFor(2).size(), 1u);  // Ghost
    table.activate(2);
    EXPECT_EQ(p.opened, std::vector<std::string>{"Ghost"});
    EXPECT_TRUE(table.menuFor(3).empty());
    table.activate(3);
    EXPECT_EQ(p.opened.size(), 1u);
    ASSERT_EQ(table.menuFor(0).size(), 2u);
    EXPECT_EQ(table.menuFor(0)[0].title, "Show Stage");

    // Newest first, with the selection kept on its line.
    table.list()->setSelectedRow(1);
    table.list()->onSelect(1);
    page.newestFirstBox()->setChecked(true);
    EXPECT_EQ(model.rows().front()->id(), 5);
    EXPECT_EQ(table.list()->selectedRow(), 3);
    test::grabIn(page, QStringLiteral("dante-events-filtered"), false);
}

TEST(EventsPage, TheTimeColumnHoldsTheStampOfALogOfTwoDays) {
    // The same small log, its last line moved to the next day: stamps carry the date.
    Preset preset = patchrig::preset({"Stage"}, {});
    preset.live = LiveSnapshot{};
    const Instant t0 = fixedNow();
    preset.live->events.emplace_back(1, t0, "WARN", "Stage", "Stage lost clock sync", K::syncLost, "events");
    preset.live->events.emplace_back(2, Instant{t0.micros + int64_t(11) * 3600 * 1'000'000}, "INFO", "Stage",
                                     "Stage regained sync", K::syncRegained, "events");
    const auto index = std::make_shared<const PresetIndex>(std::move(preset));
    Page p(index);
    const auto& model = p.page.model();
    const QString stamp = QString::fromStdString(model.stamp(model.all().back()->time()));
    ASSERT_EQ(stamp, QStringLiteral("2024-03-06 01:00:00"));
    const double needed = EventsTable::timeWidth(model);
    // At the page's widths, wide or narrow, the column's text room holds the stamp uncut.
    for (const double width : {1080.0, 880.0, 420.0}) {
        const auto columns = EventsTable::columns(width, needed);
        const double room = columns[0].width - 2 * EventsTable::cellPad;
        EXPECT_FALSE(LaidText(stamp, ChannelFonts::channel(), room, 1).isCut()) << width;
        EXPECT_GE(room, textWidth(stamp, ChannelFonts::channel())) << width;
        // The message still starts right of it.
        EXPECT_DOUBLE_EQ(columns[1].x, columns[0].width) << width;
    }
    // A log of one day keeps the usual 150 points: its short stamps need less.
    Page oneDay(smallLog());
    EXPECT_DOUBLE_EQ(EventsTable::columns(1080, EventsTable::timeWidth(oneDay.page.model()))[0].width, 150);
}

TEST(EventsPage, ShortKindsAndDeviceNamesLeaveTheirRoomToTheMessage) {
    Page p(shippedExport());
    const auto& model = p.page.model();
    const auto content = EventsTable::contentWidths(model);
    const double time = EventsTable::timeWidth(model);
    const auto plain = EventsTable::columns(1080, time), fitted = EventsTable::columns(1080, time, content);
    // The kind and device columns hold their texts whole, within their least
    // and ideal widths, and the message gets what they give up.
    const QFont deviceFace = face(12, Faces::Weight::medium);
    for (const auto& device : model.deviceItems())
        EXPECT_LE(textWidth(QString::fromStdString(device.name), deviceFace) + 2 * EventsTable::cellPad,
                  fitted[2].width)
            << device.name;
    EXPECT_GE(fitted[1].width, 90);
    EXPECT_LE(fitted[1].width, plain[1].width);
    EXPECT_GE(fitted[2].width, 120);
    EXPECT_LE(fitted[2].width, plain[2].width);
    EXPECT_GT(fitted[3].width, plain[3].width);
    EXPECT_DOUBLE_EQ(fitted[4].x + fitted[4].width, plain[4].x + plain[4].width);
}

// A device named with 100,000 characters asks no more than the column's
// ideal width, measured only as far as it could show.
TEST(EventsPage, AVeryLongDeviceNameAsksNoMoreThanTheIdealWidth) {
    Preset preset = patchrig::preset({"Stage"}, {});
    preset.live = LiveSnapshot{};
    preset.live->events.emplace_back(1, fixedNow(), "WARN", std::string(100000, 'D'), "lost clock sync", K::syncLost,
                                     "events");
    Page p(std::make_shared<const PresetIndex>(std::move(preset)));
    const auto& model = p.page.model();
    const auto content = EventsTable::contentWidths(model);
    const auto plain = EventsTable::columns(1080, EventsTable::timeWidth(model));
    EXPECT_LE(content[2], plain[2].width);
    EXPECT_GE(content[2], 120);
}

TEST(EventsPage, KindTogglesWrapAndTheCaptureLineClearsThePicker) {
    Page p(shippedExport());
    EventsPage& page = p.page;
    // "All" widens the log to every source: the most kinds, the longest counts.
    page.sourcePicker()->button(4)->click();
    ASSERT_GE(page.kindButtons().size(), 5u);
    // The page's widths in a window 1440 points wide, beside sidebars of 240 to 360.
    for (const int width : {1200, 1080}) {
        page.resize(width, 800);
        page.layout()->activate();
        QCoreApplication::processEvents();
        std::vector<QRect> boxes;
        for (QAbstractButton* toggle : page.kindButtons()) boxes.push_back(QRect(toggle->mapTo(&page, QPoint()), toggle->size()));
        for (QPushButton* link : page.findChildren<QPushButton*>())
            if (link->text() == "All kinds" || link->text() == "None")
                boxes.push_back(QRect(link->mapTo(&page, QPoint()), link->size()));
        ASSERT_EQ(boxes.size(), page.kindButtons().size() + 2);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_LE(boxes[i].right(), width) << width << " #" << i;
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << width << " #" << i << " and #" << j;
        }
        // The capture line stops short of the picker and is as tall as its wrapped text.
        QLabel* capture = page.captureLabel();
        const QRect line(capture->mapTo(&page, QPoint()), capture->size());
        for (QAbstractButton* segment : page.sourcePicker()->buttons())
            EXPECT_FALSE(line.intersects(QRect(segment->mapTo(&page, QPoint()), segment->size()))) << width;
        EXPECT_GE(capture->height(), capture->heightForWidth(capture->width())) << width;
    }
    page.resize(1080, 800);
    test::grabIn(page, QStringLiteral("dante-events-narrow"), false);
}

// At the window's least size the filter bar has 575 points beside the
// episode list: the field gives way, and a device chosen by a long name
// keeps the menu's label to its bound, the name whole in its tip, so no
// control of the row is drawn over another.
TEST(EventsPage, AChosenLongDeviceNameKeepsTheFilterRowInItsWidth) {
    const std::string name(600, 'd');
    Preset preset = patchrig::preset({name, "Amp 2"}, {});
    preset.live = LiveSnapshot{};
    preset.live->events.emplace_back(1, fixedNow(), "WARN", name, "lost clock sync", K::syncLost, "events");
    Page p(std::make_shared<const PresetIndex>(std::move(preset)));
    EventsPage& page = p.page;
    page.resize(960, 640);
    Q_EMIT page.deviceMenu()->aboutToShow();
    page.deviceMenu()->actions().back()->trigger();
    QCoreApplication::processEvents();
    page.layout()->activate();
    EXPECT_LE(page.deviceButton()->width(), 200 + 40);
    EXPECT_TRUE(page.deviceButton()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(page.deviceButton()->toolTip(), CutTextTip::markup(QString::fromStdString(name)));
    QWidget* row = page.filterField()->parentWidget();
    EXPECT_TRUE(test::fit::overlappingWidgets(*row).empty()) << test::fit::describe(test::fit::overlappingWidgets(*row));
    EXPECT_LE(page.countLabel()->geometry().right(), row->width());
}
