#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intercom/IntercomLiveProgram.h"
#include "intercom/IntercomStations.h"
#include "intercom/LogParser.h"
#include "util/ZipReader.h"

namespace rigmere {

// One unit log inside a snapshot.
struct LogFile {
    std::string name;  // the entry's full path, "var/log/neptune.log"
    int64_t bytes = 0;

    // The last path component, and the path without it.
    std::string title() const;
    std::string folder() const;

    bool operator==(const LogFile&) const = default;
};

// An Arcadia Support Info snapshot: a zip of the unit's file system with a
// copy of the configuration save, the unit logs and the live status of
// every endpoint. Only a marker entry is required; anything else missing or
// unreadable gives an empty result, but an entry that would unpack to more
// than the reader allows refuses the snapshot.
class IntercomSnapshot {
public:
    // The entry names of which one makes a zip a snapshot.
    static bool looksLikeSnapshot(const ZipReader& zip);

    // Throws IntercomLogError::notASnapshot.
    explicit IntercomSnapshot(ZipReader zip);

    const ZipReader& zip() const { return zip_; }
    // An entry of at most `cap` bytes, drawn from the snapshot's budget;
    // none when it is missing. Throws ZipError when it cannot be read, and
    // IntercomLogError::tooLarge when it is larger than the cap or the
    // budget allows.
    std::optional<ZipReader::Bytes> extract(std::string_view name, int64_t cap) const;
    // The snapshot's copy of the configuration save, "tmp/backup.cca", as extract() gives it.
    std::optional<ZipReader::Bytes> save() const;
    // The unit logs in display order.
    const std::vector<LogFile>& files() const { return files_; }

    // Each sorted by number; empty when "tmp/live.json" is missing or has another shape.
    std::vector<IntercomLiveUnit> liveUnits() const;
    std::vector<IntercomLiveTransceiver> liveTransceivers() const;
    std::vector<IntercomLivePack> livePacks() const;
    std::vector<IntercomLiveProgram> livePrograms() const;

    // The parsed lines of one log, extracted and parsed once and then kept.
    // Not safe to call from several threads at once.
    const std::vector<LogLine>& lines(const LogFile& file) const;

private:
    ZipReader zip_;
    std::vector<LogFile> files_;
    mutable ZipBudget budget_;
    mutable std::map<std::string, std::vector<LogLine>, std::less<>> cache_;
};

}  // namespace rigmere
