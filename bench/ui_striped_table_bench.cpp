// The striped table with 1,000, 10,000 and 100,000 rows: the time to hand it
// its rows, to lay them out at a window's width, to paint the first screen,
// and to paint one screen again, at the top and in the middle. The repaint
// should cost the same whatever the number of rows: only the rows in view
// are painted. Best of five runs each.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "windows/common/IntercomTableView.h"

using namespace rigmere;

namespace {

IntercomTable tableOf(int rows) {
    IntercomTable table;
    table.title = "Roles";
    table.note = std::to_string(rows) + " rows";
    table.columns = {{"Role", 180.0}, {"Panel", std::nullopt}, {"Keys", 60.0}, {"Use", std::nullopt}};
    table.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        // Every seventh name is not ASCII and every fifth use is long enough
        // to take two lines: both measuring paths are timed.
        std::string name = (i % 7 == 0 ? "Bühne " : "Stage ") + std::to_string(i);
        std::string use = i % 5 == 0 ? "Production talkback for the follow spots, the stage manager and the rigging crew on the grid"
                                     : "Comms";
        table.rows.push_back({std::move(name), "Beltpack " + std::to_string(i % 40), std::to_string(i % 12), std::move(use)});
    }
    table.query = Query("stage 1");
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int width = 1440, screen = 900;
    std::printf("%8s %10s %10s %12s %14s %14s\n", "rows", "build ms", "layout ms", "first paint", "repaint top", "repaint middle");
    for (const int rows : {1000, 10000, 100000}) {
        const IntercomTable table = tableOf(rows);
        QImage image(width, screen, QImage::Format_ARGB32_Premultiplied);
        double layoutMs = 0, firstMs = 0;
        const double buildMs = bench::bestMs(
            [&] {
                IntercomTableView view;
                view.setTable(table);
                layoutMs = bench::bestMs([&] { view.resize(width, view.heightForWidth(width)); }, 1);
                firstMs = bench::bestMs([&] { view.render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 1);
            },
            1);
        const double setMs = buildMs - layoutMs - firstMs;

        IntercomTableView view(table);
        view.resize(width, view.heightForWidth(width));
        view.render(&image, QPoint(), QRegion(0, 0, width, screen));
        const int middle = view.height() / 2;
        const double topMs = bench::bestMs([&] { view.render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 5);
        const double middleMs = bench::bestMs([&] { view.render(&image, QPoint(), QRegion(0, middle, width, screen)); }, 5);
        std::printf("%8d %10.1f %10.1f %12.2f %14.2f %14.2f\n", rows, setMs, layoutMs, firstMs, topMs, middleMs);
    }
    return 0;
}
