/*
 * Shows the feedback form: a header, a message line and one step area that is swapped as the model
 * moves from step to step. Inputs write to the model through setValue(); its changed signal runs
 * refresh(), which rebuilds the area when the step or the report's type differs and then copies
 * the model's values back into the inputs. bound_ ties each input of the current step to its field
 * and is emptied at every rebuild. Lookup, syncing, and Escape's return to the value an input had
 * when it gained the focus all rest on it.
 */
#include "windows/common/SegmentedPicker.h"
#include "windows/feedback/FeedbackView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "windows/common/AlertFit.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldDrops.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"

namespace rigmere {

namespace {

using Kind = FeedbackModel::Step::Kind;
using W = Faces::Weight;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Sets each role that labels, inputs and buttons may draw their text with, so one helper serves
// different kinds of widget; the rest of the palette is kept.
void paint(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

// A dialog button with room around its label: the style's own margins
// leave a long title touching the border.
QPushButton* roomyButton(const QString& title) {
    constexpr int padX = 16;
    auto* button = new QPushButton(title);
    // A single '&' marks a key and is not drawn, so it is left out of the width. A label 100 wide
    // gives at least 100 + 2 * 16 = 132, unless the style's own hint is wider.
    const int text = int(std::ceil(button->fontMetrics().horizontalAdvance(QString(title).remove('&'))));
    button->setMinimumWidth(std::max(button->sizeHint().width(), text + 2 * padX));
    return button;
}

QLabel* plainLabel(const ShownText& text, const QFont& font, bool secondary) {
    auto* label = new QLabel(shownText(text));
    // Plain text keeps angle brackets in a name or message from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    // No colour is set here: applyTones() finds the labels to tint by this property, and does so
    // again when the palette changes.
    label->setProperty("secondary", secondary);
    return label;
}

// The column's width: the form is 520 points wide, 24 of them margin on each side.
constexpr int columnWidth = 520 - 2 * 24;

// A sentence as a wrapping label of the column shows it: a word wider than
// the column (a long address, a refusal's long word) breaks inside itself
// rather than run past the form's edge.
QString wrapped(const Sentence& sentence, const QFont& font) {
    return breakableText(shownText(sentence), font, columnWidth);
}

// The tip of a line cut short with "…": the line whole.
class CutLineTip final : public QObject {
public:
    // The line is parent and watched object in one, so the filter is deleted with its label and
    // callers need not keep a pointer to it.
    explicit CutLineTip(ToneLabel* line) : QObject(line), line_(line) { line->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        // Only a line that shows less than its text hands over the whole of it; an uncut line
        // passes nullopt.
        const bool cut = line_->shownText() != line_->text();
        return CutTextTip::show(*static_cast<QHelpEvent*>(event), line_,
                                cut ? std::optional<ShownText>(line_->wholeText()) : std::nullopt);
    }

private:
    ToneLabel* line_;
};

// The title is what the picker shows, the value what the draft stores as its type.
// buildReportStep() compares against "bug" and "feature", so a changed value must be changed there
// too.
struct TypeSegment {
    ShownText title;
    const char* value;
};
// The order here is the order of the buttons and of their ids, from 0 for "bug" to 3 for
// "question".
const std::vector<TypeSegment>& typeSegments() {
    static const std::vector<TypeSegment> segments{
        {"Bug", "bug"}, {"Feature", "feature"}, {"UX Polish", "ux"}, {"Question", "question"}};
    return segments;
}

}  // namespace

FeedbackView::FeedbackView(FeedbackModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(model), close_(std::move(close)) {
    setFont(face(13, W::regular));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(24, 24, 24, 24);
    outer_->setSpacing(14);
    // The form takes exactly the size its layout asks for and cannot be dragged to another, so it
    // grows and shrinks with the step shown.
    outer_->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setFixedSize(40, 40);
    icon->setPixmap(QApplication::windowIcon().pixmap(40, 40));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel("Send Feedback", face(17, W::semibold), false));
    titles->addWidget(plainLabel("About " + ShownText::name(model_.config().appName) +
                                     ". It goes straight to the people who build it.",
                                 face(12, W::regular), true));
    header->addLayout(titles, 1);
    outer_->addLayout(header);

    // The message lies outside the step area, so a rebuild leaves it in place; refresh() fills,
    // shows and hides it.
    message_ = plainLabel({}, face(12, W::regular), false);
    message_->setObjectName("message");
    message_->setFixedWidth(columnWidth);
    outer_->addWidget(message_);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape is taken wherever the focus is in the window; escape() then works out whether it is
    // meant for an input or for the form.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &FeedbackView::escape);
    // The application reports focus moves between all its widgets; focusChanged() picks out this
    // form's inputs through bound_.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    connect(&model_, &FeedbackModel::changed, this, &FeedbackView::refresh);
    // message_ must exist by now: the first refresh() builds the step, and tones and text are both
    // written to that label on the way.
    refresh();
    applyTones();
}

// The application outlives the form. Were the connection still there while the base destructor
// deletes the inputs, a focus move could run focusChanged() on a bound_ that is already gone.
FeedbackView::~FeedbackView() { disconnect(qApp, nullptr, this, nullptr); }

void FeedbackView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hidden input cannot take the focus; the step asks for it again here.
    if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { focusFirst(); });
    // Runs on spontaneous shows too, those that come from the window system, while the focus is
    // then left where it was.
    model_.checkIdentity();
}

