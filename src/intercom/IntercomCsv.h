#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "intercom/FileNotes.h"
#include "intercom/IntercomDiff.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "util/Csv.h"

namespace rigmere {

// The six lists an intercom configuration is written out as. The raw values
// are the words the command line takes after --csv.
enum class IntercomCSVKind { roles, channels, hardware, settings, logic, programs };

inline constexpr std::array<IntercomCSVKind, 6> allIntercomCSVKinds{
    IntercomCSVKind::roles,    IntercomCSVKind::channels, IntercomCSVKind::hardware,
    IntercomCSVKind::settings, IntercomCSVKind::logic,    IntercomCSVKind::programs};

std::string_view rawValue(IntercomCSVKind kind);
std::string_view title(IntercomCSVKind kind);
// Exactly one of the six raw values (lower case), else none.
std::optional<IntercomCSVKind> intercomCSVKindFromRawValue(std::string_view raw);

}  // namespace rigmere

// Every list is a whole CSV document: byte-order mark, header, CR LF lines.
// `stations` is the live status of a snapshot, or null.
namespace rigmere::CSV {

std::string intercom(IntercomCSVKind kind, const IntercomIndex& index, const FileNotes& notes,
                     const IntercomStations* stations);
std::string intercomRoles(const IntercomIndex& index, const IntercomStations* stations);
std::string intercomChannels(const IntercomIndex& index, const FileNotes& notes);
std::string intercomHardware(const IntercomIndex& index, const IntercomStations* stations);
std::string intercomSettings(const IntercomIndex& index);
std::string intercomLogic(const IntercomIndex& index);
std::string intercomPrograms(const IntercomIndex& index, const IntercomStations* stations);

// One line per change of the comparison, in its order.
std::string intercomChanges(const IntercomDiff& diff);

}  // namespace rigmere::CSV
