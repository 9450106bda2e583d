#pragma once
#include <QFont>
#include <QString>
#include <vector>

#include "windows/common/model/SpareWidth.h"

class QHeaderView;

namespace rigmere {

class LatinWidth;

// The width a text set on one line in a face needs, at least: Latin text is
// summed from its characters' advances with room for kerning to spare, any
// other text is shaped. Quick enough to ask of every cell of a long table:
// of a text wider than any screen, only enough is measured to show it is.
double neededLineWidth(const QString& text, const QFont& font);
// The same with the face's quick widths given: callable away from the
// window's thread, where the shared table of quick widths is not read.
double neededLineWidth(const QString& text, const QFont& font, const LatinWidth& quick);

// Gives a table's header sections the widths the spare-width rule shares
// out of `available` (the viewport's width): whole points, never below 1.
void fitSections(QHeaderView& header, const std::vector<SpareColumn>& columns, double available);

}  // namespace rigmere