void FeedbackView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // syncing_ keeps a palette change that arrives while applyTones() is painting from starting it
    // again.
    if (event->type() == QEvent::PaletteChange && !syncing_) applyTones();
}

void FeedbackView::applyTones() {
    syncing_ = true;
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("secondary").toBool()) paint(label, Tone::inkContext());
    for (QCheckBox* box : findChildren<QCheckBox*>()) paint(box, Tone::inkContext());
    // The hints are made with "secondary" false, so the first loop passes them by and they get
    // their fainter tone here.
    for (QLabel* hint : findChildren<QLabel*>("optionalHint")) paint(hint, Tone::faded(Tone::inkContext(), 0.7));
    paint(message_, Tone::alarm());
    syncing_ = false;
}

void FeedbackView::refresh() {
    const FeedbackModel::Step step = model_.step();
    // The report's fields depend on its type, so a new type rebuilds the step though its kind is
    // the same: from "bug" to "feature", "What actually happened" gives way to "Why it matters".
    // In other steps the type is ignored.
    const bool typeChanged = step.kind == Kind::report && model_.draft().type != shownType_;
    if (!shownStep_ || *shownStep_ != step || typeChanged) rebuildStep();
    const std::optional<Sentence> message = model_.shownMessage();
    message_->setVisible(message.has_value());
    message_->setText(message ? wrapped(*message, message_->font()) : QString());
    // Only some steps have a primary button or a sender line; rebuildStep() sets both pointers to
    // null before it builds, hence the checks.
    if (primary_) primary_->setEnabled(!model_.busy());
    if (sendingAs_) sendingAs_->setText(model_.sendingAsLine());
    syncInputs();
}

