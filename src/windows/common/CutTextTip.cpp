#include "windows/common/CutTextTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "windows/common/LaidText.h"

namespace rigmere::CutTextTip {

QString markup(const QString& plain) {
    // A paragraph makes Qt read the tip as markup whatever it holds.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + plain.toHtmlEscaped() + QStringLiteral("</p>");
}

std::optional<QString> ifCut(const LaidText& laid, const QString& whole) {
    if (!laid.isCut()) return std::nullopt;
    return whole;
}

bool show(const QHelpEvent& event, QWidget* over, const std::optional<QString>& tip) {
    if (tip && !tip->isEmpty()) QToolTip::showText(event.globalPos(), markup(*tip), over);
    else QToolTip::hideText();
    return true;
}

}  // namespace rigmere::CutTextTip
