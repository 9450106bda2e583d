#pragma once
#include <memory>

#include "intercom/FileNotes.h"
#include "intercom/IntercomFile.h"
#include "windows/common/RenderCamera.h"
#include "windows/shell/model/Dispatch.h"

namespace rigmere {

// The render mode's shots of an intercom file: the window page by page,
// showing `notes` (kept in memory only) and, when given, the comparison with
// `compareWith` as the older save.
std::vector<CameraShot> intercomShots(const RenderShots::Environment& environment,
                                      const std::shared_ptr<const IntercomFile>& file, const FileNotes& notes,
                                      const std::shared_ptr<const IntercomIndex>& compareWith,
                                      const shell::Dispatch& dispatch);

// The render mode's pictures of an intercom file: its shots, each light then dark.
void photographIntercom(RenderCamera& camera, const RenderShots::Environment& environment,
                        const std::shared_ptr<const IntercomFile>& file, const FileNotes& notes,
                        const std::shared_ptr<const IntercomIndex>& compareWith, const shell::Dispatch& dispatch);

}  // namespace rigmere
