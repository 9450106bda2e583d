/*
 * Turns a list of shots into PNG files. For each shot and appearance, photograph sets the
 * appearance, stages a fresh view, lets it settle, then has takePicture capture, encode and write
 * it. The order matters: a root is built in the appearance already set, and a capture holds only
 * what layout and reads have reached by then. Each view lives for one picture, so nothing carries
 * over from light to dark.
 */
#include "windows/common/RenderCamera.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "util/FileWrite.h"
#include "util/UserError.h"
#include "windows/common/Appearance.h"
#include "windows/common/PngBytes.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/model/OutputFolder.h"

namespace rigmere {

namespace {

QImage grabbed(QWidget* view) { return view->grab().toImage(); }

// The invisible window of one picture: the window ground behind the
// photographed root, which fills it.
std::unique_ptr<QWidget> shotWindow(QWidget* root, QSize size) {
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(root);
    // The asked height wins over the content's minimum: an explicit minimum
    // keeps the layout from raising the window to its own.
    window->setMinimumSize(1, 1);
    window->resize(size);
    return window;
}

}  // namespace

RenderCamera::RenderCamera(std::string outDir, std::ostream& out, CameraTiming timing)
    : capture(grabbed), encode(pngBytes), outDir_(std::move(outDir)), out_(out), timing_(timing) {
    OutputFolder::make(outDir_);
}

// Each round runs an event loop of its own until its timer ends it, so 16 rounds of 50 ms take
// about 800 ms. Reads still pending after that are waited for with no time limit.
void RenderCamera::settle(int rounds) const {
    for (int i = 0; i < rounds; ++i) {
        QEventLoop loop;
        QTimer::singleShot(timing_.roundMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A page that reads or walks a file away from the window (a log's
    // session loads) is shown with what the read gives, laid out.
    if (ReadQueue::pending() == 0) return;
    while (ReadQueue::pending() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // This round lays out what the reads gave. If it asks for further reads, the call waits for
    // those as well, so settling ends only once none is pending.
    settle(1);
}

RenderCamera::Picture RenderCamera::takePicture(QWidget* view, const std::string& name,
                                                const RenderShots::Appearance& appearance, bool quiet) {
    const QImage image = capture(view);
    if (image.isNull()) {
        if (!quiet) out_ << RenderShots::noPictureLine(name) << '\n';
        return Picture::noPicture;
    }
    const auto png = encode(image);
    if (!png) {
        if (!quiet) out_ << RenderShots::noPngLine(name) << '\n';
        return Picture::noPng;
    }
    const std::string file = RenderShots::fileName(name, appearance);
    writeFileInPlace((std::filesystem::path(outDir_) / file).string(), std::string_view(png->constData(), size_t(png->size())));
    // Printed after the write, so a file that throws leaves no line. The size is in the image's
    // pixels: a page 1440 points wide reads 2880 at two pixels per point.
    out_ << RenderShots::shotLine(file, image.width(), image.height()) << std::endl;
    return Picture::written;
}

std::unique_ptr<QWidget> RenderCamera::stage(const CameraShot& shot, bool dark, QSize pageSize) {
    std::unique_ptr<QWidget> view;
    if (shot.alone()) {
        view.reset(shot.makeRoot(dark));
        // Must be set before show(), which then lays the view out without putting it on the
        // screen.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        shot.placeAlone(*view);
    } else {
        view = shotWindow(shot.makeRoot(dark), pageSize);
    }
    view->show();
    return view;
}

void RenderCamera::photograph(const std::vector<CameraShot>& shots, double height) {
    const QSize pageSize(shotWidth, int(std::lround(height)));
    const bool wasDark = Appearance::isDark();
    // Puts the caller's appearance back on every way out, also when a write throws halfway through
    // the list.
    struct Restore {
        bool dark;
        ~Restore() { Appearance::setDark(dark); }
    } restore{wasDark};
    for (const CameraShot& shot : shots) {
        for (const auto& appearance : RenderShots::appearances) {
            Appearance::setDark(appearance.dark);
            const auto view = stage(shot, appearance.dark, pageSize);
            settle(roundsFor(shot));
            if (shot.alone()) {
                takePicture(view.get(), shot.name, appearance, true);
                view->hide();
                continue;
            }
            // Finishes any layout still due, so that the tree and the picture agree. It comes
            // after the branch for views alone, which need not have a layout.
            view->layout()->activate();
            if (shot.dumpTreeInLight && !appearance.dark) dumpTree(view.get(), out_);
            takePicture(view.get(), shot.name, appearance, false);
        }
    }
}

namespace {

// The class the widget really is (ours declare no meta-object of their own).
std::string className(const QWidget* view) {
    // Dereferencing the pointer gives the class of the object itself, not QWidget. The demangled
    // name is allocated with malloc, hence the free; when demangling fails the raw name is used.
    const char* mangled = typeid(*view).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

}  // namespace

// Depths 0 to 9 are printed, two spaces of indent for each. Positions are relative to the parent,
// and HIDDEN marks a widget hidden itself, not one merely inside a hidden parent.
void RenderCamera::dumpTree(const QWidget* view, std::ostream& out, int depth) {
    if (depth > 9) return;
    const QRect frame = view->geometry();
    out << std::string(size_t(depth) * 2, ' ') << className(view) << ' ' << frame.x() << ',' << frame.y()
        << ' ' << frame.width() << 'x' << frame.height() << (view->isHidden() ? " HIDDEN" : "") << '\n';
    for (const QObject* child : view->children())
        if (child->isWidgetType()) dumpTree(static_cast<const QWidget*>(child), out, depth + 1);
}

}  // namespace rigmere
