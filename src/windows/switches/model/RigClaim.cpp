/*
 * Turns a rig into the claim for what was read to make it: a folder rig is claimed by its
 * switches' keys, used as file names, any other rig by its path alone.
 */
#include "windows/switches/model/RigClaim.h"

namespace rigmere {

std::vector<std::string> filesReadFromFolder(const SwitchRig& rig) {
    std::vector<std::string> names;
    if (rig.source() != SwitchRig::Source::folder) return names;
    names.reserve(rig.switches().size());
    for (const SwitchConfig& sw : rig.switches()) names.push_back(sw.key);
    return names;
}

ReadFiles::Claim claimRig(std::string role, std::string path, const SwitchRig& rig) {
    if (rig.source() == SwitchRig::Source::folder) return ReadFiles::claimFolder(std::move(role), std::move(path), filesReadFromFolder(rig));
    return ReadFiles::claim(std::move(role), std::move(path));
}

}  // namespace rigmere
