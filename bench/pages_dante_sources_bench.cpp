// The device page's rows and the Sources page on a generated preset of 1,000
// devices × 64 channels: the receive, transmit and flow rows of one device
// page, the Sources page's rows (both filters), its first sort, a heading
// click, one search keystroke and the destinations of a selected source.
// Prints the best of three times in milliseconds.
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/SourcesPageModel.h"

using namespace rigmere;

int main(int argc, char** argv) {
    presetfixture::RigOptions options;
    options.devices = bench::smokeRun(argc, argv) ? 5 : argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string xml = presetfixture::makePreset(options);
    PresetIndex index(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    size_t checksum = 0;
    std::printf("%zu devices, %lld subscriptions\n", index.devices().size(), (long long)index.stats().subscriptions);

    // The busiest device page: the transmitter feeding the most.
    const Device* busiest = &index.devices()[0];
    // The strict comparison keeps the earlier device on a tie: feeds of 3, 7 and 7 choose the
    // second.
    for (const Device& d : index.devices())
        if (index.stats(d).feedsOut > index.stats(*busiest).feedsOut) busiest = &d;
    DevicePageModel page(index, *busiest, Query());
    // Set before any rows are timed, so that channels without a patch are counted in the work too.
    page.patchedOnly = false;
    std::printf("%-36s %8.3f ms\n", "device page receive rows", bench::bestMs([&] { checksum += page.rxRows().size(); }));
    std::printf("%-36s %8.3f ms\n", "device page transmit rows", bench::bestMs([&] { checksum += page.txRows().size(); }));
    std::printf("%-36s %8.3f ms\n", "device page facts", bench::bestMs([&] { checksum += page.facts().size(); }));
    std::printf("%-36s %8.3f ms\n", "device page flow rows", bench::bestMs([&] { checksum += page.flowRows().size(); }));

    std::vector<SourceRow> rows;
    std::printf("%-36s %8.3f ms\n", "sources rows, in use only",
                bench::bestMs([&] { rows = SourcesPageModel::rows(index, Query(), true); }));
    // The count is taken now because the next timing overwrites the rows.
    const size_t inUse = rows.size();
    std::printf("%-36s %8.3f ms\n", "sources rows, all",
                bench::bestMs([&] { rows = SourcesPageModel::rows(index, Query(), false); }));
    const size_t all = rows.size();
    std::optional<SourceFlowModel> model;
    // Each pass replaces the model, so the figure covers working out the rows as well as the first
    // sort. The model from the last pass stays in place for all the steps below.
    std::printf("%-36s %8.3f ms  (%zu rows)\n", "page build, all (rows + first sort)", bench::bestMs([&] {
                    model.emplace(SourcesPageModel::rows(index, Query(), false), true, SourcesPageModel::pathOf(index));
                }),
                all);
    // The passes share one model, so a later pass starts from the order the one before left.
    std::printf("%-36s %8.3f ms\n", "heading click (destinations)",
                bench::bestMs([&] { model->sortSourcesBy(SourceFlowModel::destinations); }));
    std::printf("%-36s %8.3f ms\n", "heading click (transmitter)",
                bench::bestMs([&] { model->sortSourcesBy(SourceFlowModel::transmitter); }));
    // A source from the middle of the current order is selected first, so the keystrokes below
    // replace the rows while a selection is held. With 1,001 sources this is position 500.
    model->select(model->sortedRow(model->count() / 2).id);
    // The rows are worked out from the index again inside the timing, so the figure is the whole
    // cost of a keystroke and not just of handing them over.
    std::printf("%-36s %8.3f ms\n", "keystroke \"c\" (rows + upkeep)", bench::bestMs([&] {
                    model->setRows(SourcesPageModel::rows(index, Query("c"), false));
                }));
    // This starts from the rows the "c" search left, not from the full list.
    std::printf("%-36s %8.3f ms\n", "keystroke \"ch 1\" (rows + upkeep)", bench::bestMs([&] {
                    model->setRows(SourcesPageModel::rows(index, Query("ch 1"), false));
                }));
    // Going back to the sources in use, with no search, means the first row is one that has
    // destinations to list. The selection has to follow the change of rows, since its id is read
    // from the new order.
    model->setRows(SourcesPageModel::rows(index, Query(), true));
    model->select(model->sortedRow(0).id);
    std::printf("%-36s %8.3f ms\n", "destinations of a source", bench::bestMs([&] { checksum += model->dests().size(); }));
    std::printf("in use %zu, all %zu sources\n", inUse, all);
    // Only the device page's rows and facts and the destinations feed the checksum; the source
    // counts are printed instead.
    return checksum == 0 ? 1 : 0;
}
