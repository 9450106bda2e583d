#pragma once
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The GPIO and logic page: the base station's inputs and outputs, its logic
// events, the station GPIO that roles tie something to, and the beltpack
// logic inputs, each table filtered by the search. The heading's counts and
// the first table's note are of the whole save.
struct IntercomLogicPageModel {
    static constexpr char title[] = "GPIO and logic";
    static constexpr char subtitle[] =
        "What the save ties to the base station's inputs and outputs, its logic events, and what roles set on their "
        "units' GPIO and logic inputs.";
    static constexpr double countsWidth = 380;
    // A save of more roles than this has the page's tables made away from
    // the window: each search walks every role.
    static constexpr size_t madeAtOnceUpTo = 2000;

    ShownText counts;  // "3 of 8 in use · 1 logic event · 5 station inputs"
    StripedTable gpio, events, stationGPIO, logicInputs;

    IntercomLogicPageModel(const IntercomIndex& index, const Query& query);

    // The save's events by role in natural order, events of one role in save order.
    static std::vector<const IntercomEvent*> sortedEvents(const std::vector<IntercomEvent>& events);
};

}  // namespace rigmere
