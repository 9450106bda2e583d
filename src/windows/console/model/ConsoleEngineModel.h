#pragma once
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The engine page of a console report: who the engine is, its network,
// whom it talked to, the state of its parts and its settings.
struct ConsoleEngineModel {
    ShownText title;
    ShownText subtitle;
    std::vector<StripedTable> tables;  // identity, network, talking to, health, settings

    ConsoleEngineModel(const ConsoleFile& file, const ConsoleEngine& engine);

    // The settings the page shows, in this order, when the file holds them.
    static const std::vector<std::string>& shownSettings();
};

}  // namespace rigmere
