#pragma once
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "feedback/FeedbackModel.h"
#include "feedback/KelvaneFeedback.h"

namespace rigmere {

class FeedbackView;

// The small window that hosts the feedback form: it takes the form's size,
// cannot be resized or minimised, and owns its model. Closing hides it; it
// stays the shared one until the next is opened.
class FeedbackWindow : public QWidget {
    Q_OBJECT
public:
    // The window most recently opened.
    static QPointer<FeedbackWindow> shared;

    // A new window for `model` (which it takes), not yet shown.
    static FeedbackWindow* make(FeedbackModel* model);
    // Makes one, centres it, shows it in front with the keyboard and makes
    // it the shared one; when it closes the keyboard goes back to `from`'s
    // window.
    static FeedbackWindow* open(FeedbackModel* model, QWidget* from = nullptr);

    FeedbackModel& model() const { return *model_; }
    FeedbackView& view() const { return *view_; }

private:
    explicit FeedbackWindow(FeedbackModel* model);

    FeedbackModel* model_;
    FeedbackView* view_;
};

namespace WindowCamera {
// A PNG of a window's content; nothing for no window, the feedback window
// itself, or an empty one.
std::optional<QByteArray> photograph(QWidget* window);
}  // namespace WindowCamera

namespace KelvaneFeedback {
// Opens the form from "Send Feedback…": a visible form comes to the front as
// it is; else a new one, with a picture of `from` (or the active window).
void present(const Config& config, QWidget* from = nullptr);
// The form at each of its steps, light then dark, as PNG files in `outDir`,
// on a store of its own that is removed afterwards. Throws UserError when
// the folder cannot be made or a file written.
std::vector<std::string> photograph(const Config& config, const std::optional<QByteArray>& screenshot,
                                    const std::string& outDir);
}  // namespace KelvaneFeedback

}  // namespace rigmere
