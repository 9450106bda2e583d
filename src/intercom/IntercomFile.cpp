/*
 * Decides by content what kind of intercom document some bytes are and builds the matching
 * readers. Gzip data becomes an indexed configuration, a titled CSV an event log, and the rest is
 * opened as a zip snapshot. A snapshot may bring its own configuration, which is then indexed and
 * joined to the live tables. The accessors for parts a document does not have return null.
 */
#include "intercom/IntercomFile.h"

#include <span>

#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomFileError.h"
#include "util/GzipReader.h"
#include "util/ZipReader.h"

namespace rigmere {
namespace {

// A view of the same memory, not a copy: it is valid only as long as the caller's data.
std::span<const std::byte> bytesOf(std::string_view data) {
    return std::as_bytes(std::span<const char>(data.data(), data.size()));
}

// A snapshot's own copy of its configuration; any failure leaves it out,
// except a copy larger than the snapshot's caps, which refuses the snapshot.
std::unique_ptr<IntercomIndex> embeddedConfiguration(const IntercomSnapshot& snapshot, const std::string& fileName,
                                                     std::optional<Instant> modified) {
    try {
        auto save = snapshot.save();
        if (!save) return nullptr;
        std::string_view bytes(reinterpret_cast<const char*>(save->data()), save->size());
        return std::make_unique<IntercomIndex>(ArcadiaParser::parse(bytes, fileName, modified));
    } catch (const IntercomLogError&) {
        throw;
    } catch (const UserError&) {
        return nullptr;
    }
}

}  // namespace

std::string_view IntercomFile::rawValue(Source source) {
    switch (source) {
        case Source::save: return "save";
        case Source::eventLog: return "eventLog";
        case Source::snapshot: return "snapshot";
    }
    return {};
}

// Goes through rawValue so the two directions cannot disagree. A new Source has to be added to
// this list as well.
std::optional<IntercomFile::Source> IntercomFile::sourceFromRaw(std::string_view raw) {
    for (Source s : {Source::save, Source::eventLog, Source::snapshot})
        if (rawValue(s) == raw) return s;
    return std::nullopt;
}

bool IntercomFile::claims(std::string_view data) {
    if (GzipReader::looksLikeGzip(data)) return true;
    if (IntercomEventLog::looksLikeEventLog(data)) return true;
    // A zip is opened to look for the marker, as many other kinds of file are zips too.
    if (!ZipReader::looksLikeZip(bytesOf(data))) return false;
    try {
        return IntercomSnapshot::looksLikeSnapshot(ZipReader(bytesOf(data)));
    } catch (const ZipError&) {
        return false;
    }
}

IntercomFile::IntercomFile(std::string_view data, std::string fileName, std::optional<Instant> modified)
    : fileName_(std::move(fileName)) {
    if (GzipReader::looksLikeGzip(data)) {
        source_ = Source::save;
        // Uses the member because the parameter has already been moved from.
        index_ = std::make_unique<IntercomIndex>(ArcadiaParser::parse(data, fileName_, modified));
        return;
    }
    if (IntercomEventLog::looksLikeEventLog(data)) {
        source_ = Source::eventLog;
        eventLog_.emplace(data);
        return;
    }
    source_ = Source::snapshot;
    snapshot_ = std::make_unique<IntercomSnapshot>(ZipReader(bytesOf(data)));
    index_ = embeddedConfiguration(*snapshot_, fileName_, modified);
    auto units = snapshot_->liveUnits();
    auto transceivers = snapshot_->liveTransceivers();
    auto packs = snapshot_->livePacks();
    // The join needs a configuration and at least one live unit, transceiver or pack; live
    // programs alone are not enough.
    if (index_ && (!units.empty() || !transceivers.empty() || !packs.empty()))
        stations_.emplace(units, transceivers, packs, snapshot_->livePrograms(), index_->system());
}

std::string IntercomFile::systemName() const {
    if (index_) return index_->system().name;
    size_t dot = fileName_.rfind('.');
    size_t slash = fileName_.rfind('/');
    // A leading dot is part of the name, also after a slash: ".cca" and "shows/.cca" stay whole,
    // as does "v1.2/main", whose dot is in the folder. "main.cca" gives "main".
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return fileName_;
    return fileName_.substr(0, dot);
}

}  // namespace rigmere
