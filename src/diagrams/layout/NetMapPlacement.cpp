// Placement of the network map: columns and buses, switch positions, where
// links meet box edges, the levels of the jogs between rows, and finally
// every y, route and the sheet size.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>

#include "diagrams/layout/NetMapLayout.h"
#include "diagrams/layout/NetMapSheet.h"
#include "preset/PresetModel.h"
#include "util/Utf8.h"
#include "util/WorkProgress.h"

namespace rigmere {

namespace {

// Lists and buses hold positions in nodes_ and buses_, not ids. leftBus stays -1 until a device of
// the column turns out to link to the column's own switch.
struct Column {
    std::string switchId;
    std::vector<int> devices;
    double x = 0;
    double w = 0;
    double insetL = 0;
    double insetR = 0;
    int leftBus = -1;
    std::vector<int> rightBuses;
};

// The values index the two-element arrays kept per node in stage 4, so they must stay 0 and 1.
enum Edge { top = 0, bottom = 1 };

// One line arriving at a box edge. Exactly one of linkIndex and busIndex is set and the other is
// -1; atFrom tells which point of a link to write, and farX, the x at the other end, is the sort
// key along the edge.
struct End {
    int linkIndex;
    int busIndex;
    bool atFrom;
    double farX;
};

// A jog belongs to a link or to a bus; the tag keeps the two apart however
// many links the map holds.
struct WireKey {
    bool isBus = false;
    int index = 0;
};

// The sideways run a line makes in the gap between two rows, from x0 to x1. Level 0 lies nearest
// the edge it is measured from, and level -1 means the ends line up and no jog is drawn.
struct Wire {
    WireKey key;
    double x0 = 0;
    double x1 = 0;
    bool anchoredTop = false;
    int level = 0;
    bool fromBottom = false;
};

using GapKey = std::pair<int, int>;  // rows above and below

// Intervals of one lane, disjoint, keyed by their left end; since they never
// overlap, the right ends ascend with the left ends.
class Lane {
public:
    // Only the last interval starting before hi needs a look, as it also reaches furthest right of
    // those. Touching is no overlap: with 0–10 and 20–30 stored, a query for 10–20 finds 0–10, and
    // 10 < 10 is false, so the lane is free.
    bool overlaps(double lo, double hi) const {
        auto it = spans_.lower_bound(hi);
        if (it == spans_.begin()) return false;
        --it;
        return lo < it->second;
    }
    // The caller must have asked overlaps first; emplace ignores an interval whose left end is
    // already a key.
    void add(double lo, double hi) { spans_.emplace(lo, hi); }

private:
    std::map<double, double> spans_;
};

int rank(NetTier tier) { return static_cast<int>(tier); }

}  // namespace

// Expects the nodes, links and open stubs to be entered already, and runs once, since it appends
// to buses_ and groups_ without clearing them. All x positions come first: they decide which jogs
// can share a level, the number of levels decides the gap heights, and only then can any y be
// known.
void NetMapLayout::place(const std::vector<GroupEntry>& groupOrder) {
    const NetMapMetrics& m = metrics_;
    const double p = m.portPitch, g = m.nodeGap, W = m.switchW, H = m.switchH, D = m.deviceW, E = m.deviceH;
    auto nodeAt = [&](int i) -> NetNode& { return nodes_[static_cast<size_t>(i)]; };

    // ---- Stage 1: columns, buses and the links on them ----
    WorkProgress::checkCurrent();
    // Lets each device reach its own links without a scan of them all. Positions are pushed in
    // ascending order, so a device's links keep the order of links_.
    TextMap<std::vector<int>> linksFrom;
    for (size_t i = 0; i < links_.size(); ++i) linksFrom[links_[i].from].push_back(static_cast<int>(i));

    std::vector<Column> columns;
    columns.reserve(groupOrder.size());
    // Runs parallel to links_, with -1 for a link on no bus. The positions go stale once links_ is
    // filtered, so it is filled a second time below.
    std::vector<int> busOf(links_.size(), -1);
    std::vector<std::string> notDrawn;
    for (const GroupEntry& entry : groupOrder) {
        WorkProgress::checkCurrent();
        Column column;
        column.switchId = entry.switchId;
        // An id that resolves to no node is passed over, so the column may hold fewer boxes than
        // the entry lists.
        for (const std::string& device : entry.devices)
            if (int d = indexOf(device); d >= 0) column.devices.push_back(d);
        const int c = static_cast<int>(columns.size());
        TextMap<int> busByTarget;
        for (int d : column.devices) {
            auto from = linksFrom.find(nodeAt(d).id);
            if (from == linksFrom.end()) continue;
            for (int li : from->second) {
                const NetLink& link = links_[static_cast<size_t>(li)];
                const NetNode* to = node(link.to);
                // The column's own switch is tested first, whatever its tier, so such a link joins
                // the left bus. A link to a secondary-tier switch joins a right bus, one per
                // target, and the rest are named in a note and not drawn.
                if (link.to == column.switchId) {
                    if (column.leftBus < 0) {
                        const NetNode* sw = node(column.switchId);
                        NetBus bus{"bus:" + column.switchId, c, column.switchId, NetLinkKind::primary};
                        bus.tooltip = "Primary bus of " + (sw ? sw->name : column.switchId);
                        column.leftBus = static_cast<int>(buses_.size());
                        buses_.push_back(std::move(bus));
                    }
                    busOf[static_cast<size_t>(li)] = column.leftBus;
                } else if (to && to->tier == NetTier::secondary) {
                    // The value stored is the position the new bus is about to get, so the
                    // push_back in the fresh branch must come before anything else is added to
                    // buses_.
                    auto [it, fresh] = busByTarget.try_emplace(link.to, static_cast<int>(buses_.size()));
                    if (fresh) {
                        NetBus bus{"bus:" + column.switchId + ">" + link.to, c, link.to, NetLinkKind::secondary};
                        bus.tooltip = "Secondary bus to " + to->name;
                        column.rightBuses.push_back(it->second);
                        buses_.push_back(std::move(bus));
                    }
                    busOf[static_cast<size_t>(li)] = it->second;
                } else {
                    notDrawn.push_back(nodeAt(d).title + " → " + (to ? to->name : link.to));
                }
            }
        }
        columns.push_back(std::move(column));
    }
    // This first tally is needed for the top speed of each bus and for the sort by link count
    // below. The positions in stubs refer to links_ before filtering and are rebuilt afterwards.
    for (size_t li = 0; li < busOf.size(); ++li)
        if (busOf[li] >= 0) {
            NetBus& bus = buses_[static_cast<size_t>(busOf[li])];
            bus.stubs.push_back(static_cast<int>(li));
            bus.speedMb = std::max(bus.speedMb, links_[li].speedMb);
        }
    // The bus with the most links comes first and so gets the x nearest the device boxes in stage
    // 2. Ties keep the order in which the targets were met.
    for (Column& column : columns)
        std::stable_sort(column.rightBuses.begin(), column.rightBuses.end(), [&](int a, int b) {
            return buses_[static_cast<size_t>(a)].stubs.size() > buses_[static_cast<size_t>(b)].stubs.size();
        });
    if (!notDrawn.empty()) {
        std::string note = "Not drawn (a link to a switch outside the device's column): ";
        for (size_t i = 0; i < notDrawn.size(); ++i) note += (i ? ", " : "") + notDrawn[i];
        notes_.push_back(std::move(note));
    }

    // Device links that reached no bus are dropped; the rest are attached afresh.
    {
        std::vector<NetLink> kept;
        kept.reserve(links_.size());
        for (size_t li = 0; li < links_.size(); ++li) {
            const NetNode* from = node(links_[li].from);
            // A link whose from id names no node is kept too; the later stages skip it when
            // indexOf gives -1.
            if (busOf[li] >= 0 || !from || from->isSwitch) kept.push_back(std::move(links_[li]));
        }
        links_ = std::move(kept);
    }
    // A device listed in more than one column counts for the first of them.
    std::vector<int> columnOfNode(nodes_.size(), -1);
    for (size_t c = 0; c < columns.size(); ++c)
        for (int d : columns[c].devices)
            if (columnOfNode[static_cast<size_t>(d)] < 0) columnOfNode[static_cast<size_t>(d)] = static_cast<int>(c);
    // The filter moved the links to new positions, so each is matched again by its device's column
    // and its target, with the column's own switch tested first as before.
    busOf.assign(links_.size(), -1);
    for (size_t li = 0; li < links_.size(); ++li) {
        int f = indexOf(links_[li].from);
        if (f < 0 || nodeAt(f).isSwitch) continue;
        int c = columnOfNode[static_cast<size_t>(f)];
        if (c < 0) continue;
        const Column& column = columns[static_cast<size_t>(c)];
        if (links_[li].to == column.switchId && column.leftBus >= 0) {
            busOf[li] = column.leftBus;
            continue;
        }
        for (int b : column.rightBuses)
            if (buses_[static_cast<size_t>(b)].target == links_[li].to) {
                busOf[li] = b;
                break;
            }
    }
    // Refilled in the order of links_, which keeps the positions in stubs ascending.
    for (NetBus& bus : buses_) bus.stubs.clear();
    for (size_t li = 0; li < busOf.size(); ++li)
        if (busOf[li] >= 0) buses_[static_cast<size_t>(busOf[li])].stubs.push_back(static_cast<int>(li));

    // ---- Stage 2: column geometry ----
    WorkProgress::checkCurrent();
    double x = m.margin;
    for (Column& column : columns) {
        // The left bus runs in the middle of its inset, 0.8 pitches from either side.
        column.insetL = 1.6 * p;
        // With three right buses the inset is 3.8 pitches and they stand 0.8, 1.8 and 2.8 pitches
        // into it, leaving one pitch to the column's edge. A column without right buses keeps the
        // room of one.
        column.insetR = p * (static_cast<double>(std::max<size_t>(column.rightBuses.size(), 1)) + 0.8);
        column.w = column.devices.empty() ? 0 : column.insetL + D + column.insetR;
        // A column without devices still takes the width of a switch box, so its switch cannot run
        // into the next column.
        column.w = std::max(column.w, W);
        column.x = x;
        // Only a primary-tier switch is centred over its column here; stage 3 places the core and
        // secondary ones. The y of 0 is a placeholder until stage 6.
        if (int s = indexOf(column.switchId); s >= 0 && nodeAt(s).tier == NetTier::primary)
            nodeAt(s).frame = MapRect{x + (column.w - W) / 2, 0, W, H};
        // Where the switch is wider than the column's content, the spare width is split on both
        // sides of the device box. The buses stay tied to the column's edges, so the lines to them
        // grow longer.
        for (int d : column.devices)
            nodeAt(d).frame = MapRect{x + column.insetL + (column.w - column.insetL - column.insetR - D) / 2, 0, D, E};
        if (column.leftBus >= 0) buses_[static_cast<size_t>(column.leftBus)].x = x + column.insetL / 2;
        for (size_t k = 0; k < column.rightBuses.size(); ++k)
            buses_[static_cast<size_t>(column.rightBuses[k])].x =
                x + column.w - column.insetR + p * (static_cast<double>(k) + 0.8);
        groups_.push_back(NetGroupSpan{column.switchId, x, x + column.w});
        x += column.w + m.groupGap;
    }
    // Takes back the gap added after the last column. Later steps only ever raise this value.
    double rightEdge = x - m.groupGap;

    // ---- Stage 3: core and secondary switches across ----
    WorkProgress::checkCurrent();
    // Sums and counts the centres of the neighbours of each switch, so that a core switch can aim
    // for their average: neighbours at 100 and 300 pull it to 200. A core neighbour is left out,
    // as its own x is still to be decided.
    std::vector<double> wantSum(nodes_.size(), 0);
    std::vector<double> wantCount(nodes_.size(), 0);
    for (const NetLink& link : links_) {
        if (link.kind != NetLinkKind::beyond && link.kind != NetLinkKind::uplink) continue;
        int f = indexOf(link.from), t = indexOf(link.to);
        if (f >= 0 && t >= 0 && nodeAt(t).tier != NetTier::core) {
            wantSum[static_cast<size_t>(f)] += nodeAt(t).frame.midX();
            wantCount[static_cast<size_t>(f)] += 1;
        }
        if (t >= 0 && f >= 0 && nodeAt(f).tier != NetTier::core) {
            wantSum[static_cast<size_t>(t)] += nodeAt(f).frame.midX();
            wantCount[static_cast<size_t>(t)] += 1;
        }
    }
    // Weights each bus by its links, so the switch settles near the busier columns: a bus at 100
    // with three links and one at 500 with one give 800 / 4 = 200.
    TextMap<std::pair<double, double>> busPull;  // target id → (sum of x × links, links)
    for (const NetBus& bus : buses_) {
        auto& [sum, total] = busPull[bus.target];
        sum += bus.x * static_cast<double>(bus.stubs.size());
        total += static_cast<double>(bus.stubs.size());
    }
    auto tierSwitches = [&](NetTier tier) {
        std::vector<int> out;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].isSwitch && nodes_[i].tier == tier) out.push_back(static_cast<int>(i));
        return out;
    };
    // A first pass that sets a left-to-right order and free positions for both tiers; the pass
    // after it moves the boxes to the columns.
    for (NetTier tier : {NetTier::core, NetTier::secondary}) {
        std::vector<int> switches = tierSwitches(tier);
        std::vector<std::optional<double>> wanted(switches.size());
        for (size_t k = 0; k < switches.size(); ++k) {
            size_t s = static_cast<size_t>(switches[k]);
            if (tier == NetTier::core) {
                if (wantCount[s] > 0) wanted[k] = wantSum[s] / wantCount[s];
            } else if (auto found = busPull.find(nodes_[s].id); found != busPull.end() && found->second.second >= 1) {
                // Reached only with at least one link counted, which keeps the division off zero.
                wanted[k] = found->second.first / found->second.second;
            }
        }
        std::vector<size_t> order;
        for (size_t k = 0; k < switches.size(); ++k)
            if (wanted[k]) order.push_back(k);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return *wanted[a] < *wanted[b]; });
        // Switches that nothing pulls go after all the others, in node order.
        for (size_t k = 0; k < switches.size(); ++k)
            if (!wanted[k]) order.push_back(k);
        double cursor = m.margin;
        for (size_t k : order) {
            // Takes the wanted centre unless the previous box is in the way. With a margin of 20,
            // W = 100, g = 10 and wanted centres 60 and 100, the first box starts at 20, the
            // cursor moves to 140 and the second starts there instead of at 50.
            double X = wanted[k] ? std::max(cursor, *wanted[k] - W / 2) : cursor;
            nodeAt(switches[k]).frame = MapRect{X, 0, W, H};
            cursor = X + W + 2 * g;
        }
        if (!switches.empty()) rightEdge = std::max(rightEdge, cursor - 2 * g);
    }
    if (!columns.empty()) {
        std::vector<double> centres;
        for (const Column& column : columns) centres.push_back(column.x + column.w / 2);
        // The centres ascend because the columns were laid out left to right, which the binary
        // search relies on. A point halfway between two centres goes to the left one, and the list
        // must not be empty.
        auto nearest = [&](double c) {
            size_t i = static_cast<size_t>(std::lower_bound(centres.begin(), centres.end(), c) - centres.begin());
            if (i == centres.size()) return i - 1;
            if (i > 0 && c - centres[i - 1] <= centres[i] - c) return i - 1;
            return i;
        };
        for (NetTier tier : {NetTier::core, NetTier::secondary}) {
            std::vector<int> switches = tierSwitches(tier);
            // tierSwitches returns node order; the search below needs the boxes by the x the first
            // pass gave them.
            std::stable_sort(switches.begin(), switches.end(),
                             [&](int a, int b) { return nodeAt(a).frame.x < nodeAt(b).frame.x; });
            // Counts the switches each column has taken; the next one is tried one box and one gap
            // further right.
            std::vector<int> slots(columns.size(), 0);
            double last = -DBL_MAX;
            // Columns left of the one that took the previous switch can take
            // no later one (their free slot lies left of it), so the search
            // never goes back: one pass over the columns per tier.
            size_t floor = 0;
            for (int s : switches) {
                MapRect& frame = nodeAt(s).frame;
                size_t j = std::max(nearest(frame.midX()), floor);
                auto slotX = [&](size_t c) { return columns[c].x + (g + W) * slots[c]; };
                // A column is refused when the box would stick out past its right edge, with half
                // a point allowed for rounding, or would come closer than g to the box placed
                // before.
                auto cannotTake = [&](size_t c) {
                    double sx = slotX(c);
                    return sx + W > columns[c].x + columns[c].w + 0.5 || sx < last + g;
                };
                while (j + 1 < columns.size() && cannotTake(j)) ++j;
                // The search stops at the last column even if that one is full, so the box may
                // extend past it. The max then keeps it 2g clear of the previous box, which also
                // holds for two boxes sharing a column.
                frame.x = std::max(slotX(j), last + 2 * g);
                ++slots[j];
                last = frame.x + W;
                rightEdge = std::max(rightEdge, last);
                floor = j;
            }
        }
    }

    // ---- Stage 4: where links and buses meet the box edges ----
    WorkProgress::checkCurrent();
    std::vector<std::array<std::vector<End>, 2>> endsByNode(nodes_.size());
    for (size_t li = 0; li < links_.size(); ++li) {
        if (busOf[li] >= 0) continue;
        int f = indexOf(links_[li].from), t = indexOf(links_[li].to);
        if (f < 0 || t < 0) continue;
        NetTier ft = nodeAt(f).tier, tt = nodeAt(t).tier;
        // Between tiers, each end leaves by the edge facing the other row, a higher rank lying
        // lower on the sheet. Within one tier both ends use the same edge: the bottom for
        // secondary switches, the top for the others.
        bool fromBottom = ft == tt ? ft == NetTier::secondary : rank(tt) > rank(ft);
        bool toBottom = ft == tt ? tt == NetTier::secondary : rank(ft) > rank(tt);
        endsByNode[static_cast<size_t>(f)][fromBottom ? bottom : top].push_back(
            End{static_cast<int>(li), -1, true, nodeAt(t).frame.midX()});
        endsByNode[static_cast<size_t>(t)][toBottom ? bottom : top].push_back(
            End{static_cast<int>(li), -1, false, nodeAt(f).frame.midX()});
    }
    for (size_t bi = 0; bi < buses_.size(); ++bi) {
        int t = indexOf(buses_[bi].target);
        if (t < 0) continue;
        Edge edge = buses_[bi].kind == NetLinkKind::primary ? bottom : top;
        endsByNode[static_cast<size_t>(t)][edge].push_back(End{-1, static_cast<int>(bi), false, buses_[bi].x});
    }
    // Stays empty for a bus whose target is no node; stages 5 and 6 then leave that bus without a
    // jog or a path.
    std::vector<std::optional<double>> busPortX(buses_.size());
    for (size_t n = 0; n < nodes_.size(); ++n)
        for (int edge : {top, bottom}) {
            std::vector<End>& ends = endsByNode[n][static_cast<size_t>(edge)];
            if (ends.empty()) continue;
            // Ends follow the left-to-right order of what they lead to, so lines leaving one edge
            // need not cross just to reach their far ends.
            std::stable_sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.farX < b.farX; });
            const MapRect& frame = nodes_[n].frame;
            double count = static_cast<double>(ends.size());
            // The ends stand one port pitch apart until they no longer fit, then close up so the
            // outer ones stay a pitch inside the corners. With a width of 100 and a pitch of 10,
            // five ends keep a step of 10 and eleven shrink to 80 / 10 = 8.
            double step = std::min((frame.width - 2 * p) / std::max(count - 1, 1.0), p);
            for (size_t i = 0; i < ends.size(); ++i) {
                double ex = frame.midX() + step * (static_cast<double>(i) - (count - 1) / 2);
                const End& end = ends[i];
                if (end.busIndex >= 0) {
                    busPortX[static_cast<size_t>(end.busIndex)] = ex;
                    continue;
                }
                NetLink& link = links_[static_cast<size_t>(end.linkIndex)];
                // For now y only carries a sign, negative for the top edge and positive for the
                // bottom. Stage 5 reads it to choose a gap, and stage 6 replaces it with the real
                // height.
                MapPoint pt{ex, edge == top ? -1.0 : 1.0};
                (end.atFrom ? link.fromPt : link.toPt) = pt;
            }
        }

    // ---- Stage 5: rows, the jogs in the gaps, stub positions and levels ----
    WorkProgress::checkCurrent();
    // Only tiers that have nodes get a row, so neighbouring rows differ by one even where a tier
    // between them is empty. The -1 marks a tier without a row.
    std::vector<NetTier> rowTiers;
    std::array<int, 4> rowOfTier{-1, -1, -1, -1};
    for (NetTier tier : kAllNetTiers)
        if (std::any_of(nodes_.begin(), nodes_.end(), [&](const NetNode& n) { return n.tier == tier; })) {
            rowOfTier[static_cast<size_t>(rank(tier))] = static_cast<int>(rowTiers.size());
            rowTiers.push_back(tier);
        }
    const int rows = static_cast<int>(rowTiers.size());
    auto rowOf = [&](int n) { return rowOfTier[static_cast<size_t>(rank(nodeAt(n).tier))]; };

    std::map<GapKey, std::vector<Wire>> wiresByGap;
    for (size_t li = 0; li < links_.size(); ++li) {
        if (busOf[li] >= 0) continue;
        int f = indexOf(links_[li].from), t = indexOf(links_[li].to);
        if (f < 0 || t < 0) continue;
        const NetLink& link = links_[li];
        int rf = rowOf(f), rt = rowOf(t);
        WireKey key{false, static_cast<int>(li)};
        if (rf == rt) {
            bool onTop = link.fromPt.y < 0;
            // Links within a row run outside it, so the first row can use gap {-1, 0} above it and
            // the last one the gap between it and the foot.
            GapKey gap = onTop ? GapKey{rf - 1, rf} : GapKey{rf, rf + 1};
            // The jog is measured from the row it belongs to: from the bottom of the gap above it,
            // or from the top of the gap below it.
            wiresByGap[gap].push_back(Wire{key, link.fromPt.x, link.toPt.x, !onTop});
        } else if (std::abs(rf - rt) == 1) {
            // A link between a device and a switch is measured from the switch's side of the gap,
            // one between two switches from the top. Links spanning more than one gap get no wire
            // here and so no jog.
            bool anchoredTop = nodeAt(f).isSwitch ? (nodeAt(t).isSwitch || rf < rt) : rf > rt;
            wiresByGap[GapKey{std::min(rf, rt), std::max(rf, rt)}].push_back(
                Wire{key, link.fromPt.x, link.toPt.x, anchoredTop});
        }
    }
    // Buses need a device row to start from. A primary bus jogs just below the switch above it, a
    // secondary bus just above the switch below it.
    if (int rd = rowOfTier[static_cast<size_t>(rank(NetTier::device))]; rd >= 0)
        for (size_t bi = 0; bi < buses_.size(); ++bi) {
            const NetBus& bus = buses_[bi];
            int t = indexOf(bus.target);
            if (!busPortX[bi] || t < 0) continue;
            int rt = rowOf(t);
            WireKey key{true, static_cast<int>(bi)};
            if (bus.kind == NetLinkKind::secondary && rd < rt)
                wiresByGap[GapKey{rd, rt}].push_back(Wire{key, bus.x, *busPortX[bi], false});
            else if (bus.kind == NetLinkKind::primary && rt < rd)
                wiresByGap[GapKey{rt, rd}].push_back(Wire{key, bus.x, *busPortX[bi], true});
        }

    std::vector<int> stubOrdinal(stubs_.size(), -1);
    {
        std::vector<int> perNode(nodes_.size(), 0);
        for (size_t si = 0; si < stubs_.size(); ++si) {
            int n = indexOf(stubs_[si].node);
            if (n < 0) continue;
            int k = perNode[static_cast<size_t>(n)]++;
            stubOrdinal[si] = k;
            stubs_[si].up = nodeAt(n).tier != NetTier::secondary;
            // Stubs of one box go from its right corner leftwards, at 1.2, 2.8 and 4.4 pitches for
            // the first three. The y is a placeholder until stage 6.
            stubs_[si].pt = MapPoint{nodeAt(n).frame.maxX() - (1.6 * k + 1.2) * p, static_cast<double>(k)};
        }
    }

    std::map<GapKey, std::pair<int, int>> levelCounts;
    for (auto& entry : wiresByGap) {
        // Named references, not a structured binding: clang before 16 cannot capture bindings in lambdas.
        const GapKey& gap = entry.first;
        auto& wires = entry.second;
        std::vector<size_t> order(wires.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        auto span = [&](size_t i) { return std::fabs(wires[i].x1 - wires[i].x0); };
        // The longest jogs choose first and so take the levels nearest the edge; shorter ones fill
        // what is left.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return span(a) > span(b); });
        std::array<std::vector<Lane>, 2> lanes;  // top-anchored, bottom-anchored
        for (size_t i : order) {
            // A gap of a large rig holds thousands of wires, each looking
            // through the lanes before it.
            WorkProgress::checkCurrent();
            Wire& wire = wires[i];
            // The two ends practically line up, so the line runs straight and uses up no lane.
            if (span(i) < 0.5) {
                wire.level = -1;
                continue;
            }
            // The padding on each side means two jogs on one level keep at least 0.9g between
            // their ends.
            double lo = std::min(wire.x0, wire.x1) - 0.45 * g, hi = std::max(wire.x0, wire.x1) + 0.45 * g;
            // Jogs measured from the top and from the bottom never share a lane; gapHeight adds up
            // both counts, which keeps the two sets apart.
            std::vector<Lane>& list = lanes[wire.anchoredTop ? 0 : 1];
            size_t lane = 0;
            while (lane < list.size() && list[lane].overlaps(lo, hi)) ++lane;
            if (lane == list.size()) list.emplace_back();
            list[lane].add(lo, hi);
            wire.level = static_cast<int>(lane);
            wire.fromBottom = !wire.anchoredTop;
        }
        levelCounts[gap] = {static_cast<int>(lanes[0].size()), static_cast<int>(lanes[1].size())};
    }

    // ---- Stage 6: gap heights, rows, routes and the sheet size ----
    WorkProgress::checkCurrent();
    const double t = m.trackPitch;
    const double levelPad = std::max(t, 3.6 * m.tagSize);
    const double devicePitch = E + 0.8 * g;
    size_t tallest = 0;
    for (const Column& column : columns) tallest = std::max(tallest, column.devices.size());
    // Drops the space after the last box: three devices with E = 40 and g = 10 need 3 × 48 − 8 =
    // 136. The max keeps the height of one box if no column has devices.
    const double deviceRowHeight = std::max(E, devicePitch * static_cast<double>(tallest) - 0.8 * g);

    // Rows whose stubs rise into the gap above them, and rows whose stubs hang into the gap below.
    std::set<int> upStubBelow, downStubAbove;
    for (size_t si = 0; si < stubs_.size(); ++si) {
        int n = indexOf(stubs_[si].node);
        if (n < 0) continue;
        (stubs_[si].up ? upStubBelow : downStubAbove).insert(rowOf(n));
    }
    // With two top levels, one bottom level, a track of 10 and a pad of 30, L is 30 + 60 = 90: the
    // jogs lie at 30 and 40 from the top and at 60. Open stubs add their height to that, and the
    // result is never less than the margin or the tier gap.
    auto gapHeight = [&](GapKey gap) {
        auto found = levelCounts.find(gap);
        auto [topLevels, bottomLevels] = found == levelCounts.end() ? std::pair<int, int>{0, 0} : found->second;
        double L = t * (topLevels + bottomLevels) + (topLevels > 0 ? levelPad : 0) + (bottomLevels > 0 ? levelPad : 0);
        double base = gap.first < 0 || gap.second >= rows ? m.margin : m.tierGap;
        bool stub = upStubBelow.count(gap.second) || downStubAbove.count(gap.first);
        if (!stub) return std::max({base, L, 0.0});
        return std::max({base, L + m.stubH, t + m.stubH});
    };

    std::vector<double> rowTop(static_cast<size_t>(rows), 0);
    auto rowHeight = [&](int r) { return rowTiers[static_cast<size_t>(r)] == NetTier::device ? deviceRowHeight : H; };
    double y = gapHeight({-1, 0});
    for (int r = 0; r < rows; ++r) {
        rowTop[static_cast<size_t>(r)] = y;
        if (rowTiers[static_cast<size_t>(r)] == NetTier::device) {
            for (const Column& column : columns)
                for (size_t i = 0; i < column.devices.size(); ++i)
                    nodeAt(column.devices[i]).frame.y = y + devicePitch * static_cast<double>(i);
        } else {
            for (NetNode& n : nodes_)
                if (n.tier == rowTiers[static_cast<size_t>(r)]) n.frame.y = y;
        }
        y += rowHeight(r);
        if (r + 1 < rows) y += gapHeight({r, r + 1});
    }
    // Without rows there is no box to measure from, so the height is just the outer gap twice.
    footTop_ = rows == 0 ? 2 * gapHeight({-1, 0}) : y + gapHeight({rows - 1, rows});

    // Usable only once rowTop and footTop_ are final, as a level counted from the bottom starts at
    // the next row or, under the last row, at the foot.
    auto levelY = [&](GapKey gap, const Wire& wire) {
        double gapTop = gap.first < 0 ? 0 : rowTop[static_cast<size_t>(gap.first)] + rowHeight(gap.first);
        double fromTop = gapTop + levelPad + t * wire.level;
        if (!wire.fromBottom) return fromTop;
        double bottomEdge = gap.second >= rows ? footTop_ : rowTop[static_cast<size_t>(gap.second)];
        return bottomEdge - levelPad - t * wire.level;
    };

    for (size_t li = 0; li < links_.size(); ++li) {
        if (busOf[li] >= 0) continue;
        NetLink& link = links_[li];
        // Turns the sign left by stage 4 into the edge's real height. It can run only once per
        // link, since a real height would read as the bottom edge. Links on buses get their points
        // further down.
        if (int f = indexOf(link.from); f >= 0)
            link.fromPt.y = link.fromPt.y >= 0 ? nodeAt(f).frame.maxY() : nodeAt(f).frame.minY();
        if (int to = indexOf(link.to); to >= 0)
            link.toPt.y = link.toPt.y >= 0 ? nodeAt(to).frame.maxY() : nodeAt(to).frame.minY();
    }

    // A value of -1 stands for no jog.
    std::vector<double> busJogY(buses_.size(), -1);
    for (const auto& [gap, wires] : wiresByGap)
        for (const Wire& wire : wires) {
            size_t i = static_cast<size_t>(wire.key.index);
            if (!wire.key.isBus) {
                NetLink& link = links_[i];
                link.waypoints.clear();
                if (wire.level >= 0) {
                    double wy = levelY(gap, wire);
                    // Two points at one height make the route go straight out of one box, across,
                    // and straight into the other.
                    link.waypoints = {MapPoint{link.fromPt.x, wy}, MapPoint{link.toPt.x, wy}};
                }
            } else {
                busJogY[i] = wire.level < 0 ? -1 : levelY(gap, wire);
            }
        }

    for (size_t li = 0; li < links_.size(); ++li) {
        if (busOf[li] < 0) continue;
        NetLink& link = links_[li];
        int f = indexOf(link.from);
        if (f < 0) continue;
        const MapRect& frame = nodeAt(f).frame;
        const NetBus& bus = buses_[static_cast<size_t>(busOf[li])];
        // A link of kind other leaves the box 0.24 E below the middle; at the middle it would lie
        // on top of the device's other link to the same bus. The bus paths below read these
        // heights, so this loop has to come first.
        double ly = frame.y + frame.height / 2 + (link.kind == NetLinkKind::other ? 0.24 * E : 0);
        link.fromPt = MapPoint{bus.kind == NetLinkKind::primary ? frame.minX() : frame.maxX(), ly};
        link.toPt = MapPoint{bus.x, ly};
        link.waypoints.clear();
    }

    for (size_t bi = 0; bi < buses_.size(); ++bi) {
        NetBus& bus = buses_[bi];
        std::vector<double> ys;
        ys.reserve(bus.stubs.size());
        for (int li : bus.stubs) ys.push_back(links_[static_cast<size_t>(li)].toPt.y);
        std::sort(ys.begin(), ys.end());
        int target = indexOf(bus.target);
        // A bus that lost all its links, or whose target is no node, keeps an empty path.
        if (ys.empty() || target < 0 || !busPortX[bi]) continue;
        const double jx = *busPortX[bi], bx = bus.x, jog = busJogY[bi];
        const bool jogs = jog >= 0 && std::fabs(jx - bx) > 0.5;
        const MapRect& frame = nodeAt(target).frame;
        if (bus.kind == NetLinkKind::primary) {
            bus.path.push_back(MapPoint{jx, frame.maxY()});
            if (jogs) bus.path.insert(bus.path.end(), {MapPoint{jx, jog}, MapPoint{bx, jog}});
            // The primary bus runs from the switch down to its lowest link. That link meets the
            // bus at a corner, so only those above it get a junction.
            bus.path.push_back(MapPoint{bx, ys.back()});
            for (size_t i = 0; i + 1 < ys.size(); ++i) bus.junctions.push_back(MapPoint{bx, ys[i]});
        } else {
            // The mirror case: the secondary bus starts at its highest link, which gets no
            // junction, and runs down to the top of the switch.
            bus.path.push_back(MapPoint{bx, ys.front()});
            if (jogs) bus.path.insert(bus.path.end(), {MapPoint{bx, jog}, MapPoint{jx, jog}});
            bus.path.push_back(MapPoint{jx, frame.minY()});
            for (size_t i = 1; i < ys.size(); ++i) bus.junctions.push_back(MapPoint{bx, ys[i]});
        }
    }

    for (size_t si = 0; si < stubs_.size(); ++si) {
        int n = indexOf(stubs_[si].node);
        if (n < 0) continue;
        NetStub& stub = stubs_[si];
        const MapRect& frame = nodeAt(n).frame;
        // Neighbouring stubs differ in length so that their ends, from which the texts are
        // measured, stand at different heights: 0.8, 0.58 and 0.36 of stubH, then 0.35 for any
        // further ones. All stay within the stubH that gapHeight adds.
        double length = m.stubH * std::max(0.8 - 0.22 * stubOrdinal[si], 0.35);
        if (stub.up) {
            stub.pt.y = frame.minY();
            stub.end = MapPoint{stub.pt.x, frame.minY() - length};
        } else {
            stub.pt.y = frame.maxY();
            stub.end = MapPoint{stub.pt.x, frame.maxY() + length};
        }
    }

    // The sheet has to hold the stub texts too; their width is estimated at 0.62 of the tag size
    // per grapheme, not measured.
    double right = rightEdge;
    for (const NetStub& stub : stubs_)
        right = std::max(right, stub.end.x + 6 * m.lineWidth +
                                    0.62 * m.tagSize * static_cast<double>(utf8::graphemeCount(stub.text)));
    // The key under the map keeps its own width: a map of a switch or two
    // is narrower than the key, and the sheet would cut it at its edge.
    right = std::max(right, NetMapSheet::footWidth(m) - m.margin);
    const double s = m.smallSize;
    // Counts the note added in stage 1 as well. Notes entered after this point would get no room
    // in the height.
    double footLines = 1 + static_cast<double>(unplacedLines().size() + notes_.size());
    // right is an x that already includes the left margin, so this adds the right one. With s =
    // 10, two notes and no unplaced devices, the foot takes 78 + 3 × 17 = 129 below footTop_, plus
    // the margin.
    size_ = MapSize{m.margin + right, m.margin + footTop_ + 7.8 * s + 1.7 * s * footLines};
}

}  // namespace rigmere
