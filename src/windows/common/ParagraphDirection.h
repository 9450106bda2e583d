#pragma once
#include <Qt>

class QLabel;
class QPainter;

namespace rigmere {

// The direction every paragraph the windows show is laid out in: the
// windows' own (left to right), whatever the direction of the names in it.
// A name is isolated, so it keeps its own direction inside the paragraph;
// but Qt's text documents take a paragraph's direction from its first strong
// letter, isolates or not, and would lay out a paragraph that begins with a
// right-to-left name from the right edge of its column.
namespace ParagraphDirection {

// The windows' paragraph direction.
Qt::LayoutDirection ofWindows();

// Lays out a label's text in the windows' direction where the label lays it
// out as a text document (a selectable label, a tip's rich text); a label
// that draws plain text already finds its direction past the isolates.
// Cheap when there is nothing to change: the style calls it before each
// paint of a label.
void keep(QLabel& label);

// Sets the painter's direction for the text it draws next to the windows'.
void keep(QPainter& painter);

}  // namespace ParagraphDirection

}  // namespace rigmere
