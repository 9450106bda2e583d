// The intercom window's Channels page on a save whose first channel label is
// 30,000 and 100,000 characters without a space: the page made, laid out and
// painted, and one search keystroke answered with a paint. A cell shows a few
// lines of any text, so neither should grow with the label. Best of three.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/IntercomChannelsView.h"

using namespace rigmere;

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int width = 1190, height = 900;
    QImage screen(width, height, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QWidget& page) {
        QApplication::sendPostedEvents();
        page.render(&screen);
    };
    std::printf("%10s %12s %14s   (goals 100 and 50 ms)\n", "label", "shown ms", "keystroke ms");
    for (const size_t length : bench::sizes({size_t(30000), size_t(100000)}, size_t(30000))) {
        intercomtest::ShowOptions options;
        std::string label;
        while (label.size() < length) label += "Wx9-";
        options.firstChannelLabel = label;
        const auto file = std::make_shared<const IntercomFile>(intercomtest::saveOf(intercomtest::generateShow(options)),
                                                               "long.cca", std::nullopt);
        const std::shared_ptr<const IntercomIndex> index(file, file->index());
        auto notes = std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-4f2a", "Riverside Arena", FileNotes{}, nullptr);
        std::unique_ptr<IntercomChannelsView> page;
        const double shownMs = bench::bestMs([&] {
            page.reset();
            page = std::make_unique<IntercomChannelsView>(index, notes, Query(), [](const IntercomItem&) {});
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(width, height);
            page->show();
            paint(*page);
        });
        double keyMs = 0;
        const char* keys[] = {"w", "wx", "wx9", "wx", "w", ""};
        for (const char* key : keys)
            keyMs = std::max(keyMs, bench::bestMs([&] {
                                 page->setQuery(Query(key));
                                 paint(*page);
                             }));
        std::printf("%10zu %12.1f %14.1f\n", length, shownMs, keyMs);
    }
    return 0;
}
