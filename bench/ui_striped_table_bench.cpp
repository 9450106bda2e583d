// The striped table with 1,000, 10,000 and 100,000 rows: the time to hand it
// its rows, to lay them out at a window's width, to paint the first screen,
// and to paint one screen again, at the top and in the middle. The repaint
// should cost the same whatever the number of rows: only the rows in view
// are painted. Best of three fresh views for the first three, of five
// repaints for the others.
//
// Then the table on a page in a window of 1440 by 900 points, timed from the
// event to the end of the first paint after it: the page shown with the
// table handed its rows, a search keystroke (the page hands the table its
// rows again with the new query), Page Down, and End; and apart, what a copy
// of the rows costs a page that hands the table a copy. Best of three.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "windows/common/PageFrame.h"
#include "windows/common/StripedTableView.h"

using namespace rigmere;

namespace {

StripedTable tableOf(int rows) {
    StripedTable table;
    table.title = "Roles";
    table.note = ShownText::number(rows) + " rows";
    table.columns = {{"Role", 180.0}, {"Panel", std::nullopt}, {"Keys", 60.0}, {"Use", std::nullopt}};
    table.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        // Every seventh name is not ASCII and every fifth use is long enough
        // to take two lines: both measuring paths are timed.
        std::string name = (i % 7 == 0 ? "Bühne " : "Stage ") + std::to_string(i);
        std::string use = i % 5 == 0 ? "Production talkback for the follow spots, the stage manager and the rigging crew on the grid"
                                     : "Comms";
        table.rows.push_back(StripedTable::Row{ShownText::name(name), "Beltpack " + ShownText::number(i % 40),
                                               ShownText::number(i % 12), ShownText::worded(use)});
    }
    table.query = Query("stage 1");
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int width = 1440, screen = 900;
    std::printf("%8s %10s %10s %12s %14s %14s\n", "rows", "build ms", "layout ms", "first paint", "repaint top", "repaint middle");
    for (const int rows : bench::sizes({1000, 10000, 100000}, 100)) {
        const StripedTable table = tableOf(rows);
        QImage image(width, screen, QImage::Format_ARGB32_Premultiplied);
        // A fresh view each time: build (hand it the rows), lay out, first paint.
        double buildMs = 1e300, layoutMs = 1e300, firstMs = 1e300;
        for (int run = 0; run < bench::runs(3); ++run) {
            auto view = std::make_unique<StripedTableView>();
            buildMs = std::min(buildMs, bench::bestMs([&] { view->setTable(table); }, 1));
            layoutMs = std::min(layoutMs, bench::bestMs([&] { view->resize(width, view->heightForWidth(width)); }, 1));
            firstMs = std::min(firstMs, bench::bestMs([&] { view->render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 1));
        }

        StripedTableView view(table);
        view.resize(width, view.heightForWidth(width));
        view.render(&image, QPoint(), QRegion(0, 0, width, screen));
        const int middle = view.height() / 2;
        const double topMs = bench::bestMs([&] { view.render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 5);
        const double middleMs = bench::bestMs([&] { view.render(&image, QPoint(), QRegion(0, middle, width, screen)); }, 5);
        std::printf("%8d %10.1f %10.1f %12.2f %14.2f %14.2f\n", rows, buildMs, layoutMs, firstMs, topMs, middleMs);
    }

    std::printf("\nIn a page of a 1440 x 900 window, to the end of the first paint (ms)\n");
    std::printf("%8s %10s %10s %10s %10s %10s %14s\n", "rows", "shown", "keystroke", "page down", "end", "a copy",
                "rows measured");
    PageFrame page(new QLabel(QStringLiteral("Roles")));
    page.resize(1440 + 32, screen);
    page.show();
    QApplication::processEvents();
    // The page's pending layout, then its paint: what the window shows next.
    const auto paint = [&] {
        QApplication::processEvents();
        page.repaint();
    };
    QScrollBar* bar = page.scrollArea()->verticalScrollBar();
    for (const int rows : bench::sizes({1000, 10000, 100000}, 100)) {
        const StripedTable table = tableOf(rows);
        StripedTable searched = table;
        searched.query = Query("stage 12");
        double shownMs = 1e300, keyMs = 1e300, pageMs = 1e300, endMs = 1e300, copyMs = 1e300;
        size_t measured = 0;
        for (int run = 0; run < bench::runs(3); ++run) {
            StripedTable shown, typed;
            copyMs = std::min(copyMs, bench::bestMs([&] { shown = table; }, 1));
            typed = run % 2 ? table : searched;
            StripedTableView* view = nullptr;
            shownMs = std::min(shownMs, bench::bestMs([&] {
                view = new StripedTableView(std::move(shown));
                page.addContent(view);
                paint();
            }, 1));
            keyMs = std::min(keyMs, bench::bestMs([&] {
                view->setTable(std::move(typed));
                paint();
            }, 1));
            paint();
            pageMs = std::min(pageMs, bench::bestMs([&] {
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                paint();
            }, 1));
            endMs = std::min(endMs, bench::bestMs([&] {
                bar->triggerAction(QAbstractSlider::SliderToMaximum);
                paint();
            }, 1));
            paint();
            measured = view->exactRows();
            page.clearContent();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::printf("%8d %10.1f %10.1f %10.1f %10.1f %10.1f %14zu\n", rows, shownMs, keyMs, pageMs, endMs, copyMs,
                    measured);
    }
    return 0;
}
