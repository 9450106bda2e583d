/*
 * Turns file types into the filter strings of a Qt file dialog.
 */
#include "windows/common/OpenFilters.h"

namespace rigmere {

QStringList openNameFilters(const QList<FileType>& types) {
    QStringList filters;
    if (types.size() > 1) {
        QStringList descriptions;
        QStringList patterns;
        for (const FileType& type : types) {
            descriptions << type.description;
            patterns << (type.suffix.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + type.suffix);
        }
        // PDF and CSV types give "PDF document, Comma-separated values (*.pdf *.csv)"; a type
        // without a suffix contributes "*".
        filters << descriptions.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    // No types leave the list empty.
    for (const FileType& type : types) filters << type.nameFilter();
    return filters;
}

}  // namespace rigmere
