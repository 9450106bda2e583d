#pragma once
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

#include "switches/EngageTopology.h"
#include "windows/switches/model/EngageTextProbes.h"

class QSvgRenderer;

// Where the elements of a parsed drawing lie, in the drawing's own
// coordinates.
namespace rigmere::EngageDrawingInk {

// The element's bounds moved by every transform around it; none when it
// draws nothing. (A group's bounds add up the translations of the texts it
// holds, so each element is measured alone.)
std::optional<EngageRect> measured(const QSvgRenderer& renderer, const QString& id);

// The ink of the texts that a parsed document's probes stand for; none when
// none draws.
std::optional<EngageRect> ofProbes(const QSvgRenderer& renderer,
                                   const std::vector<EngageTextProbes::Probe>& probes);

// The ink of every text the probes stand for, their documents parsed by
// `lanes` threads; the outer none when a document does not parse or `stop`
// is set, the inner none when no text draws.
std::optional<std::optional<EngageRect>> ofProbes(const EngageTextProbes::Probes& probes, size_t lanes,
                                                  const std::atomic<bool>& stop);

}  // namespace rigmere::EngageDrawingInk
