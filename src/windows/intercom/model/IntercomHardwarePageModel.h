#pragma once
#include <array>
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The hardware page: the base station's network, the transceivers on the
// network and on the E1 lines, the HelixNet and wireless units and the
// 2-wire, 4-wire and Dante ports, always these eight tables in this order.
// A snapshot's live status adds columns to the transceiver and unit tables.
struct IntercomHardwarePageModel {
    static constexpr char title[] = "Hardware";
    static constexpr char saveDescription[] =
        "What the save sets up on the base station. It says what is configured, not what is plugged in or on the air.";
    static constexpr char liveDescription[] =
        "What the configuration sets up on the base station: what is configured, not what is plugged in. The "
        "transceiver, station and beltpack tables add what this snapshot's live status reported.";
    static constexpr double countsWidth = 420;
    // A save of more units than this has the page's tables made away from
    // the window: each search sorts and words every unit.
    static constexpr size_t madeAtOnceUpTo = 2000;

    ShownText description;
    ShownText counts;  // "3 transceivers · 12 E1 positions · 40 units · 1 port"
    std::array<StripedTable, 8> tables;

    IntercomHardwarePageModel(const IntercomIndex& index, const Query& query, const IntercomStations* stations);

    // "1 port", "0 ports".
    static ShownText count(size_t n, const ShownText& word);
    // The network transceivers by name in natural order, equal names in
    // configuration order.
    static std::vector<const IntercomTransceiver*> networkTransceivers(const IntercomSystem& system);
    // Units of one side (wireless or not), online first, then offline, then
    // unlisted; HelixNet units then by device kind; then by name.
    static std::vector<const IntercomUnit*> units(const IntercomSystem& system, bool wireless,
                                                  const IntercomStations* stations);
};

}  // namespace rigmere
