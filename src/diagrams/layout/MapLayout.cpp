/*
 * Turns a preset's devices and subscriptions into a drawable map. The constructor makes a node for
 * each device and for each absent transmitter, merges subscriptions between the same two nodes
 * into one wire, and then runs the layout. That splits the wired nodes into connected groups,
 * builds each group as a block in its own coordinates, has the sheet step pack the blocks, and
 * finally shifts boxes, ports and waypoints to their place on the sheet. Nodes and wires are
 * referred to by their index in shared vectors throughout, so those vectors must not be reordered
 * once the indexes have been handed out.
 */
#include "diagrams/layout/MapLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <set>

#include <nlohmann/json.hpp>

#include "preset/DeviceTitle.h"
#include "preset/PresetIndex.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere {

// The values are positional, so they must follow the member order of MapMetrics; a member added in
// the middle there shifts the meaning of each value after it in both tables.
const MapMetrics MapMetrics::screen{200, 56, 36, 15, 8, 160, 30, 18, 28, 14, 12, 10, 10, 1, 6, 24, 64, true};
const MapMetrics MapMetrics::print{122, 34, 22, 8.5, 4, 104, 16, 11, 8, 8, 7, 6, 6, 0.5, 3.4, 0, 36, false};

// For an absent device, feedsOut holds the number of subscriptions that name it, counted by the
// constructor, which is why the second text can speak of subscriptions still waiting for it.
std::string MapNode::tooltip() const {
    if (inFile)
        return text::isolated(name) + " · " + text::isolated(makerModel) + " · " + std::to_string(subsIn) + " in · " + std::to_string(feedsOut) + " out";
    return text::isolated(name) +
           " · absent when this preset was saved — Dante Controller saves only the devices it can see; " +
           std::to_string(feedsOut) + " subscriptions still name it and connect when it appears";
}

// Recounted from the subscriptions on every call, so it follows changes to subs without a stored
// total to keep in step.
int64_t MapEdge::problems() const {
    int64_t n = 0;
    for (const Subscription& s : subs)
        if (isProblem(s.status)) ++n;
    return n;
}

// The problem count in the first line covers the whole wire, while the channel list stops at 24 to
// keep the tooltip readable. A wire with 30 subscriptions shows 24 lines and then "… and 6 more",
// so a problem can be counted above without being listed below.
std::string MapEdge::tooltip() const {
    std::string text = text::isolated(srcName) + " → " + text::isolated(dstName) + " · " + std::to_string(count()) + " channel" +
                       (count() == 1 ? "" : "s");
    if (problems() > 0) text += " · " + std::to_string(problems()) + " need attention";
    size_t shown = std::min<size_t>(subs.size(), 24);
    for (size_t i = 0; i < shown; ++i) {
        const Subscription& s = subs[i];
        // A receive channel without a name is shown by its numeric id, so the arrow still points
        // at something the reader can look up.
        text += "\n" + text::isolated(s.txChannel) + " → " +
                (s.rxName.empty() ? std::to_string(s.rxChannelId) : text::isolated(s.rxName));
        if (isProblem(s.status)) text += "  (" + s.statusLabel() + ")";
    }
    if (subs.size() > 24) text += "\n… and " + std::to_string(subs.size() - 24) + " more";
    return text;
}

// ---------------------------------------------------------------------------
// Construction

