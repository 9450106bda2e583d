#pragma once
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "feedback/FeedbackModel.h"
#include "util/ShownText.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace rigmere {

class ToneLabel;

// The feedback form: a header, the model's message and the view of its step,
// one column 520 points wide. It shows the model and writes what the user
// types into it; it keeps nothing but the keyboard focus and the text the
// focused input had when it got the focus (Escape puts that back).
class FeedbackView : public QWidget {
    Q_OBJECT
public:
    enum class Field { email, name, code, title, whereText, expected, actual, useCase };

    FeedbackView(FeedbackModel& model, std::function<void()> close, QWidget* parent = nullptr);
    // Stops following the focus first: the inputs hand it on as they go.
    ~FeedbackView() override;

    FeedbackModel& model() const { return model_; }
    // The input bound to a field, when the current step shows it.
    QWidget* input(Field field) const;
    // The primary button of the step's button row, when it has one.
    QPushButton* primaryButton() const { return primary_; }
    QLabel* messageLabel() const { return message_; }
    // Every text the current step shows, in order (for tests).
    std::vector<QString> shownTexts() const;

    // Escape: put back the focused input's text, else close.
    void escape();
    // The model's value for a field, and writing one.
    std::string value(Field field) const;
    void setValue(const std::string& text, Field field);

    static ShownText lineCountText(const std::string& log);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Bound {
        Field field;
        QWidget* widget;
    };

    void refresh();
    void rebuildStep();
    void syncInputs();
    void focusChanged(QWidget* now);
    void focusFirst();

    QLineEdit* lineEdit(Field field);
    QPlainTextEdit* editor(Field field);
    QWidget* field(const ShownText& label, bool optional, QWidget* content);
    QLabel* note(const ShownText& text);
    QLabel* waitingNote();
    QWidget* buttons(const QString& primary, std::function<void()> action);
    QWidget* linkButton(const QString& text, std::function<void()> action);

    void buildEmailStep(QVBoxLayout* column);
    void buildCodeStep(QVBoxLayout* column);
    void buildReportStep(QVBoxLayout* column);
    void buildSendingStep(QVBoxLayout* column);
    void buildFiledStep(QVBoxLayout* column, int64_t id);
    void buildQueuedStep(QVBoxLayout* column);
    void applyTones();

    FeedbackModel& model_;
    std::function<void()> close_;
    QLabel* message_ = nullptr;
    QWidget* stepArea_ = nullptr;
    QVBoxLayout* outer_ = nullptr;
    QPushButton* primary_ = nullptr;
    ToneLabel* sendingAs_ = nullptr;
    std::vector<Bound> bound_;
    std::optional<FeedbackModel::Step> shownStep_;
    std::string shownType_;
    std::optional<std::pair<Field, std::string>> heldOnFocus_;
    bool syncing_ = false;
};

}  // namespace rigmere
