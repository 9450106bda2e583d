// The vertical runs of one inter-layer gap: the order in which they take
// lanes, and the lanes themselves.
//
// A hub puts a run per receiver into one gap, so neither step may compare
// every run with every other. Both work on sorted coordinates instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "diagrams/layout/MapLayout.h"

namespace rigmere {

namespace {

using Extent = std::pair<double, double>;

size_t idx(int i) { return static_cast<size_t>(i); }

// Fenwick tree of counts.
class Counts {
public:
    explicit Counts(size_t n) : tree_(n + 1, 0) {}
    void add(size_t i, int64_t v) {
        for (++i; i < tree_.size(); i += i & (~i + 1)) tree_[i] += v;
    }
    // Sum of entries [0, i).
    int64_t prefix(size_t i) const {
        int64_t s = 0;
        for (; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return s;
    }

private:
    std::vector<int64_t> tree_;
};

// Crossing count of the whole order in O(n log n). A pair of runs, p before
// r, crosses once when r's left end lies strictly inside p shortened by 0.5
// at each end, and once more when p's right end lies strictly inside r so
// shortened. So for each run: how many earlier runs its left end falls
// inside, and how many earlier runs' right ends fall inside it.
int64_t countCrossings(const std::vector<Extent>& ex, const std::vector<int>& order) {
    std::vector<double> coords;
    for (const Extent& e : ex) {
        coords.push_back(e.first);
        coords.push_back(e.second);
        coords.push_back(std::min(e.first, e.second) + 0.5);
        coords.push_back(std::max(e.first, e.second) - 0.5);
    }
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    auto rankOf = [&](double v) { return static_cast<size_t>(std::lower_bound(coords.begin(), coords.end(), v) - coords.begin()); };
    // Strictly between a and b: ranks (rank a, rank b).
    Counts covering(coords.size() + 1);  // difference array of the earlier runs' inner spans
    Counts rights(coords.size());        // the earlier runs' right stubs
    int64_t total = 0;
    for (int i : order) {
        const Extent& e = ex[idx(i)];
        size_t lo = rankOf(std::min(e.first, e.second) + 0.5), hi = rankOf(std::max(e.first, e.second) - 0.5);
        total += covering.prefix(rankOf(e.first) + 1);
        if (lo + 1 < hi) {
            total += rights.prefix(hi) - rights.prefix(lo + 1);
            covering.add(lo + 1, 1);
            covering.add(hi, -1);
        }
        rights.add(rankOf(e.second), 1);
    }
    return total;
}

// What moving one run x past another run y does: delta(y) is the change in
// crossings when x goes from just before y to just after it. Only the pairs
// that hold x change, so each trial place of x differs from x's own place by
// a sum of deltas over the runs in between. With S(j) the sum of the deltas of
// the first j runs of the order, x at place t < k (k its own place) saves
// S(k) − S(t), and x just after the run at place j − 1 > k saves S(k) − S(j);
// so the first improving place is the first j with S(j) < S(k). (x's delta
// against itself is 0, so x may stay in the sums.)
//
// delta(y) = [x's left end inside y] − [x's right end inside y]
//          + [y's right end inside x] − [y's left end inside x]
// (inside: strictly within the run shortened by 0.5 at each end), so the sum
// over any set of runs follows from counts of ends and runs against x's four
// heights. A segment tree over the places of the order keeps, per node, the
// ends and inner bounds of its runs sorted; a node whose runs cannot take the
// sum below the target (its negative terms are too few) is passed over whole.
// A sum that hovers just above the target through the whole order would still
// make the search visit every run; the runs of real gaps (a hub's fan, rows
// of stage boxes) let it pass over nearly all of them.
class OrderTree {
public:
    OrderTree(const std::vector<Extent>& ex, const std::vector<int>& order) : ex_(ex), order_(order) {
        size_t n = order.size();
        size_ = 1;
        while (size_ < n) size_ *= 2;
        nodes_.resize(2 * size_);
        for (size_t i = 0; i < n; ++i) place(size_ + i, order[i], +1);
        for (size_t node = size_ - 1; node > 0; --node) {
            Node& d = nodes_[node];
            const Node &l = nodes_[2 * node], &r = nodes_[2 * node + 1];
            mergeInto(d.left, l.left, r.left);
            mergeInto(d.right, l.right, r.right);
            mergeInto(d.innerLo, l.innerLo, r.innerLo);
            mergeInto(d.innerHi, l.innerHi, r.innerHi);
        }
    }