MapLayout::MapLayout(const PresetIndex& index, const MapMetrics& metrics) : metrics_(metrics) {
    const auto& network = index.network();
    // Boxes get taller only when there is network information to print in them; otherwise this
    // stays zero and the sheet step adds nothing to the unpatched boxes.
    headerExtra_ = network ? 1.5 * metrics_.smallSize : 0;

    // Each device's box by the device's place in the file; a subscription's
    // transmitter by its name, which resolves to the first of that name.
    const Device* const firstDevice = index.preset().devices.data();
    // A device's place is its address minus firstDevice. That is valid only for references into
    // this same vector, so index.devices() and index.receiver() have to give elements of it and
    // not copies. An entry left at -1 marks a device that got no node.
    std::vector<int> nodeOfPlace(index.preset().devices.size(), -1);
    std::unordered_map<std::string, int> byName;
    std::unordered_map<std::string, size_t> sameNamed;
    // A report lays the map out as one of its steps; on a large rig each
    // loop below takes a while, and a report asked to stop stops in it.
    for (const Device& device : index.devices()) {
        WorkProgress::checkCurrent();
        DeviceStats stats = index.stats(device);
        MapNode node;
        node.ordinal = sameNamed[device.name]++;
        node.id = device.name;
        // Names may repeat but ids may not. Of two devices called "Amp", the first keeps the id
        // "Amp" and the second becomes "Amp", the separator and "1". Subscriptions name
        // transmitters by plain name, and the first device's id stays equal to it.
        if (node.ordinal > 0) node.id += '\x1F' + std::to_string(node.ordinal);
        node.name = device.name;
        node.makerModel = DeviceTitle::makerAndPlace(index, device);
        node.inFile = true;
        if (network) {
            // Tried from the most to the least precise: a known switch port, then a note that the
            // device was located somewhere, then neither. The checks must stay in this order,
            // since the later texts are meant for devices without a port.
            if (auto port = network->port(index, device)) {
                std::string line = text::isolated(port->switchName) + " · " + (port->behind ? "behind " : "") +
                                   "port " + std::to_string(port->port) + " · " + port->speedText();
                node.network = text::upper(line);
            } else if (auto info = network->info(index, device); info && !info->locatedNote.empty()) {
                node.network = "BEYOND AN UPLINK";
            } else {
                node.network = "NOT PLACED";
            }
        }
        node.subsIn = stats.subscriptionsIn;
        node.feedsOut = stats.feedsOut;
        const int at = static_cast<int>(nodes_.size());
        nodeOfPlace[static_cast<size_t>(&device - firstDevice)] = at;
        // try_emplace leaves an existing entry alone, which is what makes a repeated name resolve
        // to its first device. A plain assignment here would make the last one win.
        byName.try_emplace(node.name, at);
        byId_[node.id] = at;
        nodes_.push_back(std::move(node));
    }
    if (!index.stats().missingDevices.empty()) {
        // One pass over the subscriptions counts every transmitter name, instead of one pass for
        // each missing device.
        std::unordered_map<std::string, int64_t> named;
        for (const Subscription& s : index.subscriptions()) ++named[s.txDevice];
        for (const std::string& name : index.stats().missingDevices) {
            MapNode node;
            node.id = name;
            node.name = name;
            node.inFile = false;
            node.feedsOut = named.count(name) ? named[name] : 0;
            if (network)
                if (auto info = network->absentDevice(name)) node.network = text::upper(info->placement());
            // Absent devices join the name table as well, so the subscriptions that name them find
            // a transmitter in the loop below and get a wire.
            byName[name] = static_cast<int>(nodes_.size());
            byId_[node.id] = static_cast<int>(nodes_.size());
            nodes_.push_back(std::move(node));
        }
    }

    // Each subscription's wire first, so that the wires and their
    // subscription lists are allocated once at their full size.
    const auto& subscriptions = index.subscriptions();
    // A wire is told by its id; the pair of its end nodes tells it as well
    // unless an id holds the id's separator.
    const bool separatorInName = std::any_of(nodes_.begin(), nodes_.end(), [](const MapNode& n) {
        return n.id.find('\x1F') != std::string::npos;
    });
    std::unordered_map<uint64_t, int> wireOf;
    std::unordered_map<std::string, int> wireOfId;
    std::vector<int> wireOfSub(subscriptions.size(), -1);
    std::vector<int> subsOf;
    for (size_t i = 0; i < subscriptions.size(); ++i) {
        WorkProgress::checkCurrent();
        const Subscription& s = subscriptions[i];
        const int rx = nodeOfPlace[static_cast<size_t>(&index.receiver(s) - firstDevice)];
        auto tx = byName.find(s.txDevice);
        // A device subscribed to itself is counted, not drawn as a wire. Equality also shows that
        // rx is not -1, because tx->second is a node index, so the lookup in nodes_ is in range.
        if (tx != byName.end() && tx->second == rx) {
            ++selfPatched_[nodes_[static_cast<size_t>(rx)].id];
            continue;
        }
        // Without both end nodes there is no wire; the entry in wireOfSub stays -1 and the filling
        // loop below skips this subscription.
        if (tx == byName.end() || rx < 0) continue;
        // The transmitter takes the high 32 bits and the receiver the low 32, so 3 and 5 give 3 ×
        // 2^32 + 5 = 12884901893. The order of the two matters: the opposite direction is a
        // different wire.
        const uint64_t pair = static_cast<uint64_t>(static_cast<uint32_t>(tx->second)) << 32 | static_cast<uint32_t>(rx);
        const int next = static_cast<int>(edgeSrc_.size());
        const int wire = separatorInName
                             ? wireOfId.try_emplace(PresetIndex::key(nodes_[static_cast<size_t>(tx->second)].id,
                                                                     nodes_[static_cast<size_t>(rx)].id),
                                                    next).first->second
                             : wireOf.try_emplace(pair, next).first->second;
        // Existing wires have numbers below next, so getting next back means that the table has
        // just taken a new entry. The three vectors grow together, which keeps one wire at the
        // same index in each of them.
        if (wire == next) {
            edgeSrc_.push_back(tx->second);
            edgeDst_.push_back(rx);
            subsOf.push_back(0);
        }
        wireOfSub[i] = wire;
        ++subsOf[static_cast<size_t>(wire)];
    }
    // edges_ takes the same indexes as edgeSrc_ and edgeDst_. The layout relies on that match to
    // get from a wire to its end nodes without looking up ids.
    edges_.resize(edgeSrc_.size());
    for (size_t e = 0; e < edges_.size(); ++e) {
        WorkProgress::checkCurrent();
        MapEdge& edge = edges_[e];
        edge.src = nodes_[static_cast<size_t>(edgeSrc_[e])].id;
        edge.dst = nodes_[static_cast<size_t>(edgeDst_[e])].id;
        edge.srcName = nodes_[static_cast<size_t>(edgeSrc_[e])].name;
        edge.dstName = nodes_[static_cast<size_t>(edgeDst_[e])].name;
        edge.id = PresetIndex::key(edge.src, edge.dst);
        edge.subs.reserve(static_cast<size_t>(subsOf[e]));
    }
    // Running through the subscriptions in their original order keeps that order inside each wire,
    // and the tooltip lists channels in it.
    for (size_t i = 0; i < subscriptions.size(); ++i) {
        WorkProgress::checkCurrent();
        if (wireOfSub[i] >= 0) edges_[static_cast<size_t>(wireOfSub[i])].subs.push_back(subscriptions[i]);
    }
    // Has to come last, since it reads the finished nodes, wires and end indexes.
    layout();
}

