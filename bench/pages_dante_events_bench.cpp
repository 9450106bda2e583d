// The Dante events page on a support-data export whose event log holds
// 100,000 lines: making the page (its source's log, the episodes, the
// counts and the table's lines), one change of the filter words, choosing an
// episode, and switching to every source. Two logs: the generated export's
// (its routine lines a millisecond apart, so one huge episode) and a log of
// bursts (about 2,000 episodes of 50 lines). Prints the best of three times
// in milliseconds; a filter change should stay well under a frame's 16 ms
// budget times a few, since it runs on a keystroke.
#include <cstdio>
#include <span>
#include <string>

#include "BestTime.h"
#include "live/SupportExportGenerator.h"
#include "live/SupportParser.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/EventsPageModel.h"

using namespace rigmere;

namespace {

int lineCount() { return bench::smoke ? 200 : 100'000; }

PresetIndex generatedExport() {
    supportfixture::ExportOptions options;
    options.eventLines = lineCount();
    const std::string zip = supportfixture::supportZip(options);
    return PresetIndex(
        SupportParser::parseZip(std::as_bytes(std::span(zip.data(), zip.size())), "export.zip", std::nullopt));
}

PresetIndex bursts() {
    using K = LogEvent::Kind;
    const K kinds[] = {K::syncLost, K::muted, K::info, K::syncRegained, K::unmuted, K::leaderChange, K::error};
    Preset preset;
    preset.live = LiveSnapshot{};
    auto& events = preset.live->events;
    const int lines = lineCount();
    events.reserve(size_t(lines));
    int64_t t = int64_t(1709643481000) * 1000;
    for (int i = 0; i < lines; ++i) {
        t += i % 50 == 0 ? 300'000'000 : 700'000;  // 5 minutes of quiet every 50 lines
        const std::string device = "Rack " + std::to_string(i % 37);
        events.emplace_back(i + 1, Instant{t}, "INFO", device, "Routine status report " + std::to_string(i) + " on " + device,
                            kinds[i % 7], i % 10 == 9 ? "gateway" : "events");
    }
    return PresetIndex(std::move(preset));
}

void measure(const char* title, const PresetIndex& index) {
    std::printf("%s\n", title);
    size_t episodes = 0, rows = 0;
    const double make = bench::bestMs([&] {
        EventsPageModel model(index, Query());
        episodes = model.episodes().size();
        rows = model.rows().size();
    });
    std::printf("  make the page        %8.1f ms  (%zu lines, %zu episodes)\n", make, rows, episodes);

    EventsPageModel model(index, Query());
    const char* words[] = {"report 9", "REPORT 99", "rack 3"};
    int next = 0;
    const double filter = bench::bestMs([&] { model.setText(words[next++ % 3]); });
    std::printf("  one filter change    %8.1f ms  (%zu lines left)\n", filter, model.rows().size());
    model.setText("");

    const double query = bench::bestMs([&] { model.setQuery(Query(next++ % 2 ? "status" : "stätus")); });
    std::printf("  one query change     %8.1f ms  (%zu lines left)\n", query, model.rows().size());
    model.setQuery(Query());

    const int64_t last = int64_t(model.episodes().size()) - 1;
    const double episode = bench::bestMs([&] { model.setEpisode(next++ % 2 ? last : 0); });
    std::printf("  choose an episode    %8.1f ms  (%zu lines left)\n", episode, model.rows().size());

    const double source = bench::bestMs([&] { model.chooseSource(next++ % 2 ? "all" : "events"); });
    std::printf("  switch the source    %8.1f ms  (%zu lines)\n", source, model.all().size());
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    measure("generated export (one long episode)", generatedExport());
    measure("bursts of 50 lines", bursts());
    return 0;
}
