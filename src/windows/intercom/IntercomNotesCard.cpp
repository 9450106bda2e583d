/*
 * Builds the notes card and keeps it in step with the shared notes store. An edit in either field
 * takes the store's current notes, changes one member and sets the whole back. The store's
 * observer calls refresh, which writes the store's texts into the fields and renews the problem
 * line and the export link. The store is thus the one place the notes live, and the fields only
 * mirror it.
 */
#include "windows/intercom/IntercomNotesCard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/DraftedField.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/GrowingTextField.h"
#include "windows/common/LinkButton.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/intercom/model/IntercomOverviewModel.h"

namespace rigmere {
namespace {

using Card = IntercomNotesCardModel;

// A note as typed, for its field to edit.
QString typed(const std::string& s) { return QString::fromStdString(s); }

// Both labels have the same width, so that the two fields start at the same left edge.
ToneLabel* fieldLabel(const ShownText& text) {
    auto* label = new ToneLabel(text, Faces::sans(12.5), Tone::inkContext);
    label->setFixedWidth(82);
    return label;
}

}  // namespace

IntercomNotesCard::IntercomNotesCard(std::shared_ptr<NotesStore> notes, std::string systemName, bool kept,
                                     std::function<void()> exportNotes, std::function<void()> importNotes,
                                     QWidget* parent)
    : QWidget(parent), notes_(std::move(notes)), systemName_(std::move(systemName)), kept_(kept) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(new DraftLabel(Card::caption, Tone::inkFaint, 9.5), 0, Qt::AlignBaseline);
    heading->addStretch(1);
    // Without this both links stay null, so exportLink and importLink return null and refresh has
    // to test for it.
    if (kept_) {
        import_ = new LinkButton(Card::importTitle, Faces::sans(11.5));
        CutTextTip::set(import_, Card::importToolTip);
        // The callback may be empty, so it is tested at the click.
        connect(import_, &QAbstractButton::clicked, this, [importNotes] {
            if (importNotes) importNotes();
        });
        export_ = new LinkButton(Card::exportTitle, Faces::sans(11.5));
        connect(export_, &QAbstractButton::clicked, this, [exportNotes] {
            if (exportNotes) exportNotes();
        });
        heading->addWidget(import_, 0, Qt::AlignBaseline);
        heading->addWidget(export_, 0, Qt::AlignBaseline);
    }
    stack->addLayout(heading);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    nameRow->addWidget(fieldLabel(Card::showNameLabel), 0, Qt::AlignBaseline);
    showName_ = new QLineEdit;
    showName_->setFont(Faces::sans(13));
    draftedField(showName_);
    FieldEscape::install(showName_, FieldEscape::Text::kept);
    // textEdited comes only from the user's typing, not from setText, so refresh can fill the
    // field without writing back to the store.
    connect(showName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Starting from the store's own notes keeps the other field's text, which this edit must
        // not lose.
        FileNotes changed = notes_->notes();
        changed.showName = text.toStdString();
        notes_->setNotes(std::move(changed));
    });
    nameRow->addWidget(showName_, 1, Qt::AlignBaseline);
    stack->addLayout(nameRow);

    auto* aboutRow = new QHBoxLayout;
    aboutRow->setSpacing(10);
    auto* aboutLabel = new QWidget;
    auto* aboutLabelColumn = new QVBoxLayout(aboutLabel);
    // The field beside it grows downwards, so the label stays at the top, with a small margin to
    // bring it down towards the first line of text.
    aboutLabelColumn->setContentsMargins(0, 5, 0, 0);
    aboutLabelColumn->addWidget(fieldLabel(Card::aboutLabel));
    aboutRow->addWidget(aboutLabel, 0, Qt::AlignTop);
    about_ = new GrowingTextField(Faces::sans(13), 4, 10, Card::aboutPlaceholder);
    FieldEscape::install(about_, FieldEscape::Text::kept);
    about_->edited = [this](const QString& text) {
        FileNotes changed = notes_->notes();
        changed.text = text.toStdString();
        notes_->setNotes(std::move(changed));
    };
    aboutRow->addWidget(about_, 1, Qt::AlignTop);
    stack->addLayout(aboutRow);

    // The placeholder and the keeping line are set from this once; refresh does not touch them
    // again.
    const Card words = Card::of(notes_->notes(), notes_->problem(), systemName_, kept_);
    showName_->setPlaceholderText(shownText(words.showNamePlaceholder));
    auto* keeping = new ToneLabel(words.keeping, Faces::sans(11), Tone::inkFaint);
    keeping->setWordWrap(true);
    stack->addWidget(keeping);
    problem_ = new ToneLabel(ShownText(), Faces::sans(11.5), Tone::warn);
    problem_->setWordWrap(true);
    stack->addWidget(problem_);
    stack->addStretch(1);

    // Added last, because refresh writes to the fields and the problem label, which must exist by
    // then. The direct call below fills them for the first time.
    observer_ = notes_->addObserver([this] { refresh(); });
    refresh();
}

// The store is shared and may outlive the card; an observer left behind would call refresh on a
// destroyed widget.
IntercomNotesCard::~IntercomNotesCard() { notes_->removeObserver(observer_); }

void IntercomNotesCard::refresh() {
    const Card words = Card::of(notes_->notes(), notes_->problem(), systemName_, kept_);
    if (export_) {
        export_->setEnabled(words.exportEnabled);
        CutTextTip::set(export_, words.exportToolTip);
    }
    problem_->setText(words.problem);
    // Hidden when empty, so that the layout gives it no room.
    problem_->setVisible(!words.problem.empty());
    // Only a different text is set: the field being typed in keeps its cursor.
    const QString showName = typed(notes_->notes().showName);
    if (showName_->text() != showName) showName_->setText(showName);
    about_->setText(typed(notes_->notes().text));
}

void IntercomNotesCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::cell());
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    // A one-pixel pen is centred on its path, so the half-pixel inset makes it fill whole pixels
    // inside the widget: at a width of 200 the sides run at 0.5 and 199.5 and cover the first and
    // last pixel columns.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