// Counts only devices present in the file; absent transmitters have nodes too, so this can be
// smaller than the number of boxes.
int64_t MapLayout::deviceCount() const {
    return std::count_if(nodes_.begin(), nodes_.end(), [](const MapNode& n) { return n.inFile; });
}

// The pointer leads into nodes_ and is null for an unknown id.
const MapNode* MapLayout::node(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &nodes_[static_cast<size_t>(it->second)];
}

// The result includes the device itself and its direct neighbours in both directions, sorted and
// without repeats, because a pair of devices may feed each other. An unknown id gives an empty
// list.
std::vector<std::string> MapLayout::wired(const std::string& id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) return {};
    const size_t n = static_cast<size_t>(it->second);
    std::set<std::string> set{id};
    for (int e : out_[n]) set.insert(edges_[static_cast<size_t>(e)].dst);
    for (int e : inn_[n]) set.insert(edges_[static_cast<size_t>(e)].src);
    return {set.begin(), set.end()};
}

// Waypoints hold just the corners, so a wire without corners comes out as two points, port to
// port.
std::vector<MapPoint> MapLayout::path(const MapEdge& edge) const {
    std::vector<MapPoint> points{edge.srcPort};
    points.insert(points.end(), edge.waypoints.begin(), edge.waypoints.end());
    points.push_back(edge.dstPort);
    return points;
}

namespace {

nlohmann::json pointJson(MapPoint p) { return nlohmann::json::array({p.x, p.y}); }
nlohmann::json rectJson(const MapRect& r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); }

}  // namespace

