#include "windows/console/ConsoleShots.h"

#include <QWidget>
#include <algorithm>

#include "windows/common/Appearance.h"
#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/console/model/ConsoleShotsModel.h"

namespace rigmere {
namespace {

void photographEQ(RenderCamera& camera, const ConsoleIndex& index, const DigicoStrip& strip) {
    const QString title = QString::fromStdString(index.stripLabel(strip, ConsoleIndex::Names::isolated) + " \u00B7 EQ");
    const bool wasDark = Appearance::isDark();
    for (const auto& appearance : RenderShots::appearances) {
        Appearance::setDark(appearance.dark);
        ConsoleEQPanel panel(title, strip.eq);
        panel.setAttribute(Qt::WA_DontShowOnScreen);
        const int width = int(ConsoleEQPanel::width);
        panel.resize(width, std::max(400, panel.heightForWidth(width) > 0 ? panel.heightForWidth(width)
                                                                            : panel.sizeHint().height()));
        panel.show();
        camera.settle(12);
        camera.takePicture(&panel, "console-eq", appearance, true);
        panel.hide();
    }
    Appearance::setDark(wasDark);
}

}  // namespace

void photographConsole(RenderCamera& camera, const RenderShots::Environment& environment,
                       const std::shared_ptr<const ConsoleFile>& file) {
    const std::unique_ptr<ConsoleIndex> index = file->session() ? std::make_unique<ConsoleIndex>(*file->session()) : nullptr;
    if (index)
        if (const DigicoStrip* strip = ConsoleShotsModel::sampleStrip(index->session(), environment.shotStrip))
            photographEQ(camera, *index, *strip);

    std::vector<CameraShot> shots;
    for (const auto& shot : ConsoleShotsModel::shots(*file, index.get(), environment.shotSearch)) {
        shots.push_back({shot.name, [file, shot](bool) -> QWidget* {
                             auto* window = new ConsoleWindow(file, shot.selection);
                             window->setRenderSearch(shot.search);
                             return window;
                         }});
    }
    camera.photograph(shots, environment.shotHeight);
}

}  // namespace rigmere
