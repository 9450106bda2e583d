/*
 * Measures where parsed SVG documents put their ink, as one rectangle in drawing coordinates. A
 * single element is measured first, the probes of one document are united from that, and the
 * threaded overload unites the documents' results under a mutex. A union does not depend on order,
 * so the lanes may finish in any order.
 */
#include "windows/switches/EngageDrawingInk.h"

#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <mutex>
#include <thread>

namespace rigmere::EngageDrawingInk {

std::optional<EngageRect> measured(const QSvgRenderer& renderer, const QString& id) {
    const QRectF own = renderer.boundsOnElement(id);
    const QRectF bounds = renderer.transformForElement(id).mapRect(own);
    if (bounds.isEmpty()) return std::nullopt;
    return EngageRect{bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

std::optional<EngageRect> ofProbes(const QSvgRenderer& renderer, const std::vector<EngageTextProbes::Probe>& probes) {
    std::optional<EngageRect> ink;
    for (const auto& probe : probes) {
        const QString id = QString::fromStdString(probe.id);
        // An id the document lacks is skipped, not treated as a failure.
        if (!renderer.elementExists(id)) continue;
        const auto rect = measured(renderer, id);
        if (!rect) continue;
        // Moved by the least and by the most of the translations taken off,
        // the probe's ink spans that of every text it stands for.
        const EngageRect spread{rect->x + probe.minDx, rect->y + probe.minDy,
                                rect->width + (probe.maxDx - probe.minDx), rect->height + (probe.maxDy - probe.minDy)};
        // A probe at x 10, 30 wide, with dx from -5 to 20 spreads from 5 to 60.
        ink = ink ? ink->united(spread) : spread;
    }
    return ink;
}

std::optional<std::optional<EngageRect>> ofProbes(const EngageTextProbes::Probes& probes, size_t lanes,
                                                  const std::atomic<bool>& stop) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::optional<EngageRect> ink;
    const size_t count = probes.documents.size();
    auto lane = [&] {
        // The atomic increment gives each document to one lane; a stop or failure is noticed only
        // between documents.
        for (size_t k = next++; k < count && !stop && !failed; k = next++) {
            const std::string& document = probes.documents[k];
            // The bytes are not copied: they stay owned by `probes`, which outlives the joined
            // lanes.
            const QSvgRenderer renderer(QByteArray::fromRawData(document.data(), qsizetype(document.size())));
            if (!renderer.isValid()) {
                failed = true;
                return;
            }
            const auto some = ofProbes(renderer, probes.probes[k]);
            if (!some) continue;
            std::lock_guard lock(mutex);
            ink = ink ? ink->united(*some) : *some;
        }
    };
    std::vector<std::thread> others;
    // Counts from 1 because the calling thread is a lane too: 4 lanes for 3 documents start 2
    // threads.
    for (size_t i = 1; i < std::min(lanes, count); ++i) others.emplace_back(lane);
    lane();
    for (std::thread& other : others) other.join();
    if (failed || stop) return std::nullopt;
    return ink;
}

}  // namespace rigmere::EngageDrawingInk
