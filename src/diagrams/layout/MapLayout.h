#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "preset/Subscription.h"

namespace rigmere {

class PresetIndex;
class MapWireIndex;

struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    bool operator==(const MapSize&) const = default;
};

struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const MapRect&) const = default;
    double minX() const { return x; }
    double maxX() const { return x + width; }
    double midX() const { return x + width * 0.5; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
};

// The dimensions of one rendering of the signal-flow map.
struct MapMetrics {
    double boxW, minBoxH, headerH, portPitch, padV, layerGap, nodeGap, laneGap, margin, trackH;
    double fontSize, smallSize, tagSize, lineWidth, arrow, grid, groupGap;
    bool shelves;

    // Spacing of wire lanes in the gap between two layers.
    double pitch() const { return layerGap * 0.06; }

    static const MapMetrics screen;
    static const MapMetrics print;
};

struct MapNode {
    // The box's identity: its device's name, with U+001F and a count added
    // for the second and later devices of one name.
    std::string id;
    std::string name;
    size_t ordinal = 0;  // its place among the devices of its name, in file order
    std::string makerModel;
    bool inFile = true;
    std::string network;
    int64_t subsIn = 0;
    int64_t feedsOut = 0;
    int layer = 0;
    int group = -1;
    MapRect frame;

    std::string tooltip() const;
};

struct MapEdge {
    std::string id;
    std::string src;  // the end nodes' ids
    std::string dst;
    std::string srcName;  // and their names
    std::string dstName;
    std::vector<Subscription> subs;
    bool isBack = false;
    int lane = 0;
    MapPoint srcPort;
    MapPoint dstPort;
    std::vector<MapPoint> waypoints;

    int64_t count() const { return static_cast<int64_t>(subs.size()); }
    int64_t problems() const;
    bool allBroken() const { return problems() == count(); }
    std::string tooltip() const;
};

struct MapGroup {
    MapRect frame;
    std::string title;
    std::vector<int> members;
    std::vector<std::vector<int>> layers;
};

// The whole-rig signal-flow map of one preset, laid out once and then only read.
class MapLayout {
public:
    enum class Corridor { top, bottom };

    // One group laid out in its own coordinates.
    struct Block {
        MapSize size;
        std::vector<std::vector<int>> layers;
        std::vector<int> members;
    };

    // Where the blocks and the unpatched boxes go on the sheet, and how big it is.
    struct Sheet {
        std::vector<MapPoint> origins;
        std::vector<MapRect> unpatchedFrames;
        double unpatchedTop = 0;
        double noteTop = 0;
        MapSize size;
    };

    MapLayout(const PresetIndex& index, const MapMetrics& metrics);
    MapLayout(const MapLayout&) = delete;
    MapLayout& operator=(const MapLayout&) = delete;

    const std::vector<MapNode>& nodes() const { return nodes_; }
    const std::vector<MapEdge>& edges() const { return edges_; }
    const std::vector<MapGroup>& groups() const { return groups_; }
    const std::vector<std::vector<int>>& layers() const { return layers_; }
    const std::vector<int>& unpatched() const { return unpatched_; }
    // Keyed by node id.
    const std::unordered_map<std::string, int64_t>& selfPatched() const { return selfPatched_; }
    const std::unordered_map<std::string, int>& byId() const { return byId_; }
    MapSize size() const { return size_; }
    double unpatchedTop() const { return unpatchedTop_; }
    double noteTop() const { return noteTop_; }
    double headerExtra() const { return headerExtra_; }
    const MapMetrics& metrics() const { return metrics_; }

    int64_t deviceCount() const;
    int64_t edgeCount() const { return static_cast<int64_t>(edges_.size()); }
    const MapNode* node(const std::string& id) const;
    std::vector<std::string> wired(const std::string& id) const;  // ids, sorted
    std::vector<MapPoint> path(const MapEdge& edge) const;
    // The wires (indices into edges()) leaving and reaching the node of each
    // index, in layout order, so that a box finds its own without a search.
    const std::vector<int>& edgesFrom(size_t node) const { return out_[node]; }
    const std::vector<int>& edgesInto(size_t node) const { return inn_[node]; }
    // Where the wires run, for finding those near a point or in a rectangle;
    // made on first use, once, whichever thread asks.
    const MapWireIndex& wireIndex() const;

    // The laid-out map as canonical-JSON-ready data: frames, ports, waypoints,
    // lanes, groups, layers and size.
    nlohmann::json toJson() const;

    // Orders the vertical runs of one gap for handing out lanes. Gaps of up to
    // scanLimit runs are searched run by run, larger ones with a tree; both
    // give the same order.
    static std::vector<int> nest(const std::vector<std::pair<double, double>>& extents, int scanLimit = 512);
    // The lane of each run of one gap when the runs take lanes in this order.
    static std::vector<int> stackLanes(const std::vector<std::pair<double, double>>& extents,
                                       const std::vector<int>& order, double laneGap);
    // The interior corners of an orthogonal path.
    static std::vector<MapPoint> tidy(const std::vector<MapPoint>& points);
    // Packs blocks of these sizes (in group order) and places the unpatched band
    // and the note line.
    static Sheet placeSheet(const std::vector<MapSize>& blocks, int unpatchedCount, const MapMetrics& metrics,
                            double headerExtra);

private:
    Block buildBlock(const std::vector<int>& members);
    void layout();

    MapMetrics metrics_;
    double headerExtra_ = 0;
    std::vector<MapNode> nodes_;
    std::vector<MapEdge> edges_;
    std::vector<MapGroup> groups_;
    std::vector<std::vector<int>> layers_;
    std::vector<int> unpatched_;
    std::unordered_map<std::string, int64_t> selfPatched_;
    std::unordered_map<std::string, int> byId_;
    MapSize size_;
    double unpatchedTop_ = 0;
    double noteTop_ = 0;
    std::vector<std::vector<int>> out_;
    std::vector<std::vector<int>> inn_;
    // Working numbers of the layout: each wire's end nodes, its place among
    // the wires in their id order, and the local number of each node within
    // the group being laid out.
    std::vector<int> edgeSrc_;
    std::vector<int> edgeDst_;
    std::vector<int> idRank_;
    std::vector<int> local_;
    std::vector<int> slot_;  // a wire's place in its group's wire list
    std::vector<char> back_;  // each wire's isBack, packed
    mutable std::once_flag wireIndexOnce_;
    mutable std::shared_ptr<const MapWireIndex> wireIndex_;
};

}  // namespace rigmere
