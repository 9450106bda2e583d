#pragma once
#include <vector>

// How far from a sheet's side edge each flag's jog stands. A flag moved up
// or down the edge off its cut is reached by a jog that runs along the edge;
// jogs whose spans meet must stand on lines of their own. Qt-free.
namespace rigmere::MapRenderer {

// One flag's jog along the edge, from its cut to its flag's height.
struct EdgeJog {
    enum class Way { none, down, up };
    double top = 0, bottom = 0;  // the span along the edge
    Way way = Way::none;         // none: the flag stands at its cut, with no jog
};

// The line each jog stands on, counted outward from the edge from 1 (0 for a
// flag with no jog). The jogs are given in the order of their cuts down the
// edge, their tops and bottoms both going down with them, as a sheet's stack
// of flags makes them. A jog over which another of the same way runs on
// stands farther out than it, those moved down placed from the foot of the
// edge first, those moved up from the head; jogs within `step` of one
// another never share a line. Each jog takes the nearest line these leave
// it. Costs n log n in the jogs: only the jogs within a step of the one
// being placed are kept at hand, as the placing moves down or up the edge.
std::vector<int> jogLevels(const std::vector<EdgeJog>& jogs, double step);

}  // namespace rigmere::MapRenderer
