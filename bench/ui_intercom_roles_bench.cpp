// The roles page of the intercom window with 200, 1,000 and 4,000 roles of
// twelve keys each: the time to word the page (model), to measure every line
// at a window's width, and to paint one screen. A keystroke in the search
// costs a model and a measure; the screen costs the same whatever the count.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "BestTime.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/IntercomRolesCanvas.h"

using namespace rigmere;

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int width = 1180, screen = 900;
    std::printf("%8s %12s %12s %12s %12s\n", "roles", "model ms", "search ms", "measure ms", "paint ms");
    for (const int roles : bench::sizes({200, 1000, 4000}, 12)) {
        const IntercomFile file(intercomtest::showSave({.roles = roles, .channels = 40, .keysPerRole = 12}), "big.cca",
                                std::nullopt);
        const IntercomIndex& index = *file.index();
        std::vector<const IntercomDepartment*> all;
        for (const auto& d : index.departments()) all.push_back(&d);
        std::unique_ptr<IntercomRolesModel> model;
        const double modelMs = bench::bestMs([&] { model = std::make_unique<IntercomRolesModel>(index, all, Query(), nullptr); }, 3);
        const double searchMs = bench::bestMs([&] { IntercomRolesModel narrowed(index, all, Query("Lighting"), nullptr); }, 3);
        double measureMs = 1e300, paintMs = 1e300;
        QImage image(width, screen, QImage::Format_ARGB32_Premultiplied);
        for (int run = 0; run < bench::runs(3); ++run) {
            IntercomRolesCanvas canvas;
            canvas.setModel(model.get());
            measureMs = std::min(measureMs, bench::bestMs([&] { canvas.resize(width, canvas.heightForWidth(width)); }, 1));
            paintMs = std::min(paintMs, bench::bestMs([&] { canvas.render(&image, QPoint(), QRegion(0, 0, width, screen)); }, 1));
        }
        std::printf("%8d %12.1f %12.1f %12.1f %12.1f\n", roles, modelMs, searchMs, measureMs, paintMs);
    }
    return 0;
}