void FeedbackView::rebuildStep() {
    // The rebuild may be started by a signal from a button or input inside this very area, which
    // must still exist when its handler returns. So the area is hidden at once and deleted later,
    // from the event loop.
    if (stepArea_) {
        stepArea_->hide();
        stepArea_->deleteLater();
    }
    // The old widgets live on for a while after deleteLater(), so everything that refers to them
    // is dropped before the new step fills these again.
    bound_.clear();
    primary_ = nullptr;
    sendingAs_ = nullptr;
    heldOnFocus_.reset();
    shownStep_ = model_.step();
    shownType_ = model_.draft().type;

    stepArea_ = new QWidget(this);
    // The column is 520 points wide whatever its texts ask for; wrapped
    // texts alone would make it narrower.
    stepArea_->setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(stepArea_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    switch (shownStep_->kind) {
    case Kind::email: buildEmailStep(column); break;
    case Kind::code: buildCodeStep(column); break;
    case Kind::report: buildReportStep(column); break;
    case Kind::sending: buildSendingStep(column); break;
    case Kind::filed: buildFiledStep(column, shownStep_->filedId); break;
    case Kind::queued: buildQueuedStep(column); break;
    }
    outer_->addWidget(stepArea_);
    // The builders leave labels, boxes and hints without their tones, so each rebuild has to end
    // with this.
    applyTones();
    focusFirst();
}

// Gives the focus to the input the step waits for: the email or the title while it is empty, the
// code in any case. With none to fill, the form itself takes the focus, so that the next Escape
// closes it. shownStep_ must be set, which the constructor's refresh() sees to.
void FeedbackView::focusFirst() {
    std::optional<Field> target;
    if (shownStep_->kind == Kind::email && model_.email().empty()) target = Field::email;
    if (shownStep_->kind == Kind::code) target = Field::code;
    if (shownStep_->kind == Kind::report && model_.draft().title.empty()) target = Field::title;
    if (!target) {
        if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
        setFocus();
        return;
    }
    if (QWidget* w = input(*target)) w->setFocus();
}

// Finds the current step's input for a field. It is null when the step has built none, as for
// Field::useCase in a bug report.
QWidget* FeedbackView::input(Field field) const {
    for (const Bound& b : bound_)
        if (b.field == field) return b.widget;
    return nullptr;
}

std::string FeedbackView::value(Field field) const {
    const FeedbackDraft& d = model_.draft();
    switch (field) {
    case Field::email: return model_.email();
    case Field::name: return model_.name();
    case Field::code: return model_.code();
    case Field::title: return d.title;
    case Field::whereText: return d.whereText;
    case Field::expected: return d.expected;
    case Field::actual: return d.actual;
    case Field::useCase: return d.useCase;
    }
    return {};
}

// The counterpart of value(): both must reach the same place for a field, or syncInputs() would
// put the model's other text over what was typed.
void FeedbackView::setValue(const std::string& text, Field field) {
    switch (field) {
    case Field::email: return model_.setEmail(text);
    case Field::name: return model_.setName(text);
    case Field::code: return model_.setCode(text);
    case Field::title: return model_.editDraft([&](FeedbackDraft& d) { d.title = text; });
    case Field::whereText: return model_.editDraft([&](FeedbackDraft& d) { d.whereText = text; });
    case Field::expected: return model_.editDraft([&](FeedbackDraft& d) { d.expected = text; });
    case Field::actual: return model_.editDraft([&](FeedbackDraft& d) { d.actual = text; });
    case Field::useCase: return model_.editDraft([&](FeedbackDraft& d) { d.useCase = text; });
    }
}

// Writes only where the texts differ. Setting an equal text would still move the cursor and clear
// the undo history, in the middle of typing whenever the model reports a change.
void FeedbackView::syncInputs() {
    for (const Bound& b : bound_) {
        const QString want = q(value(b.field));
        if (auto* line = qobject_cast<QLineEdit*>(b.widget)) {
            if (line->text() != want) line->setText(want);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(b.widget)) {
            if (edit->toPlainText() != want) edit->setPlainText(want);
        }
    }
}

// Notes the model's value as an input gains the focus, for escape() to put back. Focus on anything
// else, or on nothing (null), forgets it.
void FeedbackView::focusChanged(QWidget* now) {
    for (const Bound& b : bound_) {
        if (b.widget == now) {
            heldOnFocus_ = {b.field, value(b.field)};
            return;
        }
    }
    heldOnFocus_.reset();
}

// In an input, Escape undoes the edit and leaves the input; with no input focused, it closes the
// form. A title that read "Crash" when it gained the focus and now reads "Crash on save" goes back
// to "Crash", and a second Escape closes.
void FeedbackView::escape() {
    QWidget* focused = QApplication::focusWidget();
    const Bound* bound = nullptr;
    for (const Bound& b : bound_)
        if (b.widget == focused) bound = &b;
    if (!bound) {
        if (close_) close_();
        return;
    }
    // The value is put back before the focus is cleared, because losing the focus runs
    // focusChanged(), which empties heldOnFocus_.
    if (heldOnFocus_ && heldOnFocus_->first == bound->field) setValue(heldOnFocus_->second, bound->field);
    focused->clearFocus();
    setFocus();
    heldOnFocus_.reset();
}

QLineEdit* FeedbackView::lineEdit(Field f) {
    auto* line = new QLineEdit;
    FieldDrops::refuseFiles(line);
    line->setText(q(value(f)));
    // textEdited comes from the user's changes only, so the setText() in syncInputs() is not
    // written back to the model.
    connect(line, &QLineEdit::textEdited, this, [this, f](const QString& text) { setValue(text.toStdString(), f); });
    bound_.push_back({f, line});
    return line;
}

QPlainTextEdit* FeedbackView::editor(Field f) {
    auto* edit = new QPlainTextEdit;
    FieldDrops::refuseFiles(edit);
    edit->setFont(face(13, W::regular));
    edit->setFixedHeight(64);
    // Tab moves on to the next input instead of being typed into the text.
    edit->setTabChangesFocus(true);
    edit->setPlainText(q(value(f)));
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, f] {
        // textChanged also fires for the setPlainText() in syncInputs(). By then the text equals
        // the model's, so the comparison ends the round trip here.
        if (edit->toPlainText() != q(value(f))) setValue(edit->toPlainText().toStdString(), f);
    });
    bound_.push_back({f, edit});
    return edit;
}

