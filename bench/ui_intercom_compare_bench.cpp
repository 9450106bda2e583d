// The compare page of the intercom window on two generated saves of 500 to
// 4,000 roles whose keys differ (two key changes a role, and a tenth of the
// roles gone): the time to find every row's target and word the rows
// (model), to narrow them by a search, to measure every row of the change
// table at a window's width, and to paint one screen of it. The model and
// the measure should grow in step with the number of changes; the screen
// should cost the same whatever the count.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "BestTime.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/model/IntercomCompareModel.h"

using namespace rigmere;

namespace {

std::shared_ptr<const IntercomIndex> indexOf(const intercomtest::ShowOptions& options) {
    auto file = std::make_shared<const IntercomFile>(intercomtest::showSave(options), "big.cca", std::nullopt);
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int width = 1180, screen = 900;
    std::printf("%8s %9s %11s %10s %10s %11s %10s\n", "roles", "changes", "targets ms", "model ms", "search ms",
                "measure ms", "paint ms");
    for (const int roles : bench::sizes({500, 1000, 2000, 4000}, 12)) {
        auto older = indexOf({.roles = roles, .channels = 40, .keysPerRole = 12});
        auto newer = indexOf({.roles = roles - roles / 10, .channels = 40, .keysPerRole = 10});
        IntercomCompareModel model(newer);
        model.set(older, true);
        std::unique_ptr<IntercomChangeTargets> targets;
        const double targetsMs = bench::bestCpuMs([&] { targets = std::make_unique<IntercomChangeTargets>(*newer); }, 3);
        std::unique_ptr<IntercomComparePageModel> page;
        const double modelMs = bench::bestCpuMs(
            [&] { page = std::make_unique<IntercomComparePageModel>(model, *targets, std::nullopt, Query()); }, 3);
        const double searchMs =
            bench::bestCpuMs([&] { IntercomComparePageModel narrowed(model, *targets, std::nullopt, Query("Lighting")); }, 3);
        double measureMs = 1e300, paintMs = 1e300;
        QImage image(width, screen, QImage::Format_ARGB32_Premultiplied);
        for (int run = 0; run < bench::runs(3); ++run) {
            IntercomChangeTableView table;
            table.setRows(page->rows, Query());
            measureMs = std::min(measureMs, bench::bestCpuMs([&] { table.resize(width, table.heightForWidth(width)); }, 1));
            paintMs = std::min(paintMs, bench::bestCpuMs([&] { table.render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 1));
        }
        std::printf("%8d %9zu %11.2f %10.1f %10.1f %11.1f %10.1f\n", roles, page->rows.size(), targetsMs, modelMs, searchMs,
                    measureMs, paintMs);
    }
    return 0;
}