    // Sum of the deltas of the runs at places [0, k) against run x.
    int64_t prefix(int x, size_t k) const {
        Against a = against(x);
        int64_t total = 0;
        for (size_t l = size_, r = size_ + k; l < r; l /= 2, r /= 2) {
            if (l & 1) total += sum(nodes_[l++], a);
            if (r & 1) total += sum(nodes_[--r], a);
        }
        return total;
    }

    // The least j with S(j) < target, or −1.
    int64_t firstBelow(int x, int64_t target) const {
        if (0 < target) return 0;
        Against a = against(x);
        int64_t running = 0;
        return descend(1, a, running, target);
    }

    // Moves the run at place k to place t, in the tree and in the order.
    void move(size_t k, size_t t) {
        std::vector<int> before = order_;  // the few windows that change read it
        auto it = order_.begin();
        if (t < k)
            std::rotate(it + static_cast<long>(t), it + static_cast<long>(k), it + static_cast<long>(k) + 1);
        else
            std::rotate(it + static_cast<long>(k), it + static_cast<long>(k) + 1, it + static_cast<long>(t) + 1);
        size_t from = std::min(k, t), to = std::max(k, t);
        update(1, before, k, t, from, to);
    }

    const std::vector<int>& order() const { return order_; }

private:
    struct Node {
        std::vector<double> left, right;       // the runs' left and right ends
        std::vector<double> innerLo, innerHi;  // shortened bounds of runs that have an inside
    };
    struct Against {
        double left, right;  // x's ends
        double a, b;         // x's shortened bounds
    };

    static void mergeInto(std::vector<double>& out, const std::vector<double>& l, const std::vector<double>& r) {
        out.resize(l.size() + r.size());
        std::merge(l.begin(), l.end(), r.begin(), r.end(), out.begin());
    }
    static void insertValue(std::vector<double>& v, double value) { v.insert(std::upper_bound(v.begin(), v.end(), value), value); }
    static void eraseValue(std::vector<double>& v, double value) { v.erase(std::lower_bound(v.begin(), v.end(), value)); }
    static int64_t below(const std::vector<double>& v, double value) {  // entries < value
        return std::lower_bound(v.begin(), v.end(), value) - v.begin();
    }
    static int64_t atMost(const std::vector<double>& v, double value) {  // entries <= value
        return std::upper_bound(v.begin(), v.end(), value) - v.begin();
    }

    Against against(int x) const {
        const Extent& e = ex_[idx(x)];
        return {e.first, e.second, std::min(e.first, e.second) + 0.5, std::max(e.first, e.second) - 0.5};
    }
    // Runs of the node whose inside holds v.
    static int64_t holding(const Node& d, double v) { return below(d.innerLo, v) - atMost(d.innerHi, v); }
    // Ends of the node's runs strictly inside x.
    static int64_t inside(const std::vector<double>& ends, const Against& a) {
        if (!(a.a < a.b)) return 0;
        return below(ends, a.b) - atMost(ends, a.a);
    }
    static int64_t negative(const Node& d, const Against& a) { return holding(d, a.right) + inside(d.left, a); }
    static int64_t sum(const Node& d, const Against& a) {
        return holding(d, a.left) + inside(d.right, a) - negative(d, a);
    }

    void place(size_t node, int run, int sign) {
        const Extent& e = ex_[idx(run)];
        Node& d = nodes_[node];
        double lo = std::min(e.first, e.second) + 0.5, hi = std::max(e.first, e.second) - 0.5;
        if (sign > 0) {
            insertValue(d.left, e.first);
            insertValue(d.right, e.second);
            if (lo < hi) {
                insertValue(d.innerLo, lo);
                insertValue(d.innerHi, hi);
            }
        } else {
            eraseValue(d.left, e.first);
            eraseValue(d.right, e.second);
            if (lo < hi) {
                eraseValue(d.innerLo, lo);
                eraseValue(d.innerHi, hi);
            }
        }
    }

    size_t lo(size_t node) const {
        size_t depth = 0;
        while ((node >> depth) > 1) ++depth;
        return (node - (size_t{1} << depth)) * (size_ >> depth);
    }
    size_t hi(size_t node) const {
        size_t depth = 0;
        while ((node >> depth) > 1) ++depth;
        return lo(node) + (size_ >> depth);
    }

