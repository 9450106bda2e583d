#pragma once
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomFile.h"
#include "preset/Query.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/intercom/model/IntercomItem.h"

#include "util/ShownText.h"

namespace rigmere {

// The sidebar's rows for one file and search: the views the file offers,
// its departments and channels (narrowed by the search) and the unit logs
// of a snapshot. A section that is present keeps its heading even when the
// search hides all its rows.
struct IntercomSidebarModel {
    struct Row {
        ShownText text;
        std::string symbol;   // empty: no image
        IntercomItem item;
        ShownText tooltip;
        std::optional<Utf16Range> highlight;  // the search's first match in `text`
        int badge = 0;        // drawn only when above 0
        bool operator==(const Row&) const = default;
    };
    struct Section {
        ShownText header;
        std::vector<Row> rows;
        bool operator==(const Section&) const = default;
    };

    std::vector<Section> sections;

    IntercomSidebarModel() = default;
    // `compareCount`: the changes of the window's comparison; none before one.
    IntercomSidebarModel(const IntercomFile& file, const Query& query, std::optional<int64_t> compareCount);

    // The row that selects `item`, as (section, row); none when it is hidden.
    std::optional<std::pair<size_t, size_t>> find(const IntercomItem& item) const;

    static constexpr const char* firmwareReport = "tmp/firmwareReport.txt";
    static ShownText logText(const LogFile& log);
    static std::string logSymbol(const LogFile& log);
};

}  // namespace rigmere
