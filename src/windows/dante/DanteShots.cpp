#include "windows/dante/DanteShots.h"

#include <QTemporaryDir>
#include <QWidget>

#include "windows/common/Appearance.h"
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

// Takes one picture per appearance of a view made for it, shown invisibly
// at `size`; a view that yields no picture is skipped without a line.
template <typename Make>
void photographAlone(RenderCamera& camera, const char* name, QSize size, int rounds, Make make) {
    const bool wasDark = Appearance::isDark();
    for (const auto& appearance : RenderShots::appearances) {
        Appearance::setDark(appearance.dark);
        std::unique_ptr<QWidget> view = make();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->setFixedSize(size);
        view->show();
        camera.settle(rounds);
        camera.takePicture(view.get(), name, appearance, true);
        view->hide();
    }
    Appearance::setDark(wasDark);
}

void photographWelcome(RenderCamera& camera, const shell::Dispatch& dispatch) {
    // The recent files shown are the samples; the user's own list is never
    // read or written.
    QTemporaryDir settings;
    shell::RecentDocumentsStore recents(settings.filePath(QStringLiteral("recents.ini")));
    shell::DocumentController controller(dispatch, shell::ShellParts{}, recents);
    photographAlone(camera, "welcome", shell::WelcomeWindow::contentSize, welcomeRounds, [&] {
        return std::make_unique<shell::WelcomeWindow>(controller, DanteShotsModel::sampleRecents());
    });
}

void photographSidebar(RenderCamera& camera, const PresetIndex& index) {
    photographAlone(camera, "sidebar", sidebarSize, camera.timing().rounds, [&] {
        auto sidebar = std::make_unique<DanteSidebar>(index);
        sidebar->setGrouping(SidebarGrouping::role);
        // A preset without that device shows no row selected.
        sidebar->setSelection(SidebarItem::device(DanteShotsModel::sidebarDevice));
        return sidebar;
    });
}

}  // namespace

void photographDante(RenderCamera& camera, const RenderShots::Environment& environment,
                     const std::shared_ptr<const PresetIndex>& index, const std::shared_ptr<const PresetIndex>& older,
                     const shell::Dispatch& dispatch) {
    std::vector<CameraShot> shots;
    for (const auto& shot : DanteShotsModel::shots(*index)) {
        CameraShot camShot{shot.name, [index, older, shot](bool) -> QWidget* {
                               auto* window = new DanteWindow(index, shot.selection, older);
                               window->setRenderSearch(shot.search);
                               return window;
                           }};
        camShot.dumpTreeInLight = environment.dumpTree && shot.name == "overview";
        shots.push_back(std::move(camShot));
    }
    // The list shots' windows are 1440 by 900 points whatever the height variable says.
    camera.photograph(shots, RenderShots::defaultShotHeight);
    photographWelcome(camera, dispatch);
    photographSidebar(camera, *index);
}

}  // namespace rigmere
