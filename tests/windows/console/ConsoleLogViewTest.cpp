#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <cmath>
#include <QLabel>
#include <QLineEdit>

#include "Grab.h"
#include "ReadWaits.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/VirtualList.h"
#include "windows/console/ConsoleLoadsView.h"
#include "windows/console/ConsoleLogRows.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleWindow.h"

using namespace rigmere;

namespace {

std::shared_ptr<const ConsoleFile> exampleFile(const char* name) {
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/") + QString::fromUtf8(name));
    if (!in.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = in.readAll();
    return ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())), name,
                             std::nullopt);
}

}  // namespace

TEST(ConsoleLogView, FiltersPickersCountAndCopy) {
    auto file = exampleFile("Log.txt");
    ASSERT_TRUE(file && file->log());
    ConsoleWindow window(file);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    // The log is walked for the page's facts, then for its first lines.
    ASSERT_TRUE(test::finishReads());
    auto* page = dynamic_cast<ConsoleLogView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(page->filters(), ConsoleLogPageModel::Filters{});
    EXPECT_TRUE(page->showPicker()->button(1)->isChecked());
    EXPECT_EQ(page->countLabel()->text().toStdString(), page->model().countText());
    EXPECT_EQ(page->list()->rowAt(QPoint(10, 2)).value_or(-1), page->model().shown().empty() ? -1 : 0);
    EXPECT_EQ(page->kindPicker()->count(), 9);
    EXPECT_EQ(page->dayPicker()->count(), int(page->model().dayItems().size()));
    test::grabIn(window, "console-log", false);
    test::grabIn(window, "console-log", true);

    // A kind overrides the Show picker, which waits disabled.
    page->kindPicker()->setCurrentIndex(8);  // routine
    EXPECT_EQ(page->filters().kind, ConsoleLogKind::routine);
    EXPECT_FALSE(page->showPicker()->button(0)->isEnabled());
    page->kindPicker()->setCurrentIndex(0);
    EXPECT_TRUE(page->showPicker()->button(0)->isEnabled());

    // The search reaches the page, which keeps its filters.
    page->newestFirstBox()->setChecked(false);
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(window.page(), page);
    EXPECT_FALSE(page->filters().newestFirst);
    EXPECT_TRUE(page->model().shown().empty());
    EXPECT_TRUE(page->noLineText()->isVisible());
    EXPECT_FALSE(page->list()->isVisible());
    EXPECT_TRUE(page->countLabel()->text().startsWith(QStringLiteral("0 of ")));

    window.searchField()->clear();
    ASSERT_TRUE(test::finishReads());
    ASSERT_FALSE(page->model().shown().empty());
    page->copyRow(0);
    const auto& first = file->log()->lines[page->model().shown()[0]];
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), first.text);
    window.hide();
}

TEST(ConsoleLoadsView, TheSearchNarrowsTheLoads) {
    auto file = exampleFile("Log.txt");
    ASSERT_TRUE(file && file->log());
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::loads));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleLoadsView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(page->model().size(), file->log()->loads.size());
    test::grabIn(window, "console-loads", false);
    test::grabIn(window, "console-loads", true);
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    // The loads the search keeps are chosen away from the window.
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(window.page(), page);
    EXPECT_TRUE(page->model().empty());
    EXPECT_EQ(page->model().countText(), "0 of " + std::to_string(file->log()->loads.size()));
    window.hide();
}

// A log line with a bell shows it as U+FFFD and keeps its tab; one line of 100,000 characters
// takes at most a screen of lines, the rest cut, and copies whole.
TEST(ConsoleLogView, ABellShowsAsAReplacementAndOneLongLineStaysAScreenHigh) {
    std::string longText;
    while (longText.size() < 100000) longText += "the engine reported a fault on its second link ";
    longText.resize(99999);
    longText += '.';
    const std::string log = "14/03/2024 09:00:00 0000001000 Bell\a rings\tthere\n"
                            "14/03/2024 09:00:01 0000001000 " + longText + "\n"
                            "14/03/2024 09:00:02 0000001000 after\n";
    auto file = ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(log.data()), log.size()), "Log.txt",
                                  std::nullopt);
    ASSERT_TRUE(file && file->log());
    ConsoleLogView page(file, std::make_shared<const ConsoleLogPageModel::Facts>(ConsoleLogPageModel::factsOf(*file->log())),
                        nullptr, Query());
    page.setFilters({ConsoleLogPageModel::Show::everything, std::nullopt, "", false});
    ASSERT_TRUE(test::finishReads());
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(1190, 900);
    page.show();
    ASSERT_EQ(page.model().shown().size(), 3u);
    test::grabIn(page, "console-log-long-line", false);
    test::grabIn(page, "console-log-long-line", true);

    page.copyRow(0);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Bell\a rings\tthere");
    page.copyRow(1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), longText);

    const double line = std::max(QFontMetricsF(Faces::sans(13)).height(),
                                 QFontMetricsF(Faces::sans(13, Faces::Weight::semibold)).height());
    const double tall = page.list()->rowRect(1).height();
    EXPECT_GE(tall, mostRowLines * line);
    EXPECT_LE(tall, std::ceil(mostRowLines * line + 2 * ConsoleLogRows::padY));
    const ConsoleLogRows rows(page.model());
    // A tab is the log's own column break and stays, as in the other logs.
    EXPECT_EQ(rows.shownText(0), "Bell\uFFFD rings\tthere");
    page.hide();
}
