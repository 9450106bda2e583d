/*
 * Builds the Sources page's rows from the index, filtered by the search query and the in-use
 * switch, and words their total. Nothing is cached, so rows is called again after the index, the
 * query or the switch changes.
 */
#include "windows/dante/model/SourcesPageModel.h"

#include "windows/dante/model/ShownDevice.h"

namespace rigmere::SourcesPageModel {

std::vector<SourceRow> rows(const PresetIndex& index, const Query& query, bool inUseOnly) {
    std::vector<SourceRow> out;
    for (const Device& device : index.devices()) {
        const bool deviceMatches = query.isEmpty() || query.matches(device.name);
        for (const TxChannel& tx : device.txChannels) {
            const auto& feeds = index.feeds(device, tx.label);
            if (inUseOnly && feeds.empty()) continue;
            // Whom a channel feeds is worded only inside a built row, so the row is made first and
            // kept only if that text matches.
            if (!deviceMatches && !query.matches(tx.label)) {
                SourceRow row(index, device, tx, feeds);
                if (query.matches(row.to)) out.push_back(std::move(row));
                continue;
            }
            out.emplace_back(index, device, tx, feeds);
        }
    }
    return out;
}

ShownText count(const std::vector<SourceRow>& rows) {
    int64_t feeds = 0;
    for (const SourceRow& row : rows) feeds += row.feeds;
    return ShownText::number(int64_t(rows.size())) + " sources feeding " + ShownText::number(feeds) + " destinations";
}

SourceFlowModel::PathOf pathOf(const PresetIndex& index) {
    // The closure holds the index by reference, so it must not be called after the index is gone.
    return [&index](const Subscription& s) { return shownPath(index, s); };
}

}  // namespace rigmere::SourcesPageModel