    int64_t descend(size_t node, const Against& a, int64_t& running, int64_t target) const {
        const Node& d = nodes_[node];
        if (d.left.empty()) return -1;
        if (running - negative(d, a) >= target) {
            running += sum(d, a);
            return -1;
        }
        if (node >= size_) {
            running += sum(d, a);
            return running < target ? static_cast<int64_t>(node - size_) + 1 : -1;
        }
        int64_t j = descend(2 * node, a, running, target);
        if (j >= 0) return j;
        return descend(2 * node + 1, a, running, target);
    }

    // After the run at place k moved to place t, every node whose window
    // [a, b) overlaps the shifted stretch without holding all of it lost one
    // run and gained one.
    void update(size_t node, const std::vector<int>& before, size_t k, size_t t, size_t from, size_t to) {
        size_t a = lo(node), b = hi(node);
        if (b <= from || a > to) return;
        if (a <= from && b > to) {
            if (node < size_) {
                update(2 * node, before, k, t, from, to);
                update(2 * node + 1, before, k, t, from, to);
            }
            return;
        }
        int out, in;
        int x = before[k];
        if (t < k) {
            if (a <= t) {
                out = before[b - 1];
                in = x;
            } else if (b - 1 >= k) {
                out = x;
                in = before[a - 1];
            } else {
                out = before[b - 1];
                in = before[a - 1];
            }
        } else {
            if (a <= k) {
                out = x;
                in = before[b];
            } else if (b - 1 >= t) {
                out = before[a];
                in = x;
            } else {
                out = before[a];
                in = before[b];
            }
        }
        place(node, out, -1);
        place(node, in, +1);
        if (node < size_) {
            update(2 * node, before, k, t, from, to);
            update(2 * node + 1, before, k, t, from, to);
        }
    }

    const std::vector<Extent>& ex_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
    size_t size_ = 1;
};

// The same search run by run: the deltas of every run against x summed in
// place order. Each trial costs a walk of the whole order, but only a few
// comparisons a run, with the runs kept in place order so that the walk reads
// memory in turn; for a gap of up to some hundred runs that beats the tree,
// whose search cannot pass over a node when the sum hovers just above the
// target.
class OrderScan {
public:
    OrderScan(const std::vector<Extent>& ex, const std::vector<int>& order) : order_(order) {
        runs_.reserve(order.size());
        for (int i : order) {
            const Extent& e = ex[idx(i)];
            double lo = std::min(e.first, e.second) + 0.5, hi = std::max(e.first, e.second) - 0.5;
            runs_.push_back({e.first, e.second, lo, hi, lo < hi});
        }
        sums_.resize(order.size() + 1);
    }

    // For the run x at place k: the least j with S(j) < S(k), or −1, with
    // S(k) in target and S(j) in found.
    int64_t firstBelow(size_t k, int64_t& target, int64_t& found) {
        const Run x = runs_[k];
        const size_t n = runs_.size();
        int64_t sum = 0;
        sums_[0] = 0;
        for (size_t p = 0; p < n; ++p) {
            sum += delta(x, runs_[p]);
            sums_[p + 1] = sum;
        }
        target = sums_[k];
        for (size_t j = 0; j <= n; ++j)
            if (sums_[j] < target) {
                found = sums_[j];
                return static_cast<int64_t>(j);
            }
        return -1;
    }

    void move(size_t k, size_t t) {
        rotate(order_, k, t);
        rotate(runs_, k, t);
    }

    const std::vector<int>& order() const { return order_; }

private:
    struct Run {
        double left, right;  // ends
        double a, b;         // shortened bounds
        bool hasInside;
    };
    static bool inside(double v, const Run& r) { return r.hasInside && r.a < v && v < r.b; }
    static int delta(const Run& x, const Run& y) {
        return static_cast<int>(inside(x.left, y)) - static_cast<int>(inside(x.right, y)) +
               static_cast<int>(inside(y.right, x)) - static_cast<int>(inside(y.left, x));
    }
    template <typename T>
    static void rotate(std::vector<T>& v, size_t k, size_t t) {
        auto it = v.begin();
        if (t < k)
            std::rotate(it + static_cast<long>(t), it + static_cast<long>(k), it + static_cast<long>(k) + 1);
        else
            std::rotate(it + static_cast<long>(k), it + static_cast<long>(k) + 1, it + static_cast<long>(t) + 1);
    }

    std::vector<Run> runs_;  // in place order
    std::vector<int> order_;
    std::vector<int64_t> sums_;
};

}  // namespace

std::vector<int> MapLayout::nest(const std::vector<std::pair<double, double>>& ex, int scanLimit) {
    int n = static_cast<int>(ex.size());
    std::vector<int> order(idx(n));
    std::iota(order.begin(), order.end(), 0);
    if (n < 2) return order;
    auto len = [&](int i) { return std::fabs(ex[idx(i)].second - ex[idx(i)].first); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return len(a) > len(b); });

