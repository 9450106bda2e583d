#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/SwitchRig.h"
#include "util/Time.h"
#include "util/ZipReader.h"

namespace rigmere::SwitchFile {

// Largest entry or file taken as a configuration: real ones are a few
// hundred kilobytes, so anything stating more is refused unread.
constexpr int64_t maxConfigBytes = int64_t{16} << 20;

struct FolderFile {
    std::string name;
    std::string data;
    std::optional<Instant> modified;
    // The system's reason when the file could not be opened or read (no
    // descriptor left, no permission); empty when it was read.
    std::string unreadable;
};

// Whether some entry of the zip is a switch configuration. Reads only each
// entry's head.
bool claimsZip(const ZipReader& zip);
// Whether every file of the zip lies under "site/" and one is a topology drawing.
bool isEngageTechSupport(const ZipReader& zip);

SwitchRig rig(std::string_view config, const std::string& fileName, std::optional<Instant> modified);
SwitchRig rigFromBackup(const ZipReader& zip, const std::string& fileName);
// A rig of Engage's drawing alone, named after its site (else the zip).
SwitchRig rigFromEngage(const ZipReader& zip, const std::string& fileName);
SwitchRig rigFromFolder(const std::string& path);
SwitchRig rigFromFolder(const std::vector<FolderFile>& files, const std::string& folderName,
                        const std::vector<std::string>& subfolders);

// Why these bytes are not a switch configuration, as one sentence.
std::string reason(std::string_view data);
std::string whyNotRead(const std::string& name, const SwitchRig& rig);
// Why a backup entry was passed over unread: it states more than
// maxConfigBytes, or it would take the backup past its budget.
std::string tooLargeReason();
std::string overBudgetReason();

// The name without its last extension ("core.cfg" gives "core").
std::string withoutExtension(std::string_view fileName);

}  // namespace rigmere::SwitchFile
