#pragma once
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "util/ShownText.h"
#include "windows/console/model/ConsoleItem.h"

namespace rigmere {

// The sidebar's rows: the pages the file's contents allow, then its devices.
struct ConsoleSidebarModel {
    struct Row {
        ShownText title;
        std::string symbol;  // the icon's name; empty for a device row
        ConsoleItem item;
        bool operator==(const Row&) const = default;
    };
    struct Section {
        ShownText header;
        std::vector<Row> rows;
        bool operator==(const Section&) const = default;
    };

    std::vector<Section> sections;

    ConsoleSidebarModel(const ConsoleFile& file, const ConsoleIndex* index);
};

}  // namespace rigmere
