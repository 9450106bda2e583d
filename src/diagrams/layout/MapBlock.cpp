// The block layout: one connected group of the signal-flow map laid out in
// layers, in its own coordinates.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include "diagrams/layout/MapLayout.h"
#include "util/NaturalOrder.h"
#include "util/WorkProgress.h"

namespace rigmere {

namespace {

// Arranges one group of devices into layers from left to right and routes its wires as horizontal
// and vertical stretches. Wires are first split into forward ones and back ones, the forward ones
// give the layers, and the layers are ordered, folded into columns and stacked before any x is
// known. Wires then claim lanes in the channels between rows, in the gaps between layers, or in
// bands above and below the boxes, and the lane counts set the widths from which frames and ports
// follow. Routes are built last, from lanes and positions already fixed. Results go into the
// shared node and edge lists, so the order of the steps matters throughout.
enum class Role { exit, entry, backOut, backIn };

// A stretch of wire `ei` along the channel above or below a row of boxes. Only the length x1 - x0,
// in columns, is used, to order the lanes: an exit from column 0 of a three-column layer has x0 =
// 1 and x1 = 3, so length 2.
struct ChanRun {
    int ei;
    Role role;
    int x0;
    int x1;
};

}  // namespace

// Fills in the layers and frames of the members and the ports, lanes and waypoints of their wires,
// and returns the block with its size. Each wire leaving a member must end at a member too, since
// `local_` is read for both ends and holds this group's numbering only for the members. `back_` is
// set here but never cleared, so the wires must come in with it at 0.
MapLayout::Block MapLayout::buildBlock(const std::vector<int>& members) {
    const MapMetrics& m = metrics_;
    const double q = m.grid > 0 ? m.grid * 0.25 : 1;
    // Rounds to a quarter of the grid, or to whole units when there is no grid. With a grid of 8,
    // q is 2 and 7.3 becomes 8.
    auto snap = [q](double v) { return q * std::round(v / q); };
    auto at = [](auto& v, int i) -> auto& { return v[static_cast<size_t>(i)]; };
    // A report laying out a large group hears a stop between the steps.
    WorkProgress::checkCurrent();

    // Local numbering of the members keeps the working arrays the size of
    // the group rather than of the whole map.
    for (size_t i = 0; i < members.size(); ++i) at(local_, members[i]) = static_cast<int>(i);
    // From here on device numbers are local, 0 to M - 1, while wire numbers stay those of the
    // whole map. `nodeAt`, `outOf` and `innOf` translate a local device number; `N` must not be
    // indexed with one directly.
    int M = static_cast<int>(members.size());
    auto& N = nodes_;
    auto& E = edges_;
    auto nodeAt = [&](int l) -> MapNode& { return at(N, at(members, l)); };
    auto outOf = [&](int l) -> const std::vector<int>& { return at(out_, at(members, l)); };
    auto innOf = [&](int l) -> const std::vector<int>& { return at(inn_, at(members, l)); };

    // 1. Wire list, and the per-wire ends in local numbering.
    std::vector<int> wires;
    // Each wire is gathered from its source alone, so it enters the list once.
    for (int l = 0; l < M; ++l)
        for (int e : outOf(l)) wires.push_back(e);
    auto srcOf = [&](int e) { return at(local_, at(edgeSrc_, e)); };
    auto dstOf = [&](int e) { return at(local_, at(edgeDst_, e)); };

    // 2. Acceptance order; every later pass walks this sorted list.
    // Most channels first, then the busiest source, then by id; ids are
    // unique, so the keys order the wires wholly.
    {
        // The order decides which wires stay forward: a wire is tested for a cycle only against
        // those accepted before it. If A feeds B with 8 channels and B feeds A with 2, the first
        // is accepted and the second becomes the back wire.
        struct Key {
            size_t channels;
            int64_t busy;
            int id;
            int wire;
        };
        std::vector<Key> keys;
        keys.reserve(wires.size());
        for (int e : wires) {
            const MapNode& source = nodeAt(srcOf(e));
            keys.push_back({at(E, e).subs.size(), source.subsIn + source.feedsOut, at(idRank_, e), e});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.channels != b.channels) return a.channels > b.channels;
            if (a.busy != b.busy) return a.busy > b.busy;
            return a.id < b.id;
        });
        for (size_t i = 0; i < keys.size(); ++i) wires[i] = keys[i].wire;
    }
    // Whatever is kept per wire below is kept at the wire's place in this list.
    const size_t W = wires.size();
    // `slot_` must be filled after the sort, as the arrays of size W below are all indexed by a
    // wire's place in the sorted list and not by its number in the map.
    for (size_t i = 0; i < W; ++i) at(slot_, wires[i]) = static_cast<int>(i);
    auto slot = [&](int e) { return static_cast<size_t>(at(slot_, e)); };

    WorkProgress::checkCurrent();
    // 3. Back wires.
    {
        // `succ` holds only the forward wires accepted so far. Before a wire from s to t joins
        // them, a search from t looks for s; finding it means the wire would close a cycle, so it
        // is marked back and kept out. The accepted wires therefore never form a cycle, which the
        // layering below depends on.
        std::vector<std::vector<int>> succ(static_cast<size_t>(M));
        std::vector<int> seen(static_cast<size_t>(M), -1);
        std::vector<int> stack;
        int stamp = 0;
        for (int e : wires) {
            int s = srcOf(e), t = dstOf(e);
            // A new stamp for each wire makes all older marks in `seen` stale, which saves
            // clearing the array before every search.
            ++stamp;
            bool found = false;
            stack.assign(1, t);
            at(seen, t) = stamp;
            while (!stack.empty() && !found) {
                int v = stack.back();
                stack.pop_back();
                if (v == s) {
                    found = true;
                    break;
                }
                for (int w : at(succ, v))
                    if (at(seen, w) != stamp) {
                        at(seen, w) = stamp;
                        stack.push_back(w);
                    }
            }
            if (found) {
                at(E, e).isBack = true;
                at(back_, e) = 1;
            } else {
                at(succ, s).push_back(t);
            }
        }
    }
    auto back = [&](int e) { return at(back_, e) != 0; };

    WorkProgress::checkCurrent();
    // 4. Layers: longest paths over the forward wires, which form no cycle,
    // taken in topological order. This is the fixed point a repeated
    // relaxation reaches, without its pass limit.
    std::vector<int> layer(static_cast<size_t>(M), 0);
    {
        // Wires are counted one by one here and taken off one by one below, so parallel wires
        // between two devices balance out. A device is released only when its last forward input
        // has been handled, and by then its layer is final.
        std::vector<int> indeg(static_cast<size_t>(M), 0);
        for (int e : wires)
            if (!back(e)) ++at(indeg, dstOf(e));
        std::deque<int> ready;
        for (int l = 0; l < M; ++l)
            if (at(indeg, l) == 0) ready.push_back(l);
        while (!ready.empty()) {
            int v = ready.front();
            ready.pop_front();
            for (int e : outOf(v)) {
                if (back(e)) continue;
                int t = dstOf(e);
                // The longest path wins: with A to B, B to C and A to C, C lands in layer 2
                // although A feeds it directly, so that every forward wire points to a later
                // layer.
                at(layer, t) = std::max(at(layer, t), at(layer, v) + 1);
                if (--at(indeg, t) == 0) ready.push_back(t);
            }
        }
    }
    // 5. Pull sources towards their nearest receiver.
    for (int pass = 0; pass < 2; ++pass)
        for (int l = 0; l < M; ++l) {
            // Only a device with outgoing wires and no forward input may move, as nothing then
            // holds it to the right of a feeder. One in layer 0 whose nearest receiver stands in
            // layer 4 moves to layer 3, which shortens its wires and still leaves it before all
            // its receivers.
            if (outOf(l).empty()) continue;
            if (!std::all_of(innOf(l).begin(), innOf(l).end(), back)) continue;
            int least = INT32_MAX;
            for (int e : outOf(l))
                if (!back(e)) least = std::min(least, at(layer, dstOf(e)));
            // All outgoing wires are back wires, so there is no receiver to move towards.
            if (least == INT32_MAX) continue;
            if (at(layer, l) < least - 1) at(layer, l) = least - 1;
        }
    // 6. Dense layers.
    std::vector<int> distinct(layer);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (int l = 0; l < M; ++l) {
        at(layer, l) = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), at(layer, l)) - distinct.begin());
        nodeAt(l).layer = at(layer, l);
    }
    int L = static_cast<int>(distinct.size());
    std::vector<std::vector<int>> layers(static_cast<size_t>(L));
    for (int l = 0; l < M; ++l) at(layers, at(layer, l)).push_back(l);
    // Layers crossed, with a sign. A forward wire spans 1 or more. A back wire between two devices
    // spans -1 or less, because its target reaches its source over forward wires. The later steps
    // choose a wire's kind of route by this number.
    auto span = [&](int e) { return at(layer, dstOf(e)) - at(layer, srcOf(e)); };

    WorkProgress::checkCurrent();
    // 7. Initial order and ranks.
    // Names are compared once, up front: the sweeps below break every tie of
    // their keys by name, and a hub's receivers all tie.
    std::vector<int> nameRank(static_cast<size_t>(M), 0);
    {
        std::vector<int> byName(static_cast<size_t>(M));
        std::iota(byName.begin(), byName.end(), 0);
        auto less = [&](int a, int b) { return naturalCompare(nodeAt(a).name, nodeAt(b).name) < 0; };
        std::stable_sort(byName.begin(), byName.end(), less);
        // Devices whose names compare equal share a rank, so sorted names A, B, B get 0, 1, 1. The
        // stable sorts then leave such devices in the order they already had.
        for (size_t i = 1; i < byName.size(); ++i)
            at(nameRank, byName[i]) = at(nameRank, byName[i - 1]) + (less(byName[i - 1], byName[i]) ? 1 : 0);
    }
    auto nameLess = [&](int a, int b) { return at(nameRank, a) < at(nameRank, b); };
    std::vector<double> rank(static_cast<size_t>(M), 0);
    auto stampRanks = [&](int li) {
        const auto& ly = at(layers, li);
        for (size_t j = 0; j < ly.size(); ++j) at(rank, ly[j]) = static_cast<double>(j);
    };
    for (int li = 0; li < L; ++li) {
        std::stable_sort(at(layers, li).begin(), at(layers, li).end(), nameLess);
        stampRanks(li);
    }
    // The devices of layer `target` joined to n by forward wires, on either side. A device is
    // listed once per wire, so one joined by two wires counts twice in the averages taken from
    // this list.
    auto neighbourhood = [&](int n, int target) {
        std::vector<int> found;
        for (int pass = 0; pass < 2 && found.empty(); ++pass) {
            for (int e : outOf(n))
                if (!back(e) && (pass == 1 || span(e) == 1) && at(layer, dstOf(e)) == target) found.push_back(dstOf(e));
            for (int e : innOf(n))
                if (!back(e) && (pass == 1 || span(e) == 1) && at(layer, srcOf(e)) == target) found.push_back(srcOf(e));
        }
        return found;
    };

    // 8. Six barycentre sweeps.
    std::vector<double> key(static_cast<size_t>(M), 0);
    // Even sweeps run left to right and order each layer by the one before it; odd sweeps run back
    // and use the one after it. A device's key is the mean rank of its neighbours, so neighbours
    // at 0 and 3 give 1.5, and one without neighbours keeps its own rank as key. The ranks are
    // stamped again after each sort, so the next layer already sees the new order.
    for (int k = 0; k < 6; ++k) {
        WorkProgress::checkCurrent();
        for (int step = 0; step < L; ++step) {
            int i = k % 2 == 0 ? step : L - 1 - step;
            int j = k % 2 == 0 ? i - 1 : i + 1;
            if (j < 0 || j >= L) continue;
            auto& ly = at(layers, i);
            for (int n : ly) {
                auto nb = neighbourhood(n, j);
                if (nb.empty()) {
                    at(key, n) = at(rank, n);
                } else {
                    double sum = 0;
                    for (int v : nb) sum += at(rank, v);
                    at(key, n) = sum / static_cast<double>(nb.size());
                }
            }
            std::stable_sort(ly.begin(), ly.end(), [&](int a, int b) {
                if (at(key, a) != at(key, b)) return at(key, a) < at(key, b);
                return nameLess(a, b);
            });
            stampRanks(i);
        }
    }

    // 9. Box heights.
    std::vector<int> fwdIn(static_cast<size_t>(M), 0), fwdOut(static_cast<size_t>(M), 0);
    // Only forward wires use the left and right sides of a box; back wires attach to its bottom
    // edge and so add nothing to its height.
    for (int e : wires)
        if (!back(e)) {
            ++at(fwdOut, srcOf(e));
            ++at(fwdIn, dstOf(e));
        }
    std::vector<double> boxH(static_cast<size_t>(M));
    for (int l = 0; l < M; ++l) {
        // Both sides share the same height, so the busier one decides: 3 wires in and 5 out take 5
        // port pitches. The parts above the ports must match the `base` used when the ports are
        // placed, or the ports drift out of the box.
        double h = m.headerH + headerExtra_ + m.portPitch * std::max(at(fwdIn, l), at(fwdOut, l)) + 2 * m.padV;
        at(boxH, l) = std::max(h, m.minBoxH + headerExtra_);
    }

    // 10. Folding.
    std::vector<int> cols(static_cast<size_t>(L), 1);
    // The height layer `li` would have if folded into s columns, filled row by row. Beside the
    // tallest box and a gap, each row pays for a lane per wire that cannot pass straight out:
    // inputs of boxes past the first column and outputs of boxes before the last. That is the same
    // rule by which the exit and entry runs are made below. Back wires are left out of this
    // estimate.
    auto layerHeight = [&](int li, int s) {
        const auto& ly = at(layers, li);
        double h = 0;
        for (size_t start = 0; start < ly.size(); start += static_cast<size_t>(s)) {
            size_t end = std::min(ly.size(), start + static_cast<size_t>(s));
            double tallest = 0;
            int crossing = 0;
            for (size_t i = start; i < end; ++i) {
                int p = static_cast<int>(i - start);
                tallest = std::max(tallest, at(boxH, ly[i]));
                if (p > 0) crossing += at(fwdIn, ly[i]);
                if (p < s - 1) crossing += at(fwdOut, ly[i]);
            }
            h += tallest + m.nodeGap + m.laneGap * crossing;
        }
        return h + m.nodeGap;
    };
    {
        std::vector<double> heights(static_cast<size_t>(L));
        for (int li = 0; li < L; ++li) at(heights, li) = layerHeight(li, 1);
        // The other layers' width and tallest height, kept up to date rather
        // than summed afresh for each layer (a chain has a layer per device).
        // A layer's width depends only on its count, 1 to 8.
        auto widthAt = [&](int s) { return m.boxW * s + 0.4 * m.layerGap * (s - 1); };
        std::vector<int> withCount(9, 0);
        withCount[1] = L;
        std::multiset<double> tallest(heights.begin(), heights.end());
        // Each layer is judged against the current shape of all the others, so a second round lets
        // the early layers answer to what the later ones chose.
        for (int round = 0; round < 2; ++round)
            for (int li = 0; li < L; ++li) {
                int k = static_cast<int>(at(layers, li).size());
                // At most 8 columns, and at most half as many as the layer has devices, so a
                // folded layer keeps two rows or more: 7 devices allow up to 3 columns, 17 allow
                // 8, and a single device only 1.
                int largest = k >= 18 ? 8 : std::max(k, 2) / 2;
                double best = DBL_MAX;
                int chosen = at(cols, li);
                double widthOthers = m.layerGap * (L - 1);
                for (int s = 1; s <= 8; ++s)
                    widthOthers += widthAt(s) * (withCount[static_cast<size_t>(s)] - (s == at(cols, li) ? 1 : 0));
                // Erasing through the iterator removes one entry; erasing by value would drop
                // every layer of equal height. The lookup relies on `heights` holding the very
                // number that was inserted.
                tallest.erase(tallest.find(at(heights, li)));
                double heightOthers = tallest.empty() ? 0 : std::max(0.0, *tallest.rbegin());
                for (int s = 1; s <= largest; ++s) {
                    // This W is the width of the whole block at s columns and hides the wire count
                    // W of the outer scope.
                    double W = widthOthers + m.boxW * s + 0.4 * m.layerGap * (s - 1);
                    double H = std::max({1.0, heightOthers, layerHeight(li, s)});
                    // The logarithm makes a block too wide by some factor cost as much as one too
                    // tall by the same factor. The height is kept at 1 or more so the division
                    // holds.
                    double cost = std::fabs(std::log(W / H) - 0.3364722366212129);
                    if (s >= 2) {
                        int c = 0;
                        const auto& ly = at(layers, li);
                        for (size_t i = 0; i < ly.size(); ++i) {
                            int p = static_cast<int>(i) % s;
                            if (p > 0) c += at(fwdIn, ly[i]);
                            if (p < s - 1) c += at(fwdOut, ly[i]);
                        }
                        // Folding has a fixed price plus one for the wires per device it sends
                        // through channels: 6 devices with 12 such wires cost 0.05 + 0.25 * 12 / 6
                        // = 0.55 more.
                        cost += 0.05 + 0.25 * c / k;
                    }
                    // A larger fold must win by more than 0.001, so near ties stay with fewer
                    // columns. One column is tried first and so is the choice to beat.
                    if (cost < best - 0.001) {
                        best = cost;
                        chosen = s;
                    }
                }
                // The counts, the height and the set must all follow the new choice, since the
                // next layer takes its totals from them.
                --withCount[static_cast<size_t>(at(cols, li))];
                ++withCount[static_cast<size_t>(chosen)];
                at(cols, li) = chosen;
                at(heights, li) = layerHeight(li, chosen);
                tallest.insert(at(heights, li));
            }
    }

    // 11. Rows.
    std::vector<int> row(static_cast<size_t>(M)), col(static_cast<size_t>(M));
    std::vector<std::vector<std::vector<int>>> rows(static_cast<size_t>(L));
    for (int li = 0; li < L; ++li) {
        const auto& ly = at(layers, li);
        int s = at(cols, li);
        for (size_t i = 0; i < ly.size(); ++i) {
            // Devices fill the rows from left to right in their sorted order: with 3 columns, the
            // device at place 7 goes to row 2, column 1.
            at(row, ly[i]) = static_cast<int>(i) / s;
            at(col, ly[i]) = static_cast<int>(i) % s;
            if (i % static_cast<size_t>(s) == 0) at(rows, li).emplace_back();
            at(rows, li).back().push_back(ly[i]);
        }
    }
    auto entersViaChannel = [&](int e) { return !back(e) && at(col, dstOf(e)) > 0; };

    WorkProgress::checkCurrent();
    // 12-14. Channel runs, lanes and heights.
    std::vector<std::vector<std::vector<ChanRun>>> channels(static_cast<size_t>(L));
    // A layer has one channel more than it has rows: channel g lies above row g, and the last one
    // below the last row. Forward wires use the channel above their box, back wires the one below.
    for (int li = 0; li < L; ++li) at(channels, li).resize(at(rows, li).size() + 1);
    for (int e : wires) {
        int s = srcOf(e), t = dstOf(e);
        int ls = at(layer, s), lt = at(layer, t);
        if (back(e)) {
            // A back wire takes a lane at both ends whatever its columns, as it leaves and enters
            // through the bottom of the boxes. It runs left out of its source's layer and comes
            // into its target's layer from the right, which is why the two runs count their
            // columns from opposite ends.
            at(at(channels, ls), at(row, s) + 1).push_back({e, Role::backOut, 0, at(col, s) + 1});
            at(at(channels, lt), at(row, t) + 1).push_back({e, Role::backIn, at(col, t), at(cols, lt)});
        } else {
            if (at(col, s) < at(cols, ls) - 1)
                at(at(channels, ls), at(row, s)).push_back({e, Role::exit, at(col, s) + 1, at(cols, ls)});
            if (entersViaChannel(e)) at(at(channels, lt), at(row, t)).push_back({e, Role::entry, 0, at(col, t)});
        }
    }
    // A lane of each wire per role, −1 where the wire has none.
    std::vector<int> exitLane(W, -1), entryLane(W, -1), backOutLane(W, -1), backInLane(W, -1);
    std::vector<std::vector<double>> chanH(static_cast<size_t>(L));
    for (int li = 0; li < L; ++li) {
        for (auto& runs : at(channels, li)) {
            std::vector<ChanRun> backs, fwds;
            for (const ChanRun& r : runs)
                (r.role == Role::backOut || r.role == Role::backIn ? backs : fwds).push_back(r);
            // Lanes are numbered from the top of the channel. Back runs come first, next to the
            // boxes above that they attach to, shortest nearest to them. Forward runs follow with
            // the longest first, which leaves the shortest nearest to the boxes below that they
            // serve. The wire number settles ties, so the result is the same each time.
            std::stable_sort(backs.begin(), backs.end(), [](const ChanRun& a, const ChanRun& b) {
                if (a.x1 - a.x0 != b.x1 - b.x0) return a.x1 - a.x0 < b.x1 - b.x0;
                return a.ei < b.ei;
            });
            std::stable_sort(fwds.begin(), fwds.end(), [](const ChanRun& a, const ChanRun& b) {
                if (a.x1 - a.x0 != b.x1 - b.x0) return a.x1 - a.x0 > b.x1 - b.x0;
                return a.ei > b.ei;
            });
            backs.insert(backs.end(), fwds.begin(), fwds.end());
            for (size_t j = 0; j < backs.size(); ++j) {
                const ChanRun& r = backs[j];
                auto& map = r.role == Role::exit    ? exitLane
                            : r.role == Role::entry ? entryLane
                            : r.role == Role::backOut ? backOutLane
                                                      : backInLane;
                map[slot(r.ei)] = static_cast<int>(j);
            }
            // Half of the node gap stays free above the lanes and half below, and `laneY` starts
            // its count from there.
            at(chanH, li).push_back(m.nodeGap + m.laneGap * static_cast<double>(runs.size()));
        }
    }

    // 15. Stacking.
    std::vector<double> top(static_cast<size_t>(M), 0);
    auto tallestOf = [&](const std::vector<int>& r) {
        double h = 0;
        for (int n : r) h = std::max(h, at(boxH, n));
        return h;
    };
    for (int li = 0; li < L; ++li) {
        double y = 0;
        for (size_t r = 0; r < at(rows, li).size(); ++r) {
            y += at(chanH, li)[r];
            for (int n : at(rows, li)[r]) at(top, n) = y;
            y += tallestOf(at(rows, li)[r]);
        }
    }

    // 16. Alignment of single-column layers.
    auto centre = [&](int n) { return at(top, n) + 0.5 * at(boxH, n); };
    // The top that would put the centre of n level with the mean centre of its neighbours in the
    // layers on both sides; without neighbours it stays where it is.
    auto wanted = [&](int n, int k) {
        std::vector<int> nb;
        if (k > 0) nb = neighbourhood(n, k - 1);
        if (k + 1 < L) {
            auto more = neighbourhood(n, k + 1);
            nb.insert(nb.end(), more.begin(), more.end());
        }
        if (nb.empty()) return at(top, n);
        double sum = 0;
        for (int v : nb) sum += centre(v);
        return sum / static_cast<double>(nb.size()) - 0.5 * at(boxH, n);
    };
    // Even rounds go down the layer and push boxes down where they would crowd the one above; odd
    // rounds go up it and push the other way, so neither direction has the last say throughout.
    // Both keep the order of the boxes and the full channel height between them. Folded layers
    // stay as stacked, since the boxes of a row must share one top.
    for (int round = 0; round < 6; ++round)
        for (int li = 0; li < L; ++li) {
            if (at(cols, li) != 1) continue;
            const auto& rs = at(rows, li);
            int R = static_cast<int>(rs.size());
            if (round % 2 == 0) {
                double bottom = -DBL_MAX;
                for (int r = 0; r < R; ++r) {
                    int n = at(rs, r).front();
                    at(top, n) = std::max(bottom + at(chanH, li)[static_cast<size_t>(r)], wanted(n, li));
                    bottom = at(top, n) + at(boxH, n);
                }
            } else {
                double above = DBL_MAX;
                for (int r = R - 1; r >= 0; --r) {
                    int n = at(rs, r).front();
                    // The channel between this box and the one below it is that of row r + 1. For
                    // the lowest box `above` is so large that only the wanted place counts.
                    at(top, n) = std::min(above - at(chanH, li)[static_cast<size_t>(r + 1)] - at(boxH, n), wanted(n, li));
                    above = at(top, n);
                }
            }
        }

    // 17. Normalisation.
    double minTop = DBL_MAX;
    // The channel above a box counts as part of it, so the highest channel starts at 0 and its
    // lanes do not end up above the block.
    for (int n = 0; n < M; ++n) minTop = std::min(minTop, at(top, n) - at(chanH, at(layer, n))[static_cast<size_t>(at(row, n))]);
    for (int n = 0; n < M; ++n) at(top, n) = snap(at(top, n) - minTop);

    // 18. Row tops, heights, mid line.
    std::vector<std::vector<double>> rowTop(static_cast<size_t>(L)), rowH(static_cast<size_t>(L));
    double deepest = 0;
    for (int li = 0; li < L; ++li) {
        for (const auto& r : at(rows, li)) {
            at(rowTop, li).push_back(at(top, r.front()));
            at(rowH, li).push_back(tallestOf(r));
        }
        deepest = std::max(deepest, at(rowTop, li).back() + at(rowH, li).back() + at(chanH, li).back());
    }
    double midLine = 0.5 * deepest;
    // The top of channel g is the foot of the row above it, or for channel 0 the first row's top
    // less the channel's height. Where alignment has spread the rows apart, the lanes thus stay
    // close under the upper row. It reads `rowTop` when called, so calls made after the shift
    // below give shifted heights.
    auto channelTop = [&](int li, int g) {
        if (g > 0) return at(rowTop, li)[static_cast<size_t>(g - 1)] + at(rowH, li)[static_cast<size_t>(g - 1)];
        return at(rowTop, li)[0] - at(chanH, li)[0];
    };
    // With a node gap of 20 and a lane gap of 6, lane 2 runs 10 + 15 = 25 below the top of the
    // channel, before rounding.
    auto laneY = [&](int li, int g, int lane) { return snap(channelTop(li, g) + 0.5 * m.nodeGap + (lane + 0.5) * m.laneGap); };

    WorkProgress::checkCurrent();
    // 19-20. Corridors and their lanes.
    // The corridor of each wire that takes one.
    enum class Side : signed char { none, top, bottom };
    std::vector<Side> corridor(W, Side::none);
    auto isCorridor = [&](int e) { return !back(e) && span(e) > 1; };
    auto sideOf = [&](int e) { return corridor[slot(e)]; };
    // A forward wire that passes over a layer would run through its boxes, so it goes around,
    // above or below all of them. The mean height of its two ends against the middle of the block
    // picks the side, and a tie goes below.
    for (int e : wires)
        if (isCorridor(e))
            corridor[slot(e)] = midLine <= (centre(srcOf(e)) + centre(dstOf(e))) / 2 ? Side::bottom : Side::top;
    // Lane 0 is the outermost in both bands, the highest above and the lowest below, and goes to
    // the wire with the longest span, so long wires run around shorter ones. `dir` mirrors the
    // order of the ends' heights for the lower band.
    auto laneOrder = [&](Corridor side) {
        const Side wanted = side == Corridor::top ? Side::top : Side::bottom;
        std::vector<int> list;
        for (int e : wires)
            if (sideOf(e) == wanted) list.push_back(e);
        double dir = side == Corridor::top ? 1 : -1;
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            if (span(a) != span(b)) return span(a) > span(b);
            if (at(layer, srcOf(a)) != at(layer, srcOf(b))) return at(layer, srcOf(a)) > at(layer, srcOf(b));
            if (centre(srcOf(a)) != centre(srcOf(b))) return dir * centre(srcOf(a)) < dir * centre(srcOf(b));
            if (centre(dstOf(a)) != centre(dstOf(b))) return dir * centre(dstOf(a)) < dir * centre(dstOf(b));
            return a < b;
        });
        return list;
    };
    std::vector<int> topOrder = laneOrder(Corridor::top), bottomOrder = laneOrder(Corridor::bottom);
    for (size_t i = 0; i < topOrder.size(); ++i) at(E, topOrder[i]).lane = static_cast<int>(i);
    for (size_t i = 0; i < bottomOrder.size(); ++i) at(E, bottomOrder[i]).lane = static_cast<int>(i);

    // 21. Top band.
    double topBand = topOrder.empty() ? 0 : m.laneGap * static_cast<double>(topOrder.size()) + 0.5 * m.nodeGap;
    double shift = snap(topBand + 1.8 * m.tagSize + 0.5 * m.nodeGap);
    // `top` and `rowTop` must move by the same amount, as boxes are placed from the one and
    // channel lanes from the other. The shift is rounded, so the tops stay on the grid steps.
    for (int n = 0; n < M; ++n) at(top, n) += shift;
    for (auto& rt : rowTop)
        for (double& v : rt) v += shift;

    // 22. Port heights of forward wires.
    auto yA = [&](int e) {
        const int lane = exitLane[slot(e)];
        if (lane < 0) return at(E, e).srcPort.y;
        return laneY(at(layer, srcOf(e)), at(row, srcOf(e)), lane);
    };
    auto yB = [&](int e) {
        const int lane = entryLane[slot(e)];
        if (lane < 0) return at(E, e).dstPort.y;
        return laneY(at(layer, dstOf(e)), at(row, dstOf(e)), lane);
    };
    for (int n = 0; n < M; ++n) {
        double base = at(top, n) + m.headerH + headerExtra_ + m.padV;
        // Ports run from top to bottom in three groups: wires to the upper band, wires going
        // through gaps or channels, wires to the lower band. Lower lanes are negated since lane 0
        // is the lowest: lanes 0, 1, 2 give ports in the order 2, 1, 0. Whether a wire has a lane
        // of its own depends only on the box's column, so on one side all forward wires have one
        // or none do, and lane numbers are never compared with heights.
        auto portOrder = [&](const std::vector<int>& list, bool outgoing) {
            std::vector<std::pair<std::pair<int, double>, int>> keyed;
            const auto& own = outgoing ? exitLane : entryLane;
            const auto& far = outgoing ? entryLane : exitLane;
            for (int e : list) {
                if (back(e)) continue;
                int f = outgoing ? dstOf(e) : srcOf(e);
                std::pair<int, double> k;
                if (own[slot(e)] >= 0)
                    k = {1, own[slot(e)]};
                else if (sideOf(e) != Side::none)
                    k = sideOf(e) == Side::top ? std::pair<int, double>{0, at(E, e).lane}
                                               : std::pair<int, double>{2, -at(E, e).lane};
                else if (far[slot(e)] >= 0)
                    k = {1, laneY(at(layer, f), at(row, f), far[slot(e)])};
                else
                    k = {1, centre(f)};
                keyed.push_back({k, e});
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<int> fw;
            fw.reserve(keyed.size());
            for (const auto& item : keyed) fw.push_back(item.second);
            return fw;
        };
        auto outs = portOrder(outOf(n), true);
        for (size_t i = 0; i < outs.size(); ++i) at(E, outs[i]).srcPort.y = snap(base + m.portPitch * (i + 0.5));
        auto ins = portOrder(innOf(n), false);
        for (size_t i = 0; i < ins.size(); ++i) at(E, ins[i]).dstPort.y = snap(base + m.portPitch * (i + 0.5));
    }

    WorkProgress::checkCurrent();
    // 23. Gap lanes.
    int G = std::max(L - 1, 0);
    std::vector<int> gapLane(W, -1);
    std::vector<int> gapLanes(static_cast<size_t>(G), 0);
    // Each gap's users in wire-list order, gathered in one pass.
    std::vector<std::vector<int>> usersOf(static_cast<size_t>(G));
    // Gap c lies between layers c and c + 1. Only wires between neighbouring layers need a lane in
    // it, forward ones filed under their source's layer and back ones under their target's.
    for (int e : wires) {
        if (!back(e) && span(e) == 1) at(usersOf, at(layer, srcOf(e))).push_back(e);
        if (back(e) && span(e) == -1) at(usersOf, at(layer, dstOf(e))).push_back(e);
    }
    for (int c = 0; c < G; ++c) {
        const std::vector<int>& users = at(usersOf, c);
        std::vector<std::pair<double, double>> ex;
        for (int e : users) {
            if (!back(e)) {
                ex.push_back({yA(e), yB(e)});
            } else {
                int s = srcOf(e), t = dstOf(e);
                // Each pair is the height at the left side of the gap, then at the right. For a
                // back wire the left end is its target, so the arriving lane comes first. These
                // heights must equal y2 and y1 in the routes below.
                ex.push_back({snap(channelTop(c, at(row, t) + 1) + 0.5 * m.nodeGap + (backInLane[slot(e)] + 0.5) * m.laneGap),
                              snap(channelTop(c + 1, at(row, s) + 1) + 0.5 * m.nodeGap +
                                   (backOutLane[slot(e)] + 0.5) * m.laneGap)});
            }
        }
        std::vector<int> lanes = stackLanes(ex, nest(ex), m.laneGap);
        int highest = -1;
        for (size_t u = 0; u < users.size(); ++u) {
            gapLane[slot(users[u])] = lanes[u];
            highest = std::max(highest, lanes[u]);
        }
        at(gapLanes, c) = highest + 1;
    }

    // 24-26. Gap widths, column spacing, layer x.
    std::vector<double> gapW(static_cast<size_t>(G)), colSp(static_cast<size_t>(L), 0.4 * m.layerGap);
    // With a layer gap of 100, 5 lanes give 64 + 36 = 100, so a gap grows only from the sixth lane
    // on. The lanes then start at least 38 in from either side, clear of the stubs, which keep to
    // the outer 30.
    for (int c = 0; c < G; ++c)
        at(gapW, c) = std::max(m.layerGap, snap(0.64 * m.layerGap + 0.06 * m.layerGap * (at(gapLanes, c) + 1)));
    for (int li = 0; li < L; ++li) {
        int s = at(cols, li);
        if (s < 2) continue;
        int w = 0;
        // The busiest space between two neighbouring columns sets the spacing for the whole layer:
        // wires leaving the left box and those entering the right one both need a vertical stretch
        // there. With a layer gap of 100, 4 such wires give 54, while 2 stay at the minimum of 40.
        for (const auto& r : at(rows, li))
            for (int u = 0; u + 1 < s; ++u) {
                int v = 0;
                if (u < static_cast<int>(r.size())) v += at(fwdOut, at(r, u));
                if (u + 1 < static_cast<int>(r.size())) v += at(fwdIn, at(r, u + 1));
                w = std::max(w, v);
            }
        at(colSp, li) = std::max(0.4 * m.layerGap, snap(0.06 * m.layerGap * (w + 2) * 1.5));
    }
    std::vector<double> layerX(static_cast<size_t>(L)), layerW(static_cast<size_t>(L));
    double x = 0.5 * m.nodeGap;
    for (int li = 0; li < L; ++li) {
        at(layerX, li) = x;
        at(layerW, li) = m.boxW * at(cols, li) + at(colSp, li) * (at(cols, li) - 1);
        x += at(layerW, li);
        if (li + 1 < L) x += at(gapW, li);
    }

    // 27-29. Frames and ports.
    for (int n = 0; n < M; ++n) {
        int li = at(layer, n);
        nodeAt(n).frame = {at(layerX, li) + (m.boxW + at(colSp, li)) * at(col, n), at(top, n), m.boxW, at(boxH, n)};
    }
    for (int e : wires)
        if (!back(e)) {
            at(E, e).srcPort.x = nodeAt(srcOf(e)).frame.maxX();
            at(E, e).dstPort.x = nodeAt(dstOf(e)).frame.minX();
        }
    for (int n = 0; n < M; ++n) {
        const MapRect& f = nodeAt(n).frame;
        int k = 0;
        // Outgoing back wires start a quarter in from the left and step right, incoming ones a
        // quarter in from the right and step left. On a box 120 wide with a pitch of 10, they
        // stand at 30, 40 and at 90, 80.
        for (int e : outOf(n))
            if (back(e)) at(E, e).srcPort = {snap(f.minX() + 0.25 * f.width + m.portPitch * k++), f.maxY()};
        k = 0;
        for (int e : innOf(n))
            if (back(e)) at(E, e).dstPort = {snap(f.maxX() - 0.25 * f.width - m.portPitch * k++), f.maxY()};
    }

    // 30-31. Corridor base and return band.
    double lowest = -DBL_MAX;
    // The channel under each box is included, so the lower band starts beneath the lanes of the
    // back wires too.
    for (int n = 0; n < M; ++n)
        lowest = std::max(lowest, nodeAt(n).frame.maxY() + at(chanH, at(layer, n))[static_cast<size_t>(at(row, n) + 1)]);
    double corridorBase = snap(0.25 * m.nodeGap + lowest);
    double bottomBand = m.laneGap * static_cast<double>(bottomOrder.size());
    std::vector<int> returns;
    // Back wires over more than one layer pass below everything, under the lower band. The
    // shortest get the lane nearest the boxes and the longest the lowest, which needs the frames
    // to be placed first. For these wires `lane` counts within this return band.
    for (int e : wires)
        if (back(e) && span(e) < -1) returns.push_back(e);
    auto reach = [&](int e) { return std::fabs(nodeAt(srcOf(e)).frame.midX() - nodeAt(dstOf(e)).frame.midX()); };
    std::stable_sort(returns.begin(), returns.end(), [&](int a, int b) { return reach(a) < reach(b); });
    for (size_t i = 0; i < returns.size(); ++i) at(E, returns[i]).lane = static_cast<int>(i);
    double returnBase = corridorBase + bottomBand + 0.5 * m.laneGap;

    WorkProgress::checkCurrent();
    // 32. Gap x positions.
    // The x of each wire's stretches across gaps; not a number where it has none.
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> leaveX(W, none), arriveX(W, none), gapX(W, none);
    // Sorts the vertical stubs beside a layer, the first standing nearest to the boxes: back
    // wires, then those to the upper band, then those to the lower. Within each kind the outermost
    // lane comes first; in the return band that is the highest number, hence the minus sign.
    auto stubKey = [&](int e) {
        if (back(e)) return std::pair<int, int>{-1, -at(E, e).lane};
        if (sideOf(e) == Side::top) return std::pair<int, int>{0, at(E, e).lane};
        return std::pair<int, int>{1, at(E, e).lane};
    };
    // The stubs at each gap's sides with their keys, in wire-list order.
    using Stub = std::pair<std::pair<int, int>, int>;
    std::vector<std::vector<Stub>> leftOf(static_cast<size_t>(G)), rightOf(static_cast<size_t>(G));
    for (int e : wires) {
        if (isCorridor(e)) {
            const Stub stub{stubKey(e), e};
            // A wire to a corridor leaves at the right side of its source's layer and arrives at
            // the left side of its target's. A long back wire does the reverse, so its arrival is
            // the stub on the left of a gap.
            at(leftOf, at(layer, srcOf(e))).push_back(stub);
            at(rightOf, at(layer, dstOf(e)) - 1).push_back(stub);
        } else if (back(e) && span(e) < -1) {
            const Stub stub{stubKey(e), e};
            at(leftOf, at(layer, dstOf(e))).push_back(stub);
            at(rightOf, at(layer, srcOf(e)) - 1).push_back(stub);
        }
    }
    auto byKey = [](const Stub& a, const Stub& b) { return a.first < b.first; };
    std::vector<int> ls, rs;
    for (int c = 0; c < G; ++c) {
        double left = at(layerX, c) + at(layerW, c), width = at(gapW, c);
        std::stable_sort(at(leftOf, c).begin(), at(leftOf, c).end(), byKey);
        std::stable_sort(at(rightOf, c).begin(), at(rightOf, c).end(), byKey);
        ls.clear();
        rs.clear();
        for (const Stub& stub : at(leftOf, c)) ls.push_back(stub.second);
        for (const Stub& stub : at(rightOf, c)) rs.push_back(stub.second);
        // Up to 3 stubs stand 0.08 of the layer gap apart; from the fourth on they share 0.26 of
        // it and move closer, which keeps them out of the lanes in the middle.
        double step = std::min(0.08 * m.layerGap, 0.26 * m.layerGap / std::max<size_t>(ls.size(), 1));
        for (size_t i = 0; i < ls.size(); ++i)
            (back(ls[i]) ? arriveX : leaveX)[slot(ls[i])] = snap(left + 0.04 * m.layerGap + step * (i + 0.5));
        step = std::min(0.08 * m.layerGap, 0.26 * m.layerGap / std::max<size_t>(rs.size(), 1));
        for (size_t i = 0; i < rs.size(); ++i)
            (back(rs[i]) ? leaveX : arriveX)[slot(rs[i])] = snap(left + width - 0.04 * m.layerGap - step * (i + 0.5));
        for (int e : at(usersOf, c)) {
            // Centres the gap's lanes as a bundle, lane 0 leftmost.
            gapX[slot(e)] = snap(left + (width - 0.06 * m.layerGap * std::max(at(gapLanes, c) - 1, 0)) * 0.5 +
                                 0.06 * m.layerGap * gapLane[slot(e)]);
        }
    }

    // 34. Exit and entry x.
    std::vector<double> exitX(W, none), entryX(W, none);
    for (int li = 0; li < L; ++li) {
        int s = at(cols, li);
        if (s < 2) continue;
        for (const auto& r : at(rows, li))
            for (int u = 1; u < s; ++u) {
                if (u - 1 < static_cast<int>(r.size())) {
                    std::vector<int> list;
                    for (int e : outOf(at(r, u - 1)))
                        if (!back(e) && exitLane[slot(e)] >= 0) list.push_back(e);
                    std::stable_sort(list.begin(), list.end(),
                                     [&](int a, int b) { return exitLane[slot(a)] < exitLane[slot(b)]; });
                    for (size_t i = 0; i < list.size(); ++i)
                        exitX[slot(list[i])] = snap(at(layerX, li) + (m.boxW + at(colSp, li)) * (u - 1) + m.boxW +
                                              0.06 * m.layerGap * static_cast<double>(i + 1));
                }
                if (u < static_cast<int>(r.size())) {
                    std::vector<int> list;
                    for (int e : innOf(at(r, u)))
                        if (!back(e) && entryLane[slot(e)] >= 0) list.push_back(e);
                    std::stable_sort(list.begin(), list.end(),
                                     [&](int a, int b) { return entryLane[slot(a)] < entryLane[slot(b)]; });
                    for (size_t i = 0; i < list.size(); ++i)
                        entryX[slot(list[i])] = snap(at(layerX, li) + (m.boxW + at(colSp, li)) * u -
                                               0.06 * m.layerGap * static_cast<double>(i + 1));
                }
            }
    }

    WorkProgress::checkCurrent();
    // 35-37. Routes.
    double bottomCount = static_cast<double>(bottomOrder.size());
    std::vector<MapPoint> pts;
    for (int e : wires) {
        WorkProgress::checkCurrent();
        MapEdge& w = at(E, e);
        const size_t i = slot(e);
        pts.assign(1, w.srcPort);
        if (!back(e)) {
            double a = yA(e), b = yB(e);
            // An unset x is not a number and compares unequal even to itself, so only `isnan` can
            // tell it.
            if (!std::isnan(exitX[i])) {
                pts.push_back({exitX[i], w.srcPort.y});
                pts.push_back({exitX[i], a});
            }
            // Each point shares its x or its y with the one before, so the wire has only level and
            // upright stretches. A wire to the next layer turns once in the gap; any other goes to
            // its band, along it and back.
            if (!isCorridor(e)) {
                pts.push_back({gapX[i], a});
                pts.push_back({gapX[i], b});
            } else {
                // The upper band is measured from the top of the block with the same tag and gap
                // allowances as the shift, which is what keeps its lanes above the boxes.
                double cy = corridor[i] == Side::top
                                ? snap(m.laneGap * w.lane + 1.8 * m.tagSize + 0.5 * m.nodeGap + 0.5 * m.laneGap)
                                : snap(corridorBase + m.laneGap * (bottomCount - w.lane));
                pts.push_back({leaveX[i], a});
                pts.push_back({leaveX[i], cy});
                pts.push_back({arriveX[i], cy});
                pts.push_back({arriveX[i], b});
            }
            if (!std::isnan(entryX[i])) {
                pts.push_back({entryX[i], b});
                pts.push_back({entryX[i], w.dstPort.y});
            }
        } else {
            int s = srcOf(e), t = dstOf(e);
            double y1 = snap(m.laneGap * (backOutLane[i] + 0.5) + 0.5 * m.nodeGap + channelTop(at(layer, s), at(row, s) + 1));
            double y2 = snap(m.laneGap * (backInLane[i] + 0.5) + 0.5 * m.nodeGap + channelTop(at(layer, t), at(row, t) + 1));
            // The wire drops straight from the bottom of its source into its lane, and at the end
            // rises from the target's lane to the bottom of the target.
            pts.push_back({w.srcPort.x, y1});
            if (span(e) < -1) {
                double ry = snap(returnBase + m.laneGap * (w.lane + 1));
                pts.push_back({leaveX[i], y1});
                pts.push_back({leaveX[i], ry});
                pts.push_back({arriveX[i], ry});
                pts.push_back({arriveX[i], y2});
            } else {
                pts.push_back({gapX[i], y1});
                pts.push_back({gapX[i], y2});
            }
            pts.push_back({w.dstPort.x, y2});
        }
        pts.push_back(w.dstPort);
        w.waypoints = tidy(pts);
    }

    // 33. Block size.
    double bottom = returns.empty() ? corridorBase + bottomBand
                                    : 0.5 * m.laneGap + snap(returnBase + m.laneGap * static_cast<double>(returns.size()));
    Block block;
    // `x` stands at the right edge of the last layer by now, so half a node gap is added to match
    // the margin on the left.
    block.size = {snap(0.5 * m.nodeGap + x), snap(0.5 * m.nodeGap + bottom)};
    // The layers go out in the numbering of the whole map, row by row and left to right within a
    // row.
    for (int li = 0; li < L; ++li) {
        std::vector<int> flat;
        for (const auto& r : at(rows, li))
            for (int n : r) flat.push_back(at(members, n));
        block.layers.push_back(std::move(flat));
    }
    block.members = members;
    return block;
}

}  // namespace rigmere
