/*
 * Paints a name and an optional second text on one line, and shows both whole as a tip when either
 * is cut. setTexts measures each text once and keeps the widths; shares then divides the present
 * width between them whenever painting, the cut test or the tip needs it, so nothing has to be
 * updated on a resize.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/DeviceTitle.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double gap = 10;
// Less room than this for the maker shows none of it: a word or two at least.
constexpr double leastMaker = 48;


}  // namespace

DeviceTitle::DeviceTitle(QWidget* parent)
    : QWidget(parent), nameFont_(face(24, Faces::Weight::semibold)), makerFont_(face(15, Faces::Weight::regular)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DeviceTitle::setTexts(const ShownText& name, const ShownText& makerModel, const Query& query) {
    nameText_ = name;
    makerText_ = makerModel;
    name_ = shownText(name);
    maker_ = shownText(makerModel);
    nameMark_ = highlightRange(name.text(), query);
    makerMark_ = highlightRange(makerModel.text(), query);
    nameWidth_ = std::ceil(textWidth(name_, nameFont_));
    // An empty maker counts as 0 wide, which also drops the gap from the size hint.
    makerWidth_ = maker_.isEmpty() ? 0 : std::ceil(textWidth(maker_, makerFont_));
    // The size hint depends on the texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

TitleLine DeviceTitle::shares() const { return shareTitleLine(nameWidth_, makerWidth_, gap, width(), leastMaker); }

bool DeviceTitle::isCut() const {
    const TitleLine line = shares();
    return line.title < nameWidth_ || line.aside < makerWidth_;
}

QSize DeviceTitle::sizeHint() const {
    // A name 120 wide and a maker 80 wide ask for 120 + 10 + 80 + 1 = 211.
    const double whole = nameWidth_ + (makerWidth_ > 0 ? gap + makerWidth_ : 0);
    return {int(std::ceil(whole)) + 1, minimumSizeHint().height()};
}

QSize DeviceTitle::minimumSizeHint() const {
    // No least width, so a long name cannot keep the window from narrowing.
    return {0, int(std::ceil(QFontMetricsF(nameFont_).height()))};
}

std::optional<ShownText> DeviceTitle::toolTip() const {
    if (!isCut()) return std::nullopt;
    return makerText_.empty() ? nameText_ : nameText_ + "\n" + makerText_;
}

QString DeviceTitle::toolTipText() const { return shownText(toolTip().value_or(ShownText())); }

bool DeviceTitle::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    return CutTextTip::show(*static_cast<QHelpEvent*>(event), this, toolTip());
}

void DeviceTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TitleLine line = shares();
    const QFontMetricsF nameMetrics(nameFont_), makerMetrics(makerFont_);
    // Both stand on the name's baseline.
    const double baseline = nameMetrics.ascent();
    // One pixel over the share, so a text that just fits is not cut by rounding.
    const LaidText name(name_, nameFont_, line.title + 1, 1, nameMark_);
    name.paint(painter, QPointF(0, 0), Tone::ink());
    if (line.aside <= 0) return;
    const LaidText maker(maker_, makerFont_, line.aside + 1, 1, makerMark_);
    // With a name ascent of 22 and a maker ascent of 14, the maker starts 8 lower and the
    // baselines meet.
    maker.paint(painter, QPointF(line.title + gap, baseline - makerMetrics.ascent()), Tone::inkContext());
}

}  // namespace rigmere
