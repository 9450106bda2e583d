#pragma once
#include <string>
#include <vector>

#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The I/O page: for each device given, its input sockets with what takes
// each, then its output sockets with what feeds each.
struct ConsoleIOModel {
    static constexpr char subtitle[] =
        "every socket with what takes it (an input) or what feeds it (an output), as the session patches them; "
        "a socket's name is the one the console gives it";
    static constexpr char toggleLabel[] = "Show sockets with nothing patched";

    ShownText title;  // the device's name when there is exactly one, else "I/O"
    std::vector<StripedTable> tables;

    ConsoleIOModel(const ConsoleIndex& index, const std::vector<const DigicoDevice*>& devices, const Query& query,
                   bool showUnused);

    // The page's title for these devices, the same before the tables are made.
    static ShownText titleOf(const std::vector<const DigicoDevice*>& devices);
};

}  // namespace rigmere
