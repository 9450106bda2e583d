/*
 * Turns the shots planned for a file into named window factories for the render camera.
 * photographIntercom builds the list and passes it straight to the camera with the shot height. No
 * window exists until a shot's function is called, and each call makes a new window with a notes
 * store of its own.
 */
#include "windows/intercom/IntercomShots.h"

#include "windows/intercom/IntercomWindow.h"
#include "windows/intercom/model/IntercomShotsModel.h"

namespace rigmere {

std::vector<CameraShot> intercomShots(const RenderShots::Environment& environment,
                                      const std::shared_ptr<const IntercomFile>& file, const FileNotes& notes,
                                      const std::shared_ptr<const IntercomIndex>& compareWith,
                                      const shell::Dispatch& dispatch) {
    // A file without an index gives the store an empty system id.
    const std::string systemId = file->index() ? file->index()->system().systemId : std::string();
    std::vector<CameraShot> shots;
    for (const auto& shot : IntercomShotsModel::shots(*file, environment.shotChannel)) {
        // Captures by value, since the function can run after this loop has ended: the loop's shot
        // and the reference parameters must not be needed by then.
        shots.push_back({shot.name, [=](bool) -> QWidget* {
                             // A store without a file: nothing a picture does reaches the disk.
                             auto store = std::make_shared<NotesStore>(std::nullopt, "intercom", systemId,
                                                                       file->systemName(), notes, nullptr);
                             auto* window = new IntercomWindow(file, dispatch, std::move(store), shot.selection, compareWith);
                             window->setRenderSearch(shot.search);
                             return window;
                         }});
    }
    return shots;
}

void photographIntercom(RenderCamera& camera, const RenderShots::Environment& environment,
                        const std::shared_ptr<const IntercomFile>& file, const FileNotes& notes,
                        const std::shared_ptr<const IntercomIndex>& compareWith, const shell::Dispatch& dispatch) {
    camera.photograph(intercomShots(environment, file, notes, compareWith, dispatch), environment.shotHeight);
}

}  // namespace rigmere