    int64_t best = countCrossings(ex, order);
    if (best == 0) return order;

    int limit = n < 61 ? 6 : 2;
    if (n <= scanLimit) {
        OrderScan scan(ex, order);
        for (int pass = 0; pass < limit; ++pass) {
            bool accepted = false;
            for (size_t k = 0; k < idx(n); ++k) {
                int64_t target = 0, found = 0;
                int64_t j = scan.firstBelow(k, target, found);
                if (j < 0) continue;
                size_t t = static_cast<size_t>(j) < k ? static_cast<size_t>(j) : static_cast<size_t>(j) - 1;
                best -= target - found;
                scan.move(k, t);
                accepted = true;
            }
            if (best == 0 || !accepted) break;
        }
        return scan.order();
    }
    OrderTree tree(ex, order);
    for (int pass = 0; pass < limit; ++pass) {
        bool accepted = false;
        for (size_t k = 0; k < idx(n); ++k) {
            int x = tree.order()[k];
            int64_t target = tree.prefix(x, k);
            int64_t j = tree.firstBelow(x, target);
            if (j < 0) continue;
            size_t t = static_cast<size_t>(j) < k ? static_cast<size_t>(j) : static_cast<size_t>(j) - 1;
            best -= target - tree.prefix(x, static_cast<size_t>(j));
            tree.move(k, t);
            accepted = true;
        }
        if (best == 0 || !accepted) break;
    }
    return tree.order();
}

// Each run, in the given order, takes the lane above the highest lane of the
// earlier runs it overlaps once both are widened by half a lane gap. The
// widened runs are open intervals; cut at every end they become elementary
// pieces (each end point and each stretch between two ends), two runs overlap
// exactly when they share a piece, and a segment tree over the pieces keeps
// the highest lane laid on each.
std::vector<int> MapLayout::stackLanes(const std::vector<std::pair<double, double>>& ex, const std::vector<int>& order,
                                       double laneGap) {
    size_t n = ex.size();
    std::vector<int> lanes(n, 0);
    if (n == 0) return lanes;
    std::vector<double> from(n), to(n), coords;
    for (size_t i = 0; i < n; ++i) {
        auto [lo, hi] = std::minmax(ex[i].first, ex[i].second);
        from[i] = lo - 0.5 * laneGap;
        to[i] = hi + 0.5 * laneGap;
        coords.push_back(from[i]);
        coords.push_back(to[i]);
    }
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    auto rankOf = [&](double v) { return static_cast<size_t>(std::lower_bound(coords.begin(), coords.end(), v) - coords.begin()); };
    // Piece 2r is the point coords[r]; piece 2r + 1 the stretch after it.
    size_t pieces = 2 * coords.size();
    size_t size = 1;
    while (size < pieces) size *= 2;
    std::vector<int> covering(2 * size, -1), below(2 * size, -1);
    // covering: highest lane laid over the whole node; below: over any part of it.
    auto query = [&](auto&& self, size_t node, size_t lo, size_t hi, size_t a, size_t b) -> int {
        if (hi <= a || b <= lo) return -1;
        if (a <= lo && hi <= b) return below[node];
        size_t mid = (lo + hi) / 2;
        return std::max({covering[node], self(self, 2 * node, lo, mid, a, b), self(self, 2 * node + 1, mid, hi, a, b)});
    };
    auto lay = [&](auto&& self, size_t node, size_t lo, size_t hi, size_t a, size_t b, int v) -> void {
        if (hi <= a || b <= lo) return;
        below[node] = std::max(below[node], v);
        if (a <= lo && hi <= b) {
            covering[node] = std::max(covering[node], v);
            return;
        }
        size_t mid = (lo + hi) / 2;
        self(self, 2 * node, lo, mid, a, b, v);
        self(self, 2 * node + 1, mid, hi, a, b, v);
    };
    for (int u : order) {
        // The open run (from, to) holds the pieces after from's point up to
        // the stretch before to's point.
        size_t a = 2 * rankOf(from[idx(u)]) + 1, b = 2 * rankOf(to[idx(u)]);
        if (a >= b) continue;  // an empty run overlaps nothing
        int lane = query(query, 1, 0, size, a, b) + 1;
        lanes[idx(u)] = lane;
        lay(lay, 1, 0, size, a, b, lane);
    }
    return lanes;
}

}  // namespace rigmere