QWidget* FeedbackView::field(const ShownText& label, bool optional, QWidget* content) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(plainLabel(label, face(11, W::medium), true));
    if (optional) {
        // The row has no spacing, so the two leading spaces set the hint apart from its label. It
        // is a label of its own so that applyTones() can find it by name and tint it differently.
        QLabel* hint = plainLabel("  optional", face(11, W::medium), false);
        hint->setObjectName("optionalHint");
        line->addWidget(hint);
    }
    line->addStretch(1);
    column->addLayout(line);
    column->addWidget(content);
    return box;
}

QLabel* FeedbackView::note(const ShownText& text) { return plainLabel(text, face(12, W::regular), true); }

QLabel* FeedbackView::waitingNote() {
    const int waiting = model_.waiting();
    // Null tells the caller to add nothing. One report gets the singular sentence; 3 give "3
    // earlier reports are waiting to send."
    if (waiting <= 0) return nullptr;
    return note(waiting == 1 ? ShownText("One earlier report is waiting to send.")
                             : ShownText::number(waiting) + " earlier reports are waiting to send.");
}

QWidget* FeedbackView::buttons(const QString& title, std::function<void()> action) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* cancel = roomyButton(tr("Cancel"));
    // In a dialog an auto-default button takes over Return when it has the focus; with this off,
    // Return stays with the primary button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (close_) close_();
    });
    layout->addWidget(cancel);
    // Doubled, so that an '&' in the title is drawn and not taken as the mark of a key: "A & B"
    // goes in as "A && B".
    primary_ = roomyButton(QString(title).replace('&', "&&"));
    primary_->setDefault(true);
    primary_->setEnabled(!model_.busy());
    connect(primary_, &QPushButton::clicked, this, [this, action] {
        // Asked again at the click, since the button's enabled state is only as fresh as the last
        // refresh().
        if (!model_.busy()) action();
    });
    layout->addWidget(primary_);
    return row;
}

