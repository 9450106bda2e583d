#pragma once
// Rigs for the switch window's tests: the shipped Riverside Arena folder and
// backup made by the examples' generator, Engage's drawing of the arena,
// and small rigs built field by field.
#include <memory>
#include <string>
#include <vector>

#include "switches/EngageReader.h"
#include "switches/SwitchFile.h"
#include "switches/SwitchRig.h"
#include "util/ZipReader.h"
#include "windows/common/model/StripedTable.h"
#include "../../../fixtures/switches/EngageGenerator.h"
#include "../../../fixtures/switches/RigExamples.h"

namespace rigmere::switchtest {

inline std::shared_ptr<const SwitchRig> riverside(bool after = true) {
    std::vector<SwitchFile::FolderFile> files;
    for (const auto& file : fixtures::riversideRig(after)) files.push_back({file.name, file.text, std::nullopt});
    return std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(files, "riverside-switches", {}));
}

inline std::shared_ptr<const SwitchRig> backup() {
    static const std::string bytes = fixtures::riversideBackup();
    return std::make_shared<const SwitchRig>(
        SwitchFile::rigFromBackup(ZipReader(std::as_bytes(std::span(bytes.data(), bytes.size()))),
                                  "riverside-arena-engage-backup.zip"));
}

inline std::string techSupportBytes() {
    static const std::string bytes = engagetest::riversideArenaTechSupport();
    return bytes;
}

inline std::shared_ptr<const SwitchRig> engageAlone() {
    const std::string& bytes = techSupportBytes();
    return std::make_shared<const SwitchRig>(SwitchFile::rigFromEngage(
        ZipReader(std::as_bytes(std::span(bytes.data(), bytes.size()))), "riverside-arena-techsupport.zip"));
}

// The rig's switches over and over, until there are more than `atLeast`.
inline std::shared_ptr<const SwitchRig> repeated(const SwitchRig& rig, size_t atLeast) {
    std::vector<SwitchConfig> switches;
    while (switches.size() <= atLeast)
        for (const auto& sw : rig.switches()) switches.push_back(sw);
    return std::make_shared<const SwitchRig>(rig.source(), rig.name(), std::move(switches));
}

inline SwitchConfig named(const std::string& sysname, const std::string& fileName, const std::string& key = "") {
    SwitchConfig c;
    c.sysname = sysname;
    c.fileName = fileName;
    c.key = key.empty() ? fileName : key;
    return c;
}

inline std::shared_ptr<const SwitchRig> rigOf(std::vector<SwitchConfig> switches, std::vector<std::string> skipped = {}) {
    return std::make_shared<const SwitchRig>(SwitchRig::Source::folder, "Stage", std::move(switches),
                                             std::move(skipped));
}

// A page's rows as the texts they show, for comparing with expected texts.
inline std::vector<std::string> plain(const StripedTable::Row& row) {
    std::vector<std::string> out;
    out.reserve(row.size());
    for (const ShownText& cell : row) out.push_back(cell.text());
    return out;
}

inline std::vector<std::vector<std::string>> plain(const std::vector<StripedTable::Row>& rows) {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(plain(row));
    return out;
}

}  // namespace rigmere::switchtest
