#include "switches/EngageReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "switches/EngageWalk.h"
#include "switches/SwitchConfig.h"
#include "util/Numbers.h"
#include "util/QuotedText.h"
#include "util/Regex.h"
#include "util/Utf8.h"

namespace rigmere::EngageReader {

namespace {

constexpr std::string_view kDrawingSuffix = "_topology.svg";

bool isFinite(EngagePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool isFinite(const EngageRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// For each point, the index of the one switch whose top or bottom edge it
// lies on (within a unit vertically, a hundredth beyond the sides); none
// when no switch or several do.
//
// Every point is looked up at once in a sweep from left to right, keeping
// the edges of the switches whose horizontal extent covers the point ordered
// by height, so a lookup is a search rather than a scan of all switches.
// Positions that overflowed to infinity are on no switch.
std::vector<std::optional<size_t>> switchesAt(const std::vector<EngageSwitch>& nodes,
                                              const std::vector<EngagePoint>& points) {
    std::vector<std::optional<size_t>> found(points.size());

    auto left = [&](uint32_t i) { return nodes[i].box.minX() - 0.01; };
    auto right = [&](uint32_t i) { return nodes[i].box.maxX() + 0.01; };
    std::vector<uint32_t> byLeft, byRight;
    for (uint32_t i = 0; i < nodes.size(); ++i)
        if (isFinite(nodes[i].box)) byLeft.push_back(i);
    byRight = byLeft;
    std::stable_sort(byLeft.begin(), byLeft.end(), [&](uint32_t a, uint32_t b) { return left(a) < left(b); });
    std::stable_sort(byRight.begin(), byRight.end(), [&](uint32_t a, uint32_t b) { return right(a) < right(b); });

    std::vector<uint32_t> queries;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (isFinite(points[i])) queries.push_back(i);
    std::stable_sort(queries.begin(), queries.end(),
                     [&](uint32_t a, uint32_t b) { return points[a].x < points[b].x; });

    struct Edge {
        double y;
        uint32_t node;
        bool bottom;
    };
    struct Probe {
        double y;
    };
    struct EdgeOrder {
        using is_transparent = void;
        bool operator()(const Edge& a, const Edge& b) const {
            return std::tie(a.y, a.node, a.bottom) < std::tie(b.y, b.node, b.bottom);
        }
        // An edge comes before a probe when it lies more than a unit above it.
        bool operator()(const Edge& e, const Probe& p) const { return p.y - e.y > 1.0; }
        bool operator()(const Probe& p, const Edge& e) const { return !(p.y - e.y > 1.0); }
    };
    std::set<Edge, EdgeOrder> active;

    size_t nextIn = 0, nextOut = 0;
    for (uint32_t q : queries) {
        const EngagePoint p = points[q];
        for (; nextIn < byLeft.size() && left(byLeft[nextIn]) <= p.x; ++nextIn) {
            const auto& box = nodes[byLeft[nextIn]].box;
            active.insert({box.minY(), byLeft[nextIn], false});
            active.insert({box.maxY(), byLeft[nextIn], true});
        }
        for (; nextOut < byRight.size() && right(byRight[nextOut]) < p.x; ++nextOut) {
            const auto& box = nodes[byRight[nextOut]].box;
            active.erase({box.minY(), byRight[nextOut], false});
            active.erase({box.maxY(), byRight[nextOut], true});
        }
        std::optional<uint32_t> one;
        bool several = false;
        for (auto it = active.lower_bound(Probe{p.y}); it != active.end() && p.y - it->y >= -1.0; ++it) {
            if (one && *one != it->node) {
                several = true;
                break;
            }
            one = it->node;
        }
        if (one && !several) found[q] = *one;
    }
    return found;
}

struct PortQuery {
    EngagePoint at;
    EngageRect box;  // of the switch the point lies on
};

// For each query, the number of the nearest port label straight above or
// below the point (within a hundredth sideways) and within the switch's
// height and a unit and a half beyond it; of equally near labels the first
// in the document. None when there is no such label or its text is no
// whole number.
//
// Like the switch lookup, a sweep from left to right keeps the labels whose
// position lies within reach sideways, ordered by height.
std::vector<std::optional<int64_t>> portsAt(const std::vector<Walk::Label>& labels,
                                            const std::vector<PortQuery>& queries) {
    std::vector<std::optional<int64_t>> found(queries.size());

    std::vector<uint32_t> byX;
    for (uint32_t i = 0; i < labels.size(); ++i)
        if (isFinite(labels[i].at)) byX.push_back(i);
    std::stable_sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) { return labels[a].at.x < labels[b].at.x; });

    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < queries.size(); ++i)
        if (isFinite(queries[i].at)) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return queries[a].at.x < queries[b].at.x; });

    // Height, then document order: the first of equally high labels leads its run.
    std::set<std::pair<double, uint32_t>> active;
    size_t nextIn = 0, nextOut = 0;
    for (uint32_t q : order) {
        const EngagePoint p = queries[q].at;
        for (; nextIn < byX.size() && labels[byX[nextIn]].at.x - p.x <= 0.01; ++nextIn)
            active.insert({labels[byX[nextIn]].at.y, byX[nextIn]});
        for (; nextOut < nextIn && labels[byX[nextOut]].at.x - p.x < -0.01; ++nextOut)
            active.erase({labels[byX[nextOut]].at.y, byX[nextOut]});

        const double low = queries[q].box.minY() - 1.5;
        const double high = queries[q].box.maxY() + 1.5;
        auto within = [&](double y) { return low <= y && y <= high; };
        std::optional<std::pair<double, uint32_t>> best;  // distance, label
        auto consider = [&](const std::pair<double, uint32_t>& label) {
            if (!within(label.first)) return;
            double distance = std::fabs(label.first - p.y);
            if (!best || distance < best->first || (distance == best->first && label.second < best->second))
                best = std::pair{distance, label.second};
        };
        auto above = active.lower_bound({p.y, 0});
        if (above != active.end()) consider(*above);
        if (above != active.begin()) consider(*active.lower_bound({std::prev(above)->first, 0}));
        if (best) found[q] = numbers::parseInt(labels[best->second].text);
    }
    return found;
}