// Edges refer to their ends by node id, but group members and the unpatched list are indexes into
// the nodes array, so a reader of this output must keep that array in order.
nlohmann::json MapLayout::toJson() const {
    nlohmann::json j;
    j["size"] = nlohmann::json::array({size_.width, size_.height});
    j["unpatchedTop"] = unpatchedTop_;
    j["noteTop"] = noteTop_;
    j["headerExtra"] = headerExtra_;
    j["nodes"] = nlohmann::json::array();
    for (const MapNode& n : nodes_)
        j["nodes"].push_back({{"id", n.id}, {"layer", n.layer}, {"group", n.group}, {"frame", rectJson(n.frame)},
                              {"inFile", n.inFile}, {"network", n.network}});
    j["edges"] = nlohmann::json::array();
    for (const MapEdge& e : edges_) {
        nlohmann::json w = nlohmann::json::array();
        for (MapPoint p : e.waypoints) w.push_back(pointJson(p));
        j["edges"].push_back({{"id", e.id},
                              {"src", e.src},
                              {"dst", e.dst},
                              {"count", e.count()},
                              {"isBack", e.isBack},
                              {"lane", e.lane},
                              {"srcPort", pointJson(e.srcPort)},
                              {"dstPort", pointJson(e.dstPort)},
                              {"waypoints", w}});
    }
    j["groups"] = nlohmann::json::array();
    for (const MapGroup& g : groups_)
        j["groups"].push_back(
            {{"frame", rectJson(g.frame)}, {"title", g.title}, {"members", g.members}, {"layers", g.layers}});
    j["layers"] = layers_;
    j["unpatched"] = unpatched_;
    return j;
}

// ---------------------------------------------------------------------------
// Sheet

MapLayout::Sheet MapLayout::placeSheet(const std::vector<MapSize>& blocks, int unpatchedCount,
                                       const MapMetrics& m, double headerExtra) {
    // Blocks are packed in the order given, and origins and unpatchedFrames come back in the order
    // of their input, so callers match them by index. With shelves set, blocks may stand side by
    // side; otherwise they form one column.
    Sheet sheet;
    double area = 0, widest = 0;
    for (const MapSize& b : blocks) {
        area += b.width * b.height;
        widest = std::max(widest, b.width);
    }
    // With a width of sqrt(2 × area) the blocks alone would fill a sheet about twice as wide as it
    // is high. Blocks of 300 × 200 and 100 × 100 have an area of 70000, giving about 374. The
    // widest block sets the lower limit, as it has to fit.
    double W = std::max(std::sqrt(2 * area), widest);

    // One stretch of the lower outline of what is placed so far: y is the first free height across
    // the width w from x.
    struct Segment {
        double x, y, w;
    };
    std::vector<Segment> line{{m.margin, m.margin, W}};
    double depth = m.margin, reach = 0;
    for (size_t g = 0; g < blocks.size(); ++g) {
        double w = blocks[g].width, h = blocks[g].height;
        double x = m.margin, y = 0;
        if (m.shelves) {
            double bestY = DBL_MAX, bestX = m.margin;
            for (size_t j = 0; j < line.size(); ++j) {
                // The half unit lets a block that fits exactly pass despite rounding in the sums.
                if (line[j].x + w > m.margin + W + 0.5) continue;
                double height = line[j].y;
                // A block rests on the deepest stretch it spans. At width 100, starting on a
                // stretch of width 60 at height 50 with the next one at height 80, it has to go to
                // 80.
                for (size_t k = j + 1; k < line.size() && line[k].x < line[j].x + w; ++k)
                    height = std::max(height, line[k].y);
                // The highest free position wins, and positions within half a unit count as equal
                // and go to the leftmost, so rounding noise does not decide the placement.
                if (height < bestY - 0.5 || (std::fabs(height - bestY) <= 0.5 && line[j].x < bestX)) {
                    bestY = height;
                    bestX = line[j].x;
                }
            }
            // The segment at the margin always takes the widest block, so
            // a position is always found; guard anyway against a sheet of
            // unbounded height.
            if (bestY == DBL_MAX) bestY = depth;
            x = bestX;
            y = bestY;
            // The gap to the right and below is claimed together with the block, so the next block
            // can sit directly on the outline without adding a gap itself.
            double r = x + w + m.groupGap;
            std::vector<Segment> next;
            bool claimed = false;
            // Stretches under the block are cut and replaced by one new stretch. For a stretch
            // from 0 to 400 at height 0, a block of 100 × 50 at its left end and a gap of 20, the
            // result is 0 to 120 at height 70 and 120 to 400 still at height 0.
            for (const Segment& s : line) {
                double end = s.x + s.w;
                if (end <= x || s.x >= r) {
                    next.push_back(s);
                    continue;
                }
                if (s.x < x) next.push_back({s.x, s.y, x - s.x});
                if (!claimed) {
                    next.push_back({x, y + h + m.groupGap, w + m.groupGap});
                    claimed = true;
                }
                if (r < end) next.push_back({r, s.y, end - r});
            }
            if (!claimed) next.push_back({x, y + h + m.groupGap, w + m.groupGap});
            std::stable_sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
            line = std::move(next);
        } else {
            // depth starts at the top margin, so the first block needs no gap above it.
            y = g == 0 ? depth : depth + m.groupGap;
        }
        sheet.origins.push_back({x, y});
        reach = std::max(reach, x + w + m.margin);
        depth = std::max(depth, y + h);
    }

    int k = unpatchedCount;
    // Reserves room for up to four unpatched boxes side by side, and for one even when there are
    // none, so a narrow map does not stack them in a single column.
    int cols = std::clamp(k, 1, 4);
    double width = std::max(2 * m.margin + cols * (m.boxW + m.nodeGap), reach);
    sheet.unpatchedTop = k > 0 ? depth + 2 * m.nodeGap : depth;
    double bottom = depth;
    if (k > 0) {
        // n boxes need only n - 1 gaps, so one gap is added to the available width before
        // dividing. With boxes of 100, gaps of 20 and 340 available, 360 / 120 gives 3. The
        // minimum of one keeps the division by perRow below valid.
        int perRow = std::max(1, static_cast<int>(std::floor((width - 2 * m.margin + m.nodeGap) / (m.boxW + m.nodeGap))));
        double boxH = m.minBoxH + headerExtra;
        for (int t = 0; t < k; ++t) {
            int row = t / perRow, col = t % perRow;
            MapRect f{m.margin + col * (m.boxW + m.nodeGap), sheet.unpatchedTop + m.headerH + row * (boxH + m.nodeGap),
                      m.boxW, boxH};
            sheet.unpatchedFrames.push_back(f);
            bottom = std::max(bottom, f.maxY());
        }
    }
    // The note gets room only when there are at least two groups, and it goes below the unpatched
    // boxes.
    if (blocks.size() >= 2) {
        bottom += 0.6 * m.nodeGap;
        sheet.noteTop = bottom;
        bottom += 1.8 * m.smallSize;
    }
    sheet.size = {width, bottom + m.margin};
    return sheet;
}

