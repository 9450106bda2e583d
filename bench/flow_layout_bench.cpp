// Lays out the flow diagram of one big device and cuts it into print pages,
// printing the best of three times. "Desk" has n receive channels, each fed
// by one of n / 8 stage boxes (runs of eight, so groups have captions), and
// n transmit channels, each feeding four of n / 4 receivers (so one
// channel's feeds are sorted and every receiver makes its own group). Time
// per channel should stay roughly flat as n doubles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "diagrams/layout/FlowLayout.h"
#include "preset/PresetIndex.h"
#include "BestTime.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

using bench::bestMs;

std::string numbered(const char* stem, int i) {
    char name[48];
    std::snprintf(name, sizeof name, "%s %d", stem, i);
    return name;
}

Preset bigDevice(int n) {
    Preset p;
    Device desk;
    desk.name = "Desk";
    for (int i = 1; i <= n; ++i) {
        desk.txChannels.emplace_back(i, "audio", numbered("Mix", i));
        desk.rxChannels.emplace_back(i, "audio", numbered("In", i), numbered("Stage", (i - 1) / 8 + 1),
                                     numbered("Ch", (i - 1) % 8 + 1));
        // Every tenth channel is left unpatched, to show with the unused rows.
        if (i % 10 == 0) desk.rxChannels.back().subscribedDevice.clear(), desk.rxChannels.back().subscribedChannel.clear();
    }
    p.devices.push_back(desk);
    for (int s = 1; s <= n / 8; ++s) {
        Device stage;
        stage.name = numbered("Stage", s);
        for (int c = 1; c <= 8; ++c) stage.txChannels.emplace_back(c, "audio", numbered("Ch", c));
        p.devices.push_back(stage);
    }
    // Receiver r takes Mix channels r, r + n/4, r + n/2, r + 3n/4 on four inputs
    // and, from the highest-numbered receivers down, each Mix channel gets four feeds.
    const int receivers = std::max(1, n / 4);
    for (int r = receivers; r >= 1; --r) {
        Device rx;
        rx.name = numbered("Amp", r);
        for (int k = 0; k < 16; ++k) {
            int mix = ((r - 1) + k * receivers) % n + 1;
            rx.rxChannels.emplace_back(k + 1, "audio", numbered("Amp in", k + 1), "Desk", numbered("Mix", mix));
        }
        p.devices.push_back(rx);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    for (int n : bench::sizes({256, 512, 1024, 2048, 4096}, 16)) {
        PresetIndex index{bigDevice(n)};
        const Device& desk = *index.device("Desk");
        size_t rows = 0, chunks = 0;
        const double buildMs = bestMs([&] {
            FlowLayout layout(desk, index, true);
            rows = layout.sourceLinks().size() + layout.destLinks().size();
        });
        FlowLayout layout(desk, index, true);
        const double cutMs = bestMs([&] {
            // A report page: 792 high with margins, as the patch report asks.
            chunks = layout.chunks(FlowMetrics::print, 300, 680).size();
        });
        std::printf("%5d channels: %6zu rows, build %8.2f ms (%.4f ms/row), %4zu print pages cut in %7.3f ms\n", n,
                    rows, buildMs, buildMs / double(rows), chunks, cutMs);
    }
    return 0;
}