struct Tied {
    Walk::Cable::Kind kind;
    std::string a;
    int64_t pa;
    std::string b;
    int64_t pb;
    std::string colour;
};

// Pairs each first of two parallel cables with the first unused second
// between the same two switches, makes every other cable a link of its own,
// and puts the links in order.
std::vector<EngageLink> buildLinks(const std::vector<Tied>& tied) {
    std::vector<bool> used(tied.size(), false);
    std::map<std::pair<std::string_view, std::string_view>, std::vector<size_t>> seconds;
    for (size_t i = 0; i < tied.size(); ++i)
        if (tied[i].kind == Walk::Cable::Kind::second) seconds[{tied[i].a, tied[i].b}].push_back(i);
    std::map<std::pair<std::string_view, std::string_view>, size_t> nextSecond;

    std::vector<EngageLink> links;
    for (size_t i = 0; i < tied.size(); ++i) {
        const Tied& r = tied[i];
        if (r.kind != Walk::Cable::Kind::first) continue;
        EngageLink link{r.a, r.b, {{r.pa, r.pb}}, {r.colour}};
        auto partners = seconds.find({r.a, r.b});
        if (partners != seconds.end()) {
            size_t& next = nextSecond[{r.a, r.b}];
            if (next < partners->second.size()) {
                const Tied& s = tied[partners->second[next]];
                used[partners->second[next]] = true;
                ++next;
                link.cables.push_back({s.pa, s.pb});
                link.colours.push_back(s.colour);
            }
        }
        used[i] = true;
        std::stable_sort(link.cables.begin(), link.cables.end(),
                         [](const EngageCable& x, const EngageCable& y) { return x.a < y.a; });
        std::sort(link.colours.begin(), link.colours.end());
        link.colours.erase(std::unique(link.colours.begin(), link.colours.end()), link.colours.end());
        links.push_back(std::move(link));
    }
    for (size_t i = 0; i < tied.size(); ++i)
        if (!used[i]) links.push_back({tied[i].a, tied[i].b, {{tied[i].pa, tied[i].pb}}, {tied[i].colour}});

    std::stable_sort(links.begin(), links.end(), [](const EngageLink& x, const EngageLink& y) {
        if (x.a != y.a) return x.a < y.a;
        if (x.b != y.b) return x.b < y.b;
        int64_t px = x.cables.empty() ? 0 : x.cables.front().a;
        int64_t py = y.cables.empty() ? 0 : y.cables.front().a;
        return px < py;
    });
    return links;
}

// Everything read, with a margin of 8 units: switch boxes with the space
// their names take to the left, every cable point and every port label.
EngageRect contentOf(const Walk& walk) {
    std::optional<EngageRect> all;
    auto add = [&](const EngageRect& r) { all = all ? all->united(r) : r.united(r); };
    for (const auto& node : walk.nodes) {
        add(node.box);
        double nameWidth = 2.4 * static_cast<double>(utf8::graphemeCount(node.name));
        add({node.box.minX() - 1 - nameWidth, node.box.minY(), 1, node.box.spanY()});
    }
    for (const auto& cable : walk.cables)
        for (const auto& p : cable.points) add({p.x, p.y, 0, 0});
    for (const auto& label : walk.labels) add({label.at.x - 3, label.at.y - 3, 6, 4});
    return all ? all->outset(8) : EngageRect{};
}

