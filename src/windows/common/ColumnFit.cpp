#include "windows/common/ColumnFit.h"

#include <QHeaderView>
#include <cmath>

#include "windows/common/LaidText.h"
#include "windows/common/LatinWidth.h"

namespace rigmere {

namespace {

// A column shares out the room of a window, so a text wider than any screen
// needs no truer figure: past this width the columns come out the same.
constexpr double widerThanAnyScreen = 20000;
// How much of a long text is shaped to find it that wide.
constexpr qsizetype measuredFirst = 4096;

}  // namespace

double neededLineWidth(const QString& text, const QFont& font) {
    if (text.isEmpty()) return 0;
    return neededLineWidth(text, font, *LatinWidth::of(font));
}

double neededLineWidth(const QString& text, const QFont& font, const LatinWidth& quick) {
    if (text.isEmpty()) return 0;
    if (text.size() > measuredFirst) {
        const double first = neededLineWidth(text.first(measuredFirst), font, quick);
        if (first >= widerThanAnyScreen) return first;
    }
    const QByteArray utf8 = text.toUtf8();
    if (const auto estimate = quick.estimate(std::string_view(utf8.constData(), size_t(utf8.size()))))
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
