/*
 * Builds the list of shots of a preset and hands it to the camera. Each shot carries a function
 * that makes its widget when called, so no window exists while the list is put together, and what
 * such a function needs is captured by value and lives as long as the shot. The preset's pages
 * come first, one window each, followed by the welcome window and the sidebar, which set a fixed
 * size of their own through placeAlone.
 */
#include "windows/dante/DanteShots.h"

#include <QTemporaryDir>
#include <QWidget>

#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/model/DanteShotsModel.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/WelcomeWindow.h"

namespace rigmere {

namespace {

constexpr int welcomeRounds = 12;
constexpr QSize sidebarSize{300, 760};

// The recent files the welcome picture shows are the samples; the user's
// own list is never read or written.
struct WelcomeStage {
    explicit WelcomeStage(const shell::Dispatch& dispatch)
        : recents(settings.filePath(QStringLiteral("recents.ini"))), controller(dispatch, shell::ShellParts{}, recents) {}
    // The order of these members matters: the folder must exist before the store is given a path
    // in it, and the controller is built on the store. They are destroyed in reverse, so the
    // folder is removed last, when nothing uses the file any more.
    QTemporaryDir settings;
    shell::RecentDocumentsStore recents;
    shell::DocumentController controller;
};

void fixedSize(QWidget& view, QSize size) { view.setFixedSize(size); }

CameraShot welcomeShot(const shell::Dispatch& dispatch) {
    // Made with the first picture, and shared by the pictures after it.
    auto stage = std::make_shared<std::unique_ptr<WelcomeStage>>();
    // The outer pointer is shared by every copy of this function, while the inner one stays null
    // until the first call. A later call finds the stage already made, so its window gets the same
    // controller and store.
    CameraShot shot{"welcome", [stage, dispatch](bool) -> QWidget* {
                        if (!*stage) *stage = std::make_unique<WelcomeStage>(dispatch);
                        return new shell::WelcomeWindow((*stage)->controller, DanteShotsModel::sampleRecents());
                    }};
    shot.placeAlone = [](QWidget& view) { fixedSize(view, shell::WelcomeWindow::contentSize); };
    shot.aloneRounds = welcomeRounds;
    return shot;
}

CameraShot sidebarShot(const std::shared_ptr<const PresetIndex>& index) {
    // The sidebar keeps only a bare pointer to the index, so the copy of the shared pointer
    // captured here is what keeps the index alive while the shot exists.
    CameraShot shot{"sidebar", [index](bool) -> QWidget* {
                        auto* sidebar = new DanteSidebar(*index);
                        sidebar->setGrouping(SidebarGrouping::role);
                        // A preset without that device shows no row selected.
                        sidebar->setSelection(SidebarItem::device(DanteShotsModel::sidebarDevice));
                        return sidebar;
                    }};
    shot.placeAlone = [](QWidget& view) { fixedSize(view, sidebarSize); };
    return shot;
}

}  // namespace

std::vector<CameraShot> danteShots(const RenderShots::Environment& environment,
                                   const std::shared_ptr<const PresetIndex>& index,
                                   const std::shared_ptr<const PresetIndex>& older, const shell::Dispatch& dispatch) {
    std::vector<CameraShot> shots;
    for (const auto& shot : DanteShotsModel::shots(*index)) {
        // The shot is captured as a copy because the function runs after this loop has ended, when
        // the loop's own reference is gone.
        CameraShot camShot{shot.name, [index, older, shot](bool) -> QWidget* {
                               auto* window = new DanteWindow(index, shot.selection, older);
                               window->setRenderSearch(shot.search);
                               return window;
                           }};
        camShot.dumpTreeInLight = environment.dumpTree && shot.name == "overview";
        shots.push_back(std::move(camShot));
    }
    shots.push_back(welcomeShot(dispatch));
    shots.push_back(sidebarShot(index));
    return shots;
}

void photographDante(RenderCamera& camera, const RenderShots::Environment& environment,
                     const std::shared_ptr<const PresetIndex>& index, const std::shared_ptr<const PresetIndex>& older,
                     const shell::Dispatch& dispatch) {
    // The list shots' windows are 1440 by 900 points whatever the height variable says.
    camera.photograph(danteShots(environment, index, older, dispatch), RenderShots::defaultShotHeight);
}

}  // namespace rigmere