const Regex& siteCopyPattern() {
    static const Regex pattern(R"(_(\d{4}-\d{2}-\d{2})_(\d{2})-(\d{2})-(\d{2})_\d+\.zip$)");
    return pattern;
}

}  // namespace

namespace {

// The drawing in `svg`; `name` names it in a refusal (its place in the
// archive, or nothing for a drawing read alone).
EngageTopology readDrawing(std::string_view svg, std::string_view name) {
    Walk walk;
    if (!walk.run(svg)) throw SwitchConfigError::unreadableDrawing(name, "is not readable SVG");

    // Where each followable cable begins and ends.
    std::vector<EngagePoint> endPoints;
    endPoints.reserve(walk.cables.size() * 2);
    for (const auto& cable : walk.cables) {
        if (auto ends = cable.ends()) {
            endPoints.push_back(ends->first);
            endPoints.push_back(ends->second);
        }
    }
    const auto onSwitch = switchesAt(walk.nodes, endPoints);

    // Port numbers are looked for only at cables between two switches.
    std::vector<PortQuery> portQueries;
    for (size_t e = 0; e + 1 < endPoints.size(); e += 2) {
        auto a = onSwitch[e], b = onSwitch[e + 1];
        if (a && b && walk.nodes[*a].name != walk.nodes[*b].name) {
            portQueries.push_back({endPoints[e], walk.nodes[*a].box});
            portQueries.push_back({endPoints[e + 1], walk.nodes[*b].box});
        }
    }
    const auto ports = portsAt(walk.labels, portQueries);

    EngageTopology topology;
    std::vector<Tied> tied;
    size_t e = 0, q = 0;
    for (const auto& cable : walk.cables) {
        if (!cable.ends()) {
            topology.unread.push_back("a cable whose path Rigmere cannot follow");
            continue;
        }
        auto a = onSwitch[e], b = onSwitch[e + 1];
        e += 2;
        if (!a || !b || walk.nodes[*a].name == walk.nodes[*b].name) {
            topology.unread.push_back("a cable with an end on no switch");
            continue;
        }
        const std::string& nameA = walk.nodes[*a].name;
        const std::string& nameB = walk.nodes[*b].name;
        auto pa = ports[q], pb = ports[q + 1];
        q += 2;
        if (!pa || !pb) {
            // The reason is shown as it stands: each name through the name step.
            topology.unread.push_back("a cable from " + text::shownFileText(nameA) + " to " + text::shownFileText(nameB) +
                                      " with no port number at an end");
            continue;
        }
        if (nameB < nameA)
            tied.push_back({cable.kind, nameB, *pb, nameA, *pa, cable.stroke});
        else
            tied.push_back({cable.kind, nameA, *pa, nameB, *pb, cable.stroke});
    }

    topology.svg = std::string(svg);
    topology.canvas = walk.canvas;
    topology.links = buildLinks(tied);
    topology.content = contentOf(walk);
    // With neither a view box nor a width and height, the drawing's extent
    // is that of what it draws.
    topology.viewBox = walk.viewBox.width > 0 && walk.viewBox.height > 0 ? walk.viewBox : topology.content;
    topology.switches = std::move(walk.nodes);
    return topology;
}

}  // namespace

EngageTopology read(std::string_view svg) { return readDrawing(svg, {}); }

EngageTopology read(const ZipReader& zip) {
    const ZipEntry* drawing = nullptr;
    for (const auto& entry : zip.entries()) {
        if (entry.name.starts_with("site/") && entry.name.ends_with(kDrawingSuffix)) {
            drawing = &entry;
            break;
        }
    }
    if (!drawing) throw SwitchConfigError::engageTechSupport();
    // A stated size beyond any real drawing is a bomb: refuse it unread.
    if (drawing->uncompressedSize > maxDrawingBytes)
        throw SwitchConfigError::unreadableDrawing(drawing->name, "is too large to read");
    auto bytes = zip.extract(drawing->name);
    if (!bytes) throw SwitchConfigError::engageTechSupport();

    EngageTopology topology =
        readDrawing(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), drawing->name);

    std::string_view last = drawing->name;
    last = last.substr(last.rfind('/') + 1);
    topology.site = std::string(last.substr(0, last.size() - kDrawingSuffix.size()));

    for (const auto& entry : zip.entries()) {
        if (!entry.name.starts_with("site/") || !entry.name.ends_with(".zip")) continue;
        if (auto m = siteCopyPattern().find(entry.name)) {
            std::string_view name = entry.name;
            topology.drawn = std::string(m->groups[1].in(name)) + " " + std::string(m->groups[2].in(name)) + ":" +
                             std::string(m->groups[3].in(name)) + ":" + std::string(m->groups[4].in(name));
        }
    }
    if (topology.switches.empty()) throw SwitchConfigError::engageTechSupport();
    return topology;
}

}  // namespace rigmere::EngageReader
