/*
 * Words the export name and the topology panel, where a rig with switches is asked for Engage's
 * file and one without for configurations.
 */
#include "windows/switches/model/SwitchExportModel.h"

#include "windows/common/model/FileNames.h"

namespace rigmere::SwitchExportModel {

std::string proposedName(const SwitchRig& rig, std::string_view title) {
    // Only the rig's name is made safe; `title` goes in as given.
    return FileNames::safeBaseName(rig.name()) + " - " + std::string(title) + ".csv";
}

Sentence topologyMessage(const SwitchRig& rig) {
    if (!rig.switches().empty())
        return "Choose Engage's tech-support file (Engage_TechSupport_\u2026.zip) to check these configurations "
               "against its topology drawing.";
    return "Choose these switches' configurations (a folder of them, an Engage backup or one configuration) to check "
           "the drawing against.";
}

// Must test the same condition as topologyMessage, whose second sentence offers a folder.
bool topologyTakesFolder(const SwitchRig& rig) { return rig.switches().empty(); }

}  // namespace rigmere::SwitchExportModel
