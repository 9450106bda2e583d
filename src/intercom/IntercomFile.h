#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "intercom/IntercomEventLog.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomSnapshot.h"
#include "intercom/IntercomStations.h"
#include "util/Time.h"

namespace rigmere {

// One opened intercom document: a configuration save, an event-log export
// or a Support Info snapshot, recognised by its bytes. A configuration is
// indexed once; a snapshot carrying one is joined to its live tables.
// Immutable once built.
class IntercomFile final {
public:
    enum class Source { save, eventLog, snapshot };
    static std::string_view rawValue(Source source);
    static std::optional<Source> sourceFromRaw(std::string_view raw);

    // Whether the bytes are an intercom document: a gzip member, an
    // event-log export, or a zip holding a snapshot marker. Never throws.
    static bool claims(std::string_view data);

    // Throws IntercomFileError, IntercomLogError or ZipError.
    IntercomFile(std::string_view data, std::string fileName, std::optional<Instant> modified);

    Source source() const { return source_; }
    const std::string& fileName() const { return fileName_; }
    const IntercomIndex* index() const { return index_.get(); }
    const IntercomEventLog* eventLog() const { return eventLog_ ? &*eventLog_ : nullptr; }
    const IntercomSnapshot* snapshot() const { return snapshot_.get(); }
    const IntercomStations* stations() const { return stations_ ? &*stations_ : nullptr; }

    // The configuration's name, else the file name without its extension.
    std::string systemName() const;

private:
    Source source_ = Source::save;
    std::string fileName_;
    std::unique_ptr<IntercomIndex> index_;
    std::optional<IntercomEventLog> eventLog_;
    std::unique_ptr<IntercomSnapshot> snapshot_;
    std::optional<IntercomStations> stations_;
};

}  // namespace rigmere