// Expects a freshly filled object: unpatched_, groups_ and layers_ are appended to without being
// cleared, so a second run would add their entries again.
void MapLayout::layout() {
    size_t N = nodes_.size();
    out_.assign(N, {});
    inn_.assign(N, {});
    for (size_t e = 0; e < edges_.size(); ++e) {
        out_[static_cast<size_t>(edgeSrc_[e])].push_back(static_cast<int>(e));
        inn_[static_cast<size_t>(edgeDst_[e])].push_back(static_cast<int>(e));
    }
    // A device that is patched only to itself has no wire and therefore lands here as well.
    for (size_t n = 0; n < N; ++n)
        if (out_[n].empty() && inn_[n].empty()) unpatched_.push_back(static_cast<int>(n));

    std::vector<int> parent(N);
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the representative of a node's group and shortens the chain on the way by pointing
    // nodes at their grandparent, which keeps later lookups quick.
    auto root = [&](int n) {
        while (parent[static_cast<size_t>(n)] != n) {
            parent[static_cast<size_t>(n)] = parent[static_cast<size_t>(parent[static_cast<size_t>(n)])];
            n = parent[static_cast<size_t>(n)];
        }
        return n;
    };
    // Direction is ignored: two devices that feed the same receiver end up in one group even
    // without a wire between them.
    for (size_t e = 0; e < edges_.size(); ++e) {
        int a = root(edgeSrc_[e]), b = root(edgeDst_[e]);
        if (a != b) parent[static_cast<size_t>(a)] = b;
    }
    WorkProgress::checkCurrent();
    // Groups are listed by their lowest member, so that ties of the group
    // order fall back on node order.
    std::vector<std::vector<int>> lists;
    std::unordered_map<int, size_t> listOf;
    for (size_t n = 0; n < N; ++n) {
        if (out_[n].empty() && inn_[n].empty()) continue;
        auto [it, added] = listOf.try_emplace(root(static_cast<int>(n)), lists.size());
        if (added) lists.emplace_back();
        lists[it->second].push_back(static_cast<int>(n));
    }
    // The member with the most wires stands for its group. Only a strictly larger count replaces
    // the current choice, so ties go to the lowest index, and the list must not be empty.
    auto keyNode = [&](const std::vector<int>& members) {
        int best = members.front();
        size_t most = 0;
        for (int m : members) {
            size_t wires = out_[static_cast<size_t>(m)].size() + inn_[static_cast<size_t>(m)].size();
            if (wires > most) {
                most = wires;
                best = m;
            }
        }
        return best;
    };
    std::vector<int> keys;
    std::vector<size_t> order(lists.size());
    std::iota(order.begin(), order.end(), 0);
    for (const auto& l : lists) keys.push_back(keyNode(l));
    // Larger groups come first, then the natural order of their key devices' names. This order
    // decides both the group numbers and the order of packing.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (lists[a].size() != lists[b].size()) return lists[a].size() > lists[b].size();
        return naturalCompare(nodes_[static_cast<size_t>(keys[a])].name, nodes_[static_cast<size_t>(keys[b])].name) < 0;
    });

    // Wires in the order of their ids. An id is the source's name, a
    // separator and the receiver's name; with every byte of every name above
    // the separator, that order is the order of the names' pairs, found
    // without comparing the ids themselves.
    const bool plainNames = std::all_of(nodes_.begin(), nodes_.end(), [](const MapNode& n) {
        // Where char is signed, bytes of non-ASCII letters are negative and would seem to lie
        // below the separator without this cast.
        return std::all_of(n.name.begin(), n.name.end(), [](char c) { return static_cast<unsigned char>(c) > 0x1F; });
    });
    std::vector<int> byId(edges_.size());
    std::iota(byId.begin(), byId.end(), 0);
    if (plainNames) {
        std::vector<int> byName(N), nameRank(N, 0);
        std::iota(byName.begin(), byName.end(), 0);
        std::sort(byName.begin(), byName.end(),
                  [&](int a, int b) { return nodes_[static_cast<size_t>(a)].name < nodes_[static_cast<size_t>(b)].name; });
        // Turns names into small integers so that sorting wires compares numbers. With Amp, Desk
        // and Stage ranked 0, 1 and 2, a wire from Amp to Stage is (0, 2) and sorts before one
        // from Desk to Amp, (1, 0).
        for (size_t i = 1; i < byName.size(); ++i)
            nameRank[static_cast<size_t>(byName[i])] =
                nameRank[static_cast<size_t>(byName[i - 1])] +
                (nodes_[static_cast<size_t>(byName[i - 1])].name < nodes_[static_cast<size_t>(byName[i])].name ? 1 : 0);
        auto pairOf = [&](int e) {
            return std::pair{nameRank[static_cast<size_t>(edgeSrc_[static_cast<size_t>(e)])],
                             nameRank[static_cast<size_t>(edgeDst_[static_cast<size_t>(e)])]};
        };
        std::sort(byId.begin(), byId.end(), [&](int a, int b) { return pairOf(a) < pairOf(b); });
    } else {
        std::sort(byId.begin(), byId.end(),
                  [&](int a, int b) { return edges_[static_cast<size_t>(a)].id < edges_[static_cast<size_t>(b)].id; });
    }
    idRank_.assign(edges_.size(), 0);
    // Inverts the list: byId gives the wire at a place, idRank_ the place of a wire. From {2, 0,
    // 1} comes {1, 2, 0}.
    for (size_t i = 0; i < byId.size(); ++i) idRank_[static_cast<size_t>(byId[i])] = static_cast<int>(i);
    local_.assign(N, -1);
    slot_.assign(edges_.size(), -1);
    back_.assign(edges_.size(), 0);

    WorkProgress::checkCurrent();
    std::vector<Block> blocks;
    std::vector<MapSize> sizes;
    for (size_t g = 0; g < order.size(); ++g) {
        const auto& members = lists[order[g]];
        // Groups are numbered in sorted order from zero, while their titles count from one, so
        // group 0 is titled "GROUP 1".
        for (int m : members) nodes_[static_cast<size_t>(m)].group = static_cast<int>(g);
        blocks.push_back(buildBlock(members));
        sizes.push_back(blocks.back().size);
    }

    // Needs the size of every block, so no block can be moved to its final position before the
    // loop above has finished.
    Sheet sheet = placeSheet(sizes, static_cast<int>(unpatched_.size()), metrics_, headerExtra_);
    for (size_t g = 0; g < blocks.size(); ++g) {
        MapPoint o = sheet.origins[g];
        // Frames are relative to their block until here, and the origin is added exactly once.
        for (int m : blocks[g].members) {
            nodes_[static_cast<size_t>(m)].frame.x += o.x;
            nodes_[static_cast<size_t>(m)].frame.y += o.y;
        }
        MapGroup group;
        group.frame = {o.x, o.y, blocks[g].size.width, blocks[g].size.height};
        group.title = "GROUP " + std::to_string(g + 1) + " · " + std::to_string(blocks[g].members.size()) + " DEVICES";
        group.members = blocks[g].members;
        group.layers = blocks[g].layers;
        groups_.push_back(std::move(group));
    }
    for (size_t i = 0; i < edges_.size(); ++i) {
        MapEdge& e = edges_[i];
        // Both ends of a wire belong to the same group, so the source's group gives the right
        // offset for the whole path.
        int g = nodes_[static_cast<size_t>(edgeSrc_[i])].group;
        if (g < 0) continue;
        MapPoint o = sheet.origins[static_cast<size_t>(g)];
        auto move = [&](MapPoint& p) {
            p.x += o.x;
            p.y += o.y;
        };
        move(e.srcPort);
        move(e.dstPort);
        for (MapPoint& p : e.waypoints) move(p);
    }
    for (const Block& b : blocks)
        for (const auto& l : b.layers) layers_.push_back(l);
    // These frames are already in sheet coordinates and are assigned, not shifted.
    for (size_t t = 0; t < unpatched_.size(); ++t)
        nodes_[static_cast<size_t>(unpatched_[t])].frame = sheet.unpatchedFrames[t];
    unpatchedTop_ = sheet.unpatchedTop;
    noteTop_ = sheet.noteTop;
    size_ = sheet.size;
}

