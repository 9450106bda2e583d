/*
 * Turns the generated fixtures into the in-memory intercom files that the model tests open. The
 * generators give the bytes of a save, an event log or a snapshot, and intercomFileOf wraps them
 * with a file name in a shared, read-only IntercomFile. exampleIndex takes the shorter way: it
 * indexes the example system directly, with no bytes to parse.
 */
#pragma once
#include <memory>
#include <string>

#include "../../../fixtures/intercom/ArcadiaGenerator.h"
#include "../../../intercom/IntercomExample.h"
#include "intercom/IntercomFile.h"

namespace rigmere::test {

inline std::shared_ptr<const IntercomFile> intercomFileOf(const std::string& bytes, const std::string& name,
                                                          std::optional<Instant> modified = std::nullopt) {
    return std::make_shared<const IntercomFile>(bytes, name, modified);
}

inline std::shared_ptr<const IntercomFile> saveFile(const intercomtest::ShowOptions& options = {},
                                                    const std::string& name = "show.cca") {
    return intercomFileOf(intercomtest::showSave(options), name);
}

inline std::shared_ptr<const IntercomFile> eventLogFile() {
    return intercomFileOf(intercomtest::eventLogCsv(), "EventLogExport.csv");
}

inline std::shared_ptr<const IntercomFile> snapshotFile() {
    return intercomFileOf(intercomtest::snapshotZip(intercomtest::showSave()), "support.zip");
}

// A snapshot without a save: unit logs only, or (`logs` false) nothing but its marker.
inline std::shared_ptr<const IntercomFile> bareSnapshotFile(bool logs) {
    ziptest::ZipBuilder zip;
    // Written whatever `logs` says, so the smaller variant is still an archive with one entry and
    // not an empty zip.
    zip.stored("etc/versionSW", "5.1.0\n");
    if (logs) zip.deflated("var/log/messages", "m\n").deflated("DATA/log/keypanel.log", "k\n");
    return intercomFileOf(zip.build(), "bare.zip");
}

inline std::shared_ptr<const IntercomIndex> exampleIndex() {
    return std::make_shared<const IntercomIndex>(testing::exampleSystem());
}

}  // namespace rigmere::test
