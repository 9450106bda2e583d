// The Sources page and a device page's receive and transmit views as
// widgets on a generated preset of 1,000 devices × 64 channels: building
// each, a heading click, one search keystroke and painting a screen. One
// table view over a model, so building costs the rows, not widgets.
#include <QApplication>
#include <QCheckBox>
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/DanteTable.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/SourceFlowView.h"
#include "windows/dante/SourcesPage.h"

using namespace rigmere;

// The page steps run in order on one SourcesPage: build, show, paint, clear the box, sort, search.
// Each starts from the state the step before left, so moving one changes what the later ones
// measure. The device page is then timed on its own.
int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    presetfixture::RigOptions options;
    options.devices = bench::smokeRun(argc, argv) ? 3 : 1000;
    const std::string xml = presetfixture::makePreset(options);
    PresetIndex index(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    auto open = [](const SidebarItem&) {};

    std::unique_ptr<SourcesPage> page;
    // If the lambda runs again, the assignment also deletes the previous page within the timed
    // span.
    std::printf("%-36s %8.2f ms\n", "sources page build", bench::bestMs([&] {
                    page = std::make_unique<SourcesPage>(index, Query(), open);
                    page->resize(1200, 800);
                }));
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    std::printf("%-36s %8.2f ms\n", "sources page paint", bench::bestMs([&] { page->grab(); }));
    // Each round clears the box and ticks it again, so half the time is the mean of the two
    // changes.
    std::printf("%-36s %8.2f ms\n", "box cleared (all sources)", bench::bestMs([&] {
                    page->setInUseOnly(false);
                    page->setInUseOnly(true);
                }) / 2);
    // Left cleared so that the heading click and the keystroke work on all sources.
    page->setInUseOnly(false);
    std::printf("%-36s %8.2f ms  (%zu rows)\n", "heading click", bench::bestMs([&] {
                    page->flow()->sourcesTable()->sortClicked(3);
                }),
                page->flow()->model().count());
    std::printf("%-36s %8.2f ms\n", "keystroke", bench::bestMs([&] { page->setQuery(Query("ch 1")); }));

    // Declared before devicePage, so it is destroyed after the page that was handed it.
    Navigator nav;
    const Device& device = index.devices()[0];
    std::unique_ptr<DevicePage> devicePage;
    std::printf("%-36s %8.2f ms\n", "device page build (receive)", bench::bestMs([&] {
                    nav.focus = Navigator::Focus{device.name, DeviceMode::receive, std::nullopt};
                    devicePage = std::make_unique<DevicePage>(index, device, Query(), nav, [](const std::string&) {}, open);
                }));
    // Going back to receive makes the next round's switch a real change; the figure covers both
    // switches.
    std::printf("%-36s %8.2f ms\n", "device page transmit view", bench::bestMs([&] {
                    devicePage->setMode(DeviceMode::transmit);
                    devicePage->setMode(DeviceMode::receive);
                }));
    return 0;
}
