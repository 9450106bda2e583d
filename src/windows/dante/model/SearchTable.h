#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/SearchHits.h"

namespace rigmere {

// Texts folded for search once and found again by their slot, so a
// keystroke compares bytes without folding or allocating per text.
class FoldedTexts {
public:
    // The text's slot is the number of texts added before it.
    void add(std::string_view text);
    // Room for `texts` texts of `bytes` bytes in all, most of them ASCII.
    void reserve(size_t texts, size_t bytes);
    size_t size() const { return ends_.size(); }
    std::string_view folded(size_t slot) const;
    // Whether the text in `slot` contains the folded query (fold() of what
    // it seeks), as Query::matches decides: never for an empty one.
    bool matches(size_t slot, std::string_view foldedQuery) const {
        return !foldedQuery.empty() && folded(slot).find(foldedQuery) != std::string_view::npos;
    }

private:
    std::string folded_;
    std::vector<uint32_t> ends_;
};

// Everything the search page looks through, prepared once per preset: each
// searched text folded, and each channel's place, feeds and subscription,
// numbered in the order the page lists hits (the index's device order, then
// each device's channel order). A keystroke then only picks the hits out. It
// refers to the index, which must outlive it, and keeps no more than a few
// bytes a channel: the memory a table first touches costs it most of its
// making.
class SearchTable {
public:
    explicit SearchTable(const PresetIndex& index);
    SearchTable(const SearchTable&) = delete;
    SearchTable& operator=(const SearchTable&) = delete;

    const PresetIndex& index() const { return index_; }

    uint32_t txCount() const { return uint32_t(txDevice_.size()); }
    uint32_t rxCount() const { return uint32_t(rxDevice_.size()); }
    SearchHits::TxHit txHit(uint32_t channel) const;
    SearchHits::RxHit rxHit(uint32_t channel) const;
    // What a row's height depends on, without reaching into the preset.
    bool feedsAnything(uint32_t tx) const { return txFeeds_[tx].first != txFeeds_[tx].second; }
    bool isSubscribed(uint32_t rx) const { return rxSubscribed_[rx] != 0; }

private:
    friend struct SearchHits;

    const PresetIndex& index_;
    // Per device of index.devices: its name, maker and model, id, type and
    // interface addresses, the device's texts ending at deviceEnds_[i].
    FoldedTexts deviceTexts_;
    std::vector<size_t> deviceEnds_;
    // Per device, the number of its first transmit and receive channel.
    std::vector<uint32_t> txStart_, rxStart_;
    // Per transmit channel: its device's position, its label, and its feeds
    // as a range of feedRefs_.
    std::vector<uint32_t> txDevice_;
    FoldedTexts txLabels_;
    std::vector<std::pair<uint32_t, uint32_t>> txFeeds_;
    std::vector<const Subscription*> feedRefs_;
    // Per receive channel: its device's position, its name, the label it
    // listens to (empty when it is not subscribed) and its subscription.
    std::vector<uint32_t> rxDevice_;
    FoldedTexts rxNames_;
    FoldedTexts rxSources_;
    std::vector<const Subscription*> rxSubscription_;
    std::vector<uint8_t> rxSubscribed_;
};

}  // namespace rigmere
