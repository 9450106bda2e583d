#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// Positions in the drawing's user units, after every enclosing group's
// translation; y grows downwards.
struct EngagePoint {
    double x = 0;
    double y = 0;
    bool operator==(const EngagePoint&) const = default;
};

struct EngageSize {
    double width = 0;
    double height = 0;
    bool operator==(const EngageSize&) const = default;
};

// A rectangle as given: width or height may be negative, and the min/max
// accessors read it turned round.
struct EngageRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return width < 0 ? x + width : x; }
    double maxX() const { return width < 0 ? x : x + width; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxY() const { return height < 0 ? y : y + height; }
    double spanX() const { return maxX() - minX(); }
    double spanY() const { return maxY() - minY(); }

    // The smallest rectangle holding both, turned round. A zero-size
    // rectangle is not empty: it extends the union to its point.
    EngageRect united(const EngageRect& other) const;
    // Grown by `by` on every side.
    EngageRect outset(double by) const;

    bool operator==(const EngageRect&) const = default;
};

// One switch as Engage drew it.
struct EngageSwitch {
    std::string name;
    std::string serial;
    bool greyed = false;
    EngageRect box;

    bool operator==(const EngageSwitch&) const = default;
};

// One drawn cable of a link: the port number at each end.
struct EngageCable {
    int64_t a = 0;
    int64_t b = 0;
    bool operator==(const EngageCable&) const = default;
};

// A connection Engage drew between two switches, of one or two cables.
struct EngageLink {
    std::string a;  // the name first in code-point order
    std::string b;
    std::vector<EngageCable> cables;
    std::vector<std::string> colours;  // distinct stroke texts, code-point order

    std::vector<int64_t> aPorts() const;
    std::vector<int64_t> bPorts() const;
    // "Core:1,2 - Stage:47,48"
    std::string id() const;

    bool operator==(const EngageLink&) const = default;
};

// Engage's drawing of one site as read from its tech-support file.
struct EngageTopology {
    std::string site;   // empty when the drawing was read on its own
    std::string drawn;  // "2024-05-17 14:03:59"; empty when no copy carries a date
    std::string svg;    // the document exactly as stored
    EngageSize canvas;
    // The drawing's view box; one with no area stands for none, and then the
    // width and height, else the content, give it.
    EngageRect viewBox;
    std::vector<EngageSwitch> switches;  // document order
    std::vector<EngageLink> links;
    std::vector<std::string> unread;  // one reason per cable that made no link
    EngageRect content;               // everything read, with a margin; all zero when nothing was

    // The first drawn switch with exactly this name.
    const EngageSwitch* drawnSwitch(std::string_view name) const;
    // The two stroke colours Engage uses, as words; any other text unchanged.
    static std::string colourWord(std::string_view stroke);

    bool operator==(const EngageTopology&) const = default;
};

}  // namespace rigmere
