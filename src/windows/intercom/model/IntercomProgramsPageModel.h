#pragma once
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The programs page: the program sources with the channels they go to and
// who hears them, what the I.V. Router was sending at a snapshot (with live
// status only), and the keys roles take program on. The counts are of the
// whole save; the tables follow the search.
struct IntercomProgramsPageModel {
    static constexpr char title[] = "Programs";
    static constexpr char liveSubtitle[] =
        "What the configuration sets as program, and who the I.V. Router was sending each program to when this "
        "snapshot was made.";
    static constexpr char saveSubtitle[] =
        "What the save sets as program: each HelixNet station's rear program input and the base station's program "
        "port, the channels each is sent to, the roles set to hear it, and the keys roles take program on.";
    static constexpr double countsWidth = 440;
    // A save of more roles than this has the page's tables made away from
    // the window: each search walks every role.
    static constexpr size_t madeAtOnceUpTo = 2000;

    ShownText subtitle;
    ShownText counts;  // "2 station inputs · 1 on · 2 sent to a channel · 3 program keys"
    StripedTable sources;
    std::optional<StripedTable> snapshot;
    StripedTable keys;

    IntercomProgramsPageModel(const IntercomIndex& index, const Query& query, const IntercomStations* stations);

    // The tables in page order.
    std::vector<const StripedTable*> tables() const;
};

}  // namespace rigmere
