/*
 * Puts the feedback form in a window of its own, opens it for the user, and renders its steps to
 * PNG files. For the user, control runs from present, which takes the screenshot, through open,
 * which places the window and records it in shared, to make and the constructor. The picture run
 * calls make directly, so it leaves shared as it was. In both paths the window becomes the parent
 * of its model and destroys it, so each window needs a model from new that nothing else deletes.
 */
#include "windows/feedback/FeedbackWindow.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QUuid>
#include <QVBoxLayout>
#include <filesystem>

#include "util/FileWrite.h"
#include "util/UserError.h"
#include "windows/common/Appearance.h"
#include "windows/common/CloseLater.h"
#include "windows/common/PngBytes.h"
#include "windows/common/Sheets.h"
#include "windows/common/WindowKeys.h"
#include "windows/common/model/OutputFolder.h"
#include "windows/feedback/FeedbackView.h"

namespace rigmere {

QPointer<FeedbackWindow> FeedbackWindow::shared;

FeedbackWindow::FeedbackWindow(FeedbackModel* model)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model) {
    model_->setParent(this);
    setWindowTitle(QCoreApplication::translate("FeedbackWindow", "Send Feedback"));
    // The callback holds a guarded pointer, which reads null once the window is destroyed, rather
    // than a bare this.
    QPointer<FeedbackWindow> self(this);
    view_ = new FeedbackView(*model_, [self] { closeLater(self); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Ties the window to the layout's size hint: the user cannot drag it, and it grows or shrinks
    // as the form's content changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowKeys::install(this, [this] { closeLater(this); });
}

FeedbackWindow* FeedbackWindow::make(FeedbackModel* model) { return new FeedbackWindow(model); }

FeedbackWindow* FeedbackWindow::open(FeedbackModel* model, QWidget* from) {
    FeedbackWindow* window = make(model);
    // The size has to be settled before the move, because centring subtracts half of it. A 520 by
    // 400 window on a 1920 by 1040 area at the origin lands at 959 - 259 = 700, 519 - 199 = 320.
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    // Must run before shared is overwritten, while the earlier window can still be reached.
    // Deletion waits for the event loop, so a handler still running in that window can finish.
    if (shared && shared != window) shared->deleteLater();
    shared = window;
    Sheets::presentWindow(window, from);
    return window;
}

namespace WindowCamera {

std::optional<QByteArray> photograph(QWidget* window) {
    if (!window || qobject_cast<FeedbackWindow*>(window)) return std::nullopt;
    if (window->width() <= 0 || window->height() <= 0) return std::nullopt;
    // The widget paints itself into the image, so other windows lying over it do not appear.
    QImage image = window->grab().toImage();
    if (image.isNull()) return std::nullopt;
    return pngBytes(image);
}

}  // namespace WindowCamera

namespace KelvaneFeedback {

void present(const Config& config, QWidget* from) {
    // A closed form is only hidden and still sits in shared, so visibility decides here, not the
    // pointer alone.
    if (FeedbackWindow::shared && FeedbackWindow::shared->isVisible()) {
        Sheets::presentWindow(FeedbackWindow::shared, from);
        return;
    }
    std::optional<QByteArray> screenshot;
    // An unset callback counts as permission; one that is set is asked on each new opening. The
    // picture is taken before the form exists, while the active window is still the one the user
    // was working in.
    if (!config.allowsScreenshot || config.allowsScreenshot()) {
        QWidget* window = from ? from->window() : QApplication::activeWindow();
        screenshot = WindowCamera::photograph(window);
    }
    FeedbackWindow::open(new FeedbackModel(config, std::move(screenshot), FeedbackStore::standard()), from);
}

namespace {

// The steps the photographs show, each with the state its model is put in.
struct ProofStep {
    const char* name;
    // Runs once for the light model and again for the dark one, so it must build the whole state
    // from a fresh model.
    std::function<void(FeedbackModel&)> prepare;
};

const char* const sampleEmail = "sam.rivera@example.com";

std::vector<ProofStep> proofSteps() {
    using Kind = FeedbackModel::Step::Kind;
    return {
        {"1-email", [](FeedbackModel& m) { m.show(FeedbackModel::Step::of(Kind::email)); }},
        {"2-code",
         [](FeedbackModel& m) {
             m.setPendingEmail(sampleEmail);
             m.show(FeedbackModel::Step::of(Kind::code));
         }},
        {"3-report",
         [](FeedbackModel& m) {
             m.setSendingAs(std::string("Sam Rivera"), sampleEmail);
             m.editDraft([](FeedbackDraft& d) {
                 d.title = "The second window closes when I pick a row";
                 d.whereText = "Compare window";
                 d.expected = "Both windows stay open side by side.";
                 d.actual = "The second one closes as soon as I click a row in the first.";
             });
             m.show(FeedbackModel::Step::of(Kind::report));
         }},
        {"4-filed", [](FeedbackModel& m) { m.show(FeedbackModel::Step::of(Kind::filed, 1214)); }},
        {"5-queued", [](FeedbackModel& m) { m.show(FeedbackModel::Step::of(Kind::queued)); }},
    };
}

void settle() {
    // Handling one event can post others, such as a new layout request, so several rounds are run.
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace

std::vector<std::string> photograph(const Config& config, const std::optional<QByteArray>& screenshot,
                                    const std::string& outDir) {
    namespace fs = std::filesystem;
    const QString proofRoot =
        QDir::temp().filePath("kelvane-feedback-proof-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Clears the folder on every way out, exceptions included. Being declared before the store, it
    // is destroyed after it.
    struct Remove {
        QString path;
        ~Remove() { QDir(path).removeRecursively(); }
    } removeProof{proofRoot};
    QDir().mkpath(proofRoot);
    FeedbackStore store(proofRoot.toStdString());

    OutputFolder::make(outDir);

    Config proofConfig = config;
    proofConfig.accessToken = {};
    proofConfig.whereText = {};
    const bool wasDark = Appearance::isDark();
    std::vector<std::string> written;
    for (const ProofStep& step : proofSteps()) {
        auto* model = new FeedbackModel(proofConfig, screenshot, store);
        model->checksIdentity = false;
        model->assumesKeyring = true;
        step.prepare(*model);
        for (const bool dark : {false, true}) {
            // Set before the window is built, so that its widgets are created under the appearance
            // being pictured.
            Appearance::setDark(dark);
            // Each picture gets a model of its own state; the window owns it.
            auto* shotModel = dark ? new FeedbackModel(proofConfig, screenshot, store) : model;
            if (dark) {
                shotModel->checksIdentity = false;
                shotModel->assumesKeyring = true;
                step.prepare(*shotModel);
            }
            FeedbackWindow* window = FeedbackWindow::make(shotModel);
            // Has to precede show: the window then gets its show events and layout without
            // appearing on the screen.
            window->setAttribute(Qt::WA_DontShowOnScreen);
            window->move(-20000, -20000);
            window->show();
            settle();
            window->adjustSize();
            const QImage image = window->grab().toImage();
            // The first step gives feedback-1-email-light.png, then feedback-1-email-dark.png.
            const std::string path = (fs::path(outDir) / ("feedback-" + std::string(step.name) + "-" +
                                                          (dark ? "dark" : "light") + ".png"))
                                         .string();
            // An empty render is skipped without an error, so the returned list names only files
            // really written and can hold fewer than two per step.
            if (!image.isNull()) {
                try {
                    const std::optional<QByteArray> png = pngBytes(image);
                    if (!png) throw UserError("could not write " + path);
                    writeFileInPlace(path, std::string_view(png->constData(), size_t(png->size())));
                } catch (...) {
                    // A failed write ends the run: the appearance is put back and the window
                    // deleted here, as the normal cleanup below is not reached. Pictures already
                    // written stay in the folder.
                    Appearance::setDark(wasDark);
                    delete window;
                    throw;
                }
                written.push_back(path);
            }
            window->hide();
            delete window;
        }
    }
    Appearance::setDark(wasDark);
    return written;
}

}  // namespace KelvaneFeedback

}  // namespace rigmere
