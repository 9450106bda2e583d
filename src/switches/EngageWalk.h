#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "switches/EngageTopology.h"

namespace rigmere::EngageReader {

// One pass over Engage's topology drawing as a stream of parser events,
// collecting the switches, port labels and cables with their positions
// resolved through the translations of their enclosing groups. It follows
// only translations, absolute path commands and plain numbers; whatever else
// SVG can say is ignored or makes a cable unfollowable. Nothing here fails
// but the parse itself.
class Walk {
public:
    struct Label {
        EngagePoint at;
        std::string text;
        bool operator==(const Label&) const = default;
    };

    struct Cable {
        enum class Kind { single, first, second };
        Kind kind = Kind::single;
        std::vector<EngagePoint> points;
        std::string stroke;
        bool followable = false;

        // The first and last point of a followable cable of two points or more.
        std::optional<std::pair<EngagePoint, EngagePoint>> ends() const;
        bool operator==(const Cable&) const = default;
    };

    // Elements nested deeper than this make the document unreadable: real
    // drawings are a handful of levels deep, and each open level costs memory.
    static constexpr size_t maxDepth = 512;

    // Runs the walk over the whole document. False when the bytes are not one
    // well-formed XML document (or declare entities, or nest too deep); the
    // walk's results are then not to be used.
    bool run(std::string_view svg);

    // Every match of the number pattern, left to right; matches that do not
    // read as a finite number are left out.
    static std::vector<double> numbers(std::string_view text);
    // The translation a "transform" attribute makes; none when it does
    // something the walk cannot follow (a real rotation, a scale, a list).
    static std::optional<EngagePoint> translation(std::optional<std::string_view> transform);
    // An attribute read whole as one finite decimal number; anything else is 0.
    static double number(std::optional<std::string_view> attribute);

    EngageSize canvas;
    EngageRect viewBox;
    std::vector<EngageSwitch> nodes;
    std::vector<Label> labels;
    std::vector<Cable> cables;

private:
    struct Attributes;
    friend struct Handlers;

    void start(std::string_view name, const Attributes& attributes);
    void characters(std::string_view text);
    void end(std::string_view name);
    EngagePoint at(EngagePoint p) const;

    std::vector<EngagePoint> offsets{EngagePoint{}};
    std::optional<EngageSwitch> node;
    size_t nodeDepth = 0;
    struct OpenLabel {
        bool isNode = false;
        EngagePoint at;
    };
    std::optional<OpenLabel> text;
    std::string chars;
};

}  // namespace rigmere::EngageReader