QWidget* FeedbackView::linkButton(const QString& text, std::function<void()> action) {
    auto* link = new QPushButton(text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(face(12, W::regular));
    link->setAutoDefault(false);
    link->setStyleSheet("QPushButton { border: none; padding: 0; color: palette(link); text-align: left; }");
    connect(link, &QPushButton::clicked, this, action);
    return link;
}

void FeedbackView::buildEmailStep(QVBoxLayout* column) {
    column->addWidget(note(model_.keepsAddress()
                               ? ShownText("The first time, we confirm your email address with a six-digit code. After "
                                           "that, every Kelvane app on this computer sends straight through.")
                               : "The first time, we confirm your email address with a six-digit code. With no "
                                 "keyring on this computer, the confirmed address lasts until " +
                                     ShownText::name(model_.config().appName) + " quits."));
    column->addWidget(field("Email", false, lineEdit(Field::email)));
    column->addWidget(field("Your name", true, lineEdit(Field::name)));
    if (QLabel* waiting = waitingNote()) column->addWidget(waiting);
    column->addWidget(buttons(tr("Email Me a Code"), [this] { model_.askForCode(); }));
    // input() finds the two only because lineEdit() has bound them above. Return goes through the
    // button's click, so it is held to the same enabled and busy checks as the mouse.
    for (QWidget* w : {input(Field::email), input(Field::name)})
        connect(static_cast<QLineEdit*>(w), &QLineEdit::returnPressed, this, [this] {
            if (primary_ && primary_->isEnabled()) primary_->click();
        });
}

void FeedbackView::buildCodeStep(QVBoxLayout* column) {
    // Made empty first, because wrapped() has to measure with the font the label really has.
    QLabel* sent = note({});
    sent->setText(wrapped(model_.codeNote(), sent->font()));
    column->addWidget(sent);
    QLineEdit* code = lineEdit(Field::code);
    code->setFont(face(18, W::medium));
    connect(code, &QLineEdit::returnPressed, this, [this] {
        if (primary_ && primary_->isEnabled()) primary_->click();
    });
    column->addWidget(field("Code", false, code));
    auto* links = new QHBoxLayout;
    links->setSpacing(14);
    links->addWidget(linkButton(tr("Send a New Code"), [this] {
        // askForCode() takes no address, so the pending one is put back as the email before it is
        // called.
        model_.setEmail(model_.pendingEmail());
        model_.askForCode();
    }));
    links->addWidget(linkButton(tr("Use a Different Address"), [this] { model_.useDifferentAddress(); }));
    links->addStretch(1);
    column->addLayout(links);
    column->addWidget(buttons(tr("Confirm"), [this] { model_.confirmCode(); }));
}

// Counts the lines that hold at least one character. "a\n\nb\n" gives 2: the blank line has end ==
// start, and so has the empty rest after the last newline. An empty log gives 0.
ShownText FeedbackView::lineCountText(const std::string& log) {
    int lines = 0;
    size_t start = 0;
    while (start <= log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (end > start) ++lines;
        start = end + 1;
    }
    return "The app's recent log (" + ShownText::number(lines) + " lines)";
}

void FeedbackView::buildReportStep(QVBoxLayout* column) {
    const FeedbackDraft& d = model_.draft();
    auto* sender = new QHBoxLayout;
    sender->setSpacing(6);
    // One line, cut with "…" where the column ends; its tip gives it whole.
    auto* sendingAs = new ToneLabel(ShownText(), face(12, W::regular), Tone::inkContext);
    sendingAs->setFit(ToneLabel::Fit::elide);
    sendingAs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new CutLineTip(sendingAs);
    sendingAs_ = sendingAs;
    sender->addWidget(sendingAs_);
    if (!model_.signedInToApp())
        sender->addWidget(linkButton(tr("Use a Different Address"), [this] { model_.useDifferentAddress(); }));
    sender->addStretch(1);
    column->addLayout(sender);

    auto* segments = new SegmentedPicker;
    int id = 0;
    for (const TypeSegment& s : typeSegments()) {
        auto* button = segments->addSegment(s.title, id++);
        button->setChecked(d.type == s.value);
        button->setObjectName(QStringLiteral("type-") + s.value);
        std::string value = s.value;
        // clicked is not emitted by the setChecked() above, so building the picker does not edit
        // the draft.
        connect(button, &QPushButton::clicked, this,
                [this, value] { model_.editDraft([&](FeedbackDraft& draft) { draft.type = value; }); });
    }
    column->addWidget(segments);

    column->addWidget(field("Title", false, lineEdit(Field::title)));
    column->addWidget(field("Where in the app", true, lineEdit(Field::whereText)));
    column->addWidget(field(d.type == "feature" ? ShownText("What you'd like to happen") : ShownText("What you expected"),
                            true, editor(Field::expected)));
    // A bug adds this editor and a feature the next one; the other types get neither. The choice
    // is made once per build, which is why refresh() rebuilds on a change of type.
    if (d.type == "bug") column->addWidget(field("What actually happened", true, editor(Field::actual)));
    if (d.type == "feature") column->addWidget(field("Why it matters", true, editor(Field::useCase)));

    auto* attachments = new QVBoxLayout;
    attachments->setSpacing(6);
    attachments->addWidget(plainLabel("Sent with your report", face(11, W::medium), true));
    // Adds one choice of what to send, tied to a flag of the draft through a member pointer. With
    // a thumbnail the box carries no text: the words follow the picture as a caption that can
    // wrap, where a check box would keep them on one line.
    auto toggle = [this, attachments](const ShownText& text, bool on, bool FeedbackDraft::* flag, QWidget* thumb) {
        // A check box reads "&" as its key's mark: the text shows it as itself.
        auto* box = new QCheckBox(thumb ? QString() : shownText(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setFont(face(12, W::regular));
        // Set before toggled is connected; otherwise showing the stored state would count as an
        // edit of the draft.
        box->setChecked(on);
        connect(box, &QCheckBox::toggled, this,
                [this, flag](bool checked) { model_.editDraft([&](FeedbackDraft& d) { d.*flag = checked; }); });
        if (!thumb) return attachments->addWidget(box);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(box);
        row->addWidget(thumb);
        // The caption takes the rest of the row, so it wraps only when it must.
        row->addWidget(note(text), 1);
        attachments->addLayout(row);
    };
    // The system's and the machine's own names, as another system words them.
    toggle(ShownText::name(model_.details()), d.includeDetails, &FeedbackDraft::includeDetails, nullptr);
    QImage picture;
    // The row appears only when the bytes decode to a picture; a missing or unreadable one leaves
    // it out.
    if (model_.screenshot() && picture.loadFromData(*model_.screenshot()) && !picture.isNull()) {
        auto* thumb = new QLabel;
        // At a pixel ratio of 2, 96 pixels show 48 points high. The width keeps the picture's
        // shape: 1920 by 1080 becomes about 171 by 96 pixels.
        QPixmap scaled = QPixmap::fromImage(picture.scaledToHeight(96, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(2);
        thumb->setPixmap(scaled);
        thumb->setFrameShape(QFrame::Box);
        thumb->setObjectName("screenshotThumb");
        toggle("A picture of the window you were in", d.includeScreenshot, &FeedbackDraft::includeScreenshot, thumb);
    }
    if (model_.log()) toggle(lineCountText(*model_.log()), d.includeLog, &FeedbackDraft::includeLog, nullptr);
    column->addLayout(attachments);
    if (QLabel* waiting = waitingNote()) column->addWidget(waiting);
    column->addSpacing(4);
    column->addWidget(buttons(tr("Send"), [this] { model_.send(); }));
    // Return sends from the title only: "Where in the app" has no such connection, and in the
    // editors Return begins a new line.
    connect(static_cast<QLineEdit*>(input(Field::title)), &QLineEdit::returnPressed, this, [this] {
        if (primary_ && primary_->isEnabled()) primary_->click();
    });
}

// This step binds no input and sets no primary button, so focusFirst() puts the focus on the form
// and Escape closes it.
void FeedbackView::buildSendingStep(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    auto* spinner = new QProgressBar;
    // A range from 0 to 0 makes the bar show activity without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(16, 16);
    row->addWidget(spinner);
    row->addWidget(plainLabel("Sending\u2026", face(13, W::regular), true));
    row->addStretch(1);
    auto* box = new QWidget;
    box->setMinimumHeight(80);
    box->setLayout(row);
    column->addWidget(box);
}

void FeedbackView::buildFiledStep(QVBoxLayout* column, int64_t id) {
    column->setSpacing(14);
    column->addWidget(plainLabel("Thanks. It's in, as #" + ShownText::number(id) + ".", face(14, W::medium), false));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* another = roomyButton(tr("Send Another"));
    another->setAutoDefault(false);
    connect(another, &QPushButton::clicked, this, [this] { model_.sendAnother(); });
    row->addWidget(another);
    // Kept out of primary_, here and in the queued step, so refresh() does not disable it while
    // the model is busy.
    auto* close = roomyButton(tr("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (close_) close_();
    });
    row->addWidget(close);
    column->addLayout(row);
}

void FeedbackView::buildQueuedStep(QVBoxLayout* column) {
    column->setSpacing(14);
    column->addWidget(note("No internet connection right now. Your report is kept on this computer and sends by "
                           "itself when you're back online."));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = roomyButton(tr("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (close_) close_();
    });
    row->addWidget(close);
    column->addLayout(row);
}

// Gathers the texts of the current step's labels and buttons. The header and the message lie
// outside stepArea_ and are left out.
std::vector<QString> FeedbackView::shownTexts() const {
    std::vector<QString> texts;
    for (QWidget* w : stepArea_->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the form did, so the texts are found even before
        // the form is on screen. The call wants a non-const pointer, hence the cast; nothing is
        // changed through it.
        if (!w->isVisibleTo(const_cast<FeedbackView*>(this))) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) texts.push_back(l->text());
        // A button's text comes as it was set, with an '&' still doubled. The screenshot's check
        // box has none and is passed over; its caption is listed as a label.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) texts.push_back(b->text());
    }
    return texts;
}

}  // namespace rigmere
