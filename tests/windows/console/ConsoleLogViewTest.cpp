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
#include <QScrollBar>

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

// A long choice of lines comes with its rows' estimates, made away from the window at the width the
// list's bar leaves: the list takes them as they are, and they are the ones it would have made itself.
TEST(ConsoleLogView, ALongChoiceOfLinesComesWithItsEstimatesMadeAway) {
    std::string log;
    const std::string wide(300, 'w');
    for (size_t i = 0; i < ConsoleLogView::estimatedAwayFrom + 500; ++i)
        log += "14/03/2024 09:00:00 0000001000 line " + std::to_string(i) + (i % 7 == 0 ? " " + wide : "") + "\n";
    auto file = ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(log.data()), log.size()), "Log.txt",
                                  std::nullopt);
    ASSERT_TRUE(file && file->log());
    ConsoleLogView page(file, std::make_shared<const ConsoleLogPageModel::Facts>(ConsoleLogPageModel::factsOf(*file->log())),
                        nullptr, Query());
    std::shared_ptr<const ConsoleLogView::Advances> advances;
    page.advancesWalked = [&](std::shared_ptr<const ConsoleLogView::Advances> walked) { advances = std::move(walked); };
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(1190, 900);
    page.show();
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(advances);
    // The page's first choice was asked before it had a width; this one is made for it.
    page.setFilters({ConsoleLogPageModel::Show::everything, std::nullopt, "", false});
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(page.model().shown().size(), file->log()->lines.size());

    VirtualList* list = page.list();
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->viewport()->width(), list->overflowingRowsWidth(page.width()));
    EXPECT_EQ(list->estimatedRows(), 0);

    // The same rows estimated here give the same places, far down the list as near its top.
    ConsoleLogRows rows(page.model());
    rows.setAdvances(advances);
    VirtualList here;
    here.setAttribute(Qt::WA_DontShowOnScreen);
    here.resize(list->size());
    here.setRows(&rows);
    here.show();
    // Here the bar comes a turn after the rows, and they are estimated again for it.
    for (int turn = 0; turn < 10 && !here.verticalScrollBar()->isVisible(); ++turn) QApplication::processEvents();
    EXPECT_GT(here.estimatedRows(), 0);
    ASSERT_EQ(here.viewport()->width(), list->viewport()->width());
    for (const int row : {0, 7, 1000, int(page.model().shown().size()) - 1})
        EXPECT_EQ(here.rowRect(row), list->rowRect(row)) << row;
    EXPECT_EQ(here.verticalScrollBar()->maximum(), list->verticalScrollBar()->maximum());

    // A search keeping as many lines is estimated away too.
    page.setQuery(Query("line"));
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(page.model().shown().size(), file->log()->lines.size());
    EXPECT_EQ(list->estimatedRows(), 0);
    page.hide();
}
