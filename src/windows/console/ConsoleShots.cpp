/*
 * Builds the list of shots for a console file and passes it to the camera. Each shot carries a
 * function that makes its widget when called, so what the function needs is captured by value or
 * by shared pointer and outlives consoleShots.
 */
#include "windows/console/ConsoleShots.h"

#include <QWidget>
#include <algorithm>

#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/console/model/ConsoleShotsModel.h"
#include "windows/console/model/ConsoleStripPagesModel.h"

namespace rigmere {
namespace {

constexpr int eqRounds = 12;

CameraShot eqShot(const std::shared_ptr<const ConsoleFile>& file, const std::shared_ptr<const ConsoleIndex>& index,
                  const DigicoStrip& strip) {
    const ShownText title = consoleEQTitle(*index, strip);
    // The strip belongs to the session the index reads, which the list keeps.
    CameraShot shot{"console-eq", [file, index, title, eq = &strip.eq](bool) -> QWidget* {
                        return new ConsoleEQPanel(title, *eq);
                    }};
    // Takes the panel's height for its fixed width where it reports one, else its size hint, and
    // never less than 400: a height of 320 becomes 400, one of 650 stays.
    shot.placeAlone = [](QWidget& view) {
        const int width = int(ConsoleEQPanel::width);
        view.resize(width, std::max(400, view.heightForWidth(width) > 0 ? view.heightForWidth(width)
                                                                         : view.sizeHint().height()));
    };
    shot.aloneRounds = eqRounds;
    return shot;
}

}  // namespace

std::vector<CameraShot> consoleShots(const RenderShots::Environment& environment,
                                     const std::shared_ptr<const ConsoleFile>& file) {
    // A file without a session has no index: the EQ shot is left out, and the model is asked for
    // its shots with a null index.
    const std::shared_ptr<const ConsoleIndex> index =
        file->session() ? std::make_shared<const ConsoleIndex>(*file->session()) : nullptr;
    std::vector<CameraShot> shots;
    if (index)
        if (const DigicoStrip* strip = ConsoleShotsModel::sampleStrip(index->session(), environment.shotStrip))
            shots.push_back(eqShot(file, index, *strip));
    for (const auto& shot : ConsoleShotsModel::shots(*file, index.get(), environment.shotSearch)) {
        // The shot is captured by copy, since the loop's reference is gone by the time the window
        // is made.
        shots.push_back({shot.name, [file, shot](bool) -> QWidget* {
                             auto* window = new ConsoleWindow(file, shot.selection);
                             window->setRenderSearch(shot.search);
                             return window;
                         }});
    }
    return shots;
}

void photographConsole(RenderCamera& camera, const RenderShots::Environment& environment,
                       const std::shared_ptr<const ConsoleFile>& file) {
    camera.photograph(consoleShots(environment, file), environment.shotHeight);
}

}  // namespace rigmere
