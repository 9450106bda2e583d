#include "windows/common/ColumnFit.h"

#include <QHeaderView>
#include <cmath>

#include "windows/common/LaidText.h"
#include "windows/common/LatinWidth.h"

namespace rigmere {

double neededLineWidth(const QString& text, const QFont& font) {
    if (text.isEmpty()) return 0;
    const QByteArray utf8 = text.toUtf8();
    if (const auto estimate = LatinWidth::of(font)->estimate(std::string_view(utf8.constData(), size_t(utf8.size()))))
        return *estimate * 1.05 + 2;
    return textWidth(text, font);
}

void fitSections(QHeaderView& header, const std::vector<SpareColumn>& columns, double available) {
    const std::vector<double> widths = shareSpareWidth(columns, available);
    for (size_t i = 0; i < widths.size() && int(i) < header.count(); ++i) {
        const int width = std::max(1, int(std::floor(widths[i])));
        if (header.sectionSize(int(i)) != width) header.resizeSection(int(i), width);
    }
}

}  // namespace rigmere
