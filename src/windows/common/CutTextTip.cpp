#include "windows/common/CutTextTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "windows/common/LaidText.h"

namespace rigmere::CutTextTip {

QString markup(const QString& plain) {
    QString shown = plain;
    if (shown.size() > mostShown) {
        qsizetype end = mostShown;
        // Never between the two halves of a surrogate pair.
        if (shown.at(end - 1).isHighSurrogate()) --end;
        shown = shown.left(end) + QChar(0x2026);
    }
    // A paragraph makes Qt read the tip as markup whatever it holds.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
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
