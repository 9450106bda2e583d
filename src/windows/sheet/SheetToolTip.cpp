/*
 * Escapes the text before wrapping it, so only the paragraph's tags are markup.
 */
#include "windows/sheet/SheetToolTip.h"

namespace rigmere::SheetToolTip {

QString richText(const QString& plain) {
    return QStringLiteral("<p style=\"white-space:pre\">") + plain.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace rigmere::SheetToolTip