// ---------------------------------------------------------------------------
// Path tidying

std::vector<MapPoint> MapLayout::tidy(const std::vector<MapPoint>& points) {
    // One buffer, kept as the result: a map holds a path per wire.
    std::vector<MapPoint> kept;
    // Returns only the corners, without the first and last point; an empty result means the path
    // is straight or has too few distinct points to bend.
    kept.reserve(points.size());
    // A point within 0.01 of the last one kept is dropped first, since a zero-length step would
    // count as in line with either direction and upset the corner test below.
    for (const MapPoint& p : points)
        if (kept.empty() || !(std::fabs(kept.back().x - p.x) < 0.01 && std::fabs(kept.back().y - p.y) < 0.01))
            kept.push_back(p);
    if (kept.size() < 3) return {};
    // A corner in line with the corner before it (as tidied so far) and the
    // next one goes.
    size_t w = 2;
    // Tidies in place: w is the length kept so far and does not pass i, so unread points are not
    // overwritten. For (0,0), (10,0), (20,0), (20,30), the point (10,0) is replaced by (20,0),
    // then (20,30) is added, and the final trimming leaves just the corner (20,0).
    for (size_t i = 2; i < kept.size(); ++i) {
        const MapPoint &a = kept[w - 2], &b = kept[w - 1], &c = kept[i];
        bool vertical = std::fabs(a.x - b.x) < 0.01 && std::fabs(b.x - c.x) < 0.01;
        bool horizontal = std::fabs(a.y - b.y) < 0.01 && std::fabs(b.y - c.y) < 0.01;
        if (vertical || horizontal) --w;
        kept[w++] = kept[i];
    }
    if (w < 3) return {};
    // Cuts off the end point together with the leftovers behind it; the start point goes next.
    kept.resize(w - 1);
    kept.erase(kept.begin());
    return kept;
}

}  // namespace rigmere
