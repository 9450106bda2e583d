/*
 * Makes a page's content anew whenever its search query or its checkbox changes. The constructor
 * finds the checkbox inside the heading just built and ties its toggled signal to setShowUnused.
 * Both setters store the new value before rebuild, which empties the page and has the subclass's
 * fill read it.
 */
#include "windows/console/ConsoleTogglePage.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {
namespace {

// The title, then the checkbox at the right.
QWidget* headingOf(const ShownText& title, const ShownText& subtitle) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitle(title, subtitle), 1);
    auto* box = new QCheckBox;
    box->setFont(Faces::sans(12));
    layout->addWidget(box, 0, Qt::AlignTop);
    return row;
}

}  // namespace

ConsoleTogglePage::ConsoleTogglePage(const ShownText& title, const ShownText& subtitle, Query query, QWidget* parent)
    : PageFrame(headingOf(title, subtitle), parent), query_(std::move(query)) {
    unusedBox_ = heading()->findChild<QCheckBox*>();
    connect(unusedBox_, &QCheckBox::toggled, this, [this](bool on) { setShowUnused(on); });
}

void ConsoleTogglePage::setUnusedLabel(const ShownText& text) {
    // A label is never read as a shortcut mark.
    unusedBox_->setText(shownText(text).replace('&', QStringLiteral("&&")));
}

void ConsoleTogglePage::setShowUnused(bool on) {
    if (on == showUnused_) return;
    showUnused_ = on;
    // Ticking the box emits toggled, which calls this method again; showUnused_ is already set, so
    // that inner call returns at once and the content is rebuilt once, not twice.
    if (unusedBox_->isChecked() != on) unusedBox_->setChecked(on);
    rebuild();
}

void ConsoleTogglePage::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    rebuild();
}

void ConsoleTogglePage::rebuild() {
    clearContent();
    fill();
}

}  // namespace rigmere
