#pragma once
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "windows/shell/model/WelcomeModel.h"

class QMenuBar;
class QVBoxLayout;

namespace rigmere::shell {

class AppCommands;
class DocumentController;
class WelcomeDropZone;
class WelcomeFailureList;

// The first window: what the system reads and where each kind of file comes
// from, a drop zone with the Open buttons, the files opened lately and the
// version. What is dropped or picked from the list is handed on to be read
// once, and a file that cannot be read is reported in the window instead of
// opening a window of its own; the window closes itself once something it
// handed on has opened, and what failed is told in an alert then.
class WelcomeWindow : public QWidget, private WelcomeHost {
    Q_OBJECT
public:
    // The fixed size of the content.
    static constexpr QSize contentSize{780, 640};

    // `recents` given: exactly those paths are listed and the window never
    // closes itself (for pictures of it). None: the stored recent documents.
    explicit WelcomeWindow(DocumentController& controller,
                           std::optional<std::vector<std::string>> recents = std::nullopt, QWidget* parent = nullptr);
    ~WelcomeWindow() override;

    // Puts the application's menus above the content, as every window of the
    // running application has them: with only this window open, Open, Close
    // and Quit still work from the keyboard. The content keeps its size.
    void installMenus();
    QMenuBar* menuBar() const { return menuBar_; }

    // Hands on the paths, as a drop does: each is read once, away from the
    // main thread, and what cannot be read is told here while the window
    // stays (DocumentController::openFromWelcome).
    void open(const std::vector<std::string>& paths);
    // The failures of a request handed on from here that opened nothing,
    // an item each; none clears the message.
    void tell(std::vector<ShownText> failures);
    // Closes the window once control is back in the event loop: asked from
    // inside its own handlers (a drop, a click on a row, a panel's answer).
    void dismiss() override;
    // The window is on screen and not on its way out: what it is told is seen.
    bool stays() const;

    const WelcomeModel& model() const { return model_; }
    WelcomeDropZone* dropZone() const { return dropZone_; }
    WelcomeFailureList* failureList() const { return message_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // WelcomeHost
    bool documentsOpen() const override;
    void messageChanged() override;

    void showRecents();

    DocumentController& controller_;
    WelcomeModel model_;
    WelcomeDropZone* dropZone_;
    WelcomeFailureList* message_;
    QWidget* recentBox_ = nullptr;  // the recent list's scrolled content
    QVBoxLayout* recentList_;
    std::vector<QWidget*> recentWidgets_;
    QMenuBar* menuBar_ = nullptr;
    AppCommands* commands_ = nullptr;
    bool dismissed_ = false;
};

}  // namespace rigmere::shell
