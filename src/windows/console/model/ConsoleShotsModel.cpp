/*
 * Lists the pages of a console file to take as named shots, in a fixed order, and picks a device
 * and a strip to stand for the rest. Index, log and engine each add their own shots, so a file
 * lacking one of them gives a shorter list. Both samples settle ties by the lowest id, so the
 * choice does not hang on the order of the session's lists.
 */
#include "windows/console/model/ConsoleShotsModel.h"

#include <cmath>

#include "console/EQMath.h"

namespace rigmere::ConsoleShotsModel {
namespace {

double eqWeight(const DigicoStrip& strip) {
    const EQPicture picture(strip.eq);
    const auto sections = picture.all();
    double weight = 0;
    // Absolute values keep boosts and cuts from cancelling: +3 and -3 add up to 6, not 0.
    for (double f : EQMath::frequencies()) weight += std::fabs(EQMath::response(sections, f));
    // A response that is not a number must not win or poison the choice.
    return std::isfinite(weight) ? weight : 0;
}

}  // namespace

std::optional<int64_t> sampleDevice(const ConsoleIndex& index) {
    std::optional<int64_t> chosen;
    int64_t best = 0;
    for (const auto& device : index.session().devices) {
        auto [in, out] = index.socketsInUse(device);
        const int64_t sum = in + out;
        // The first device is taken even with no socket in use, so only a session without devices
        // gives no result. With ids 4 and 2 at 10 sockets each, 2 is chosen.
        if (!chosen || sum > best || (sum == best && device.id() < *chosen)) {
            chosen = device.id();
            best = sum;
        }
    }
    return chosen;
}

const DigicoStrip* sampleStrip(const DigicoSession& session, const std::optional<std::string>& wanted) {
    // The first strip of that exact name wins. A name that is not found falls through to the
    // choice by EQ weight.
    if (wanted)
        for (const auto& section : session.sections)
            for (const auto& strip : section.strips)
                if (strip.name == *wanted) return &strip;
    const DigicoStrip* chosen = nullptr;
    double best = 0;
    for (const auto& section : session.sections)
        for (const auto& strip : section.strips) {
            const double weight = eqWeight(strip);
            // When every weight is 0, the lowest strip id wins. The pointer returned points into
            // the session and is good only while its strips stay in place.
            if (!chosen || weight > best || (weight == best && strip.id < chosen->id)) {
                chosen = &strip;
                best = weight;
            }
        }
    return chosen;
}

std::vector<Shot> shots(const ConsoleFile& file, const ConsoleIndex* index, const std::optional<std::string>& search) {
    using Case = ConsoleItem::Case;
    std::vector<Shot> out;
    if (index) {
        out.push_back({"console-overview", ConsoleItem::of(Case::overview), ""});
        out.push_back({"console-channels", ConsoleItem::of(Case::channels), ""});
        out.push_back({"console-outputs", ConsoleItem::of(Case::outputs), ""});
        out.push_back({"console-io", ConsoleItem::of(Case::io), ""});
        if (auto device = sampleDevice(*index)) out.push_back({"console-device", ConsoleItem::device(*device), ""});
        // The channels page again, now with a search. The default applies only when no search is
        // given; an empty one is passed on as it is.
        out.push_back({"console-search", ConsoleItem::of(Case::channels), search.value_or("Dnt")});
        if (!index->session().cues.empty()) out.push_back({"console-cues", ConsoleItem::of(Case::cues), ""});
        if (!index->session().macros.empty()) out.push_back({"console-macros", ConsoleItem::of(Case::macros), ""});
    }
    // Outside the index block, so a file with a log but no session still gets these shots.
    if (file.log()) {
        out.push_back({"console-log", ConsoleItem::of(Case::log), ""});
        out.push_back({"console-loads", ConsoleItem::of(Case::loads), ""});
    }
    if (file.engine()) out.push_back({"console-engine", ConsoleItem::of(Case::engine), ""});
    return out;
}

}  // namespace rigmere::ConsoleShotsModel
