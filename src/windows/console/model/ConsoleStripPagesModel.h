#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"
#include "windows/console/model/ConsoleStripTableModel.h"

namespace rigmere {

// The strips a Channels or Outputs page lists for one family: by number,
// equal numbers in session order; those in use (or all, with `showUnused`)
// that the search accepts.
std::vector<const DigicoStrip*> consoleStripRows(const ConsoleIndex& index, int64_t family, bool showUnused,
                                                 const Query& query);

// The title of a strip's EQ panel: its label and " · EQ".
ShownText consoleEQTitle(const ConsoleIndex& index, const DigicoStrip& strip);

// The Channels page: input channels in a strip table, then the matrix
// inputs and the talkback input in plain tables, each when there is one.
struct ConsoleChannelsModel {
    static constexpr char title[] = "Channels";
    static constexpr char subtitle[] =
        "each channel's input and alt input, its inserts (in or out) and its direct output, whether it is safed "
        "from recall, and its EQ: click a curve to open it";

    ShownText toggleLabel;  // counts the unused channels of the whole section
    ConsoleStripTableModel channels;
    std::optional<StripedTable> matrixInputs;
    std::optional<StripedTable> talkbackInput;

    ConsoleChannelsModel(const ConsoleIndex& index, const Query& query, bool showUnused);
};

// The Outputs page: one strip table per output family the session has, in
// the order aux, groups, matrix outputs, talkback outputs.
struct ConsoleOutputsModel {
    static constexpr char title[] = "Outputs";
    static constexpr char subtitle[] =
        "each aux, group and matrix with its inserts (in or out) and every socket it feeds, whether it is safed, "
        "and its EQ; a stereo output's right side is marked (right)";
    static constexpr char toggleLabel[] = "Show outputs with no name and nothing patched";

    std::vector<ConsoleStripTableModel> tables;

    ConsoleOutputsModel(const ConsoleIndex& index, const Query& query, bool showUnused);
};

}  // namespace rigmere
