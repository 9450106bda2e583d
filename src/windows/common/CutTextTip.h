#pragma once
#include <QString>
#include <optional>

class QHelpEvent;
class QWidget;

namespace rigmere {

class LaidText;

// The tooltip that gives a cut text whole: a table cell, caption or note
// that shows its text shortened ("…", or fewer lines than it needs) shows
// the whole text when the pointer rests on it, and a text shown whole has no
// tip of its own. Every table goes through here, so the tips read alike.
namespace CutTextTip {

// The tip's markup for a plain text: escaped (a name like "<b>x</b>" keeps
// its brackets, "&" stays "&"), its line breaks and runs of blanks kept, and
// wrapped at the tip's width.
QString markup(const QString& plain);

// The whole text when `laid` (the text as painted) is cut; none otherwise.
std::optional<QString> ifCut(const LaidText& laid, const QString& whole);

// Answers a tooltip event: shows `tip` (plain text) at the pointer when set,
// hides any tip otherwise. Always handles the event.
bool show(const QHelpEvent& event, QWidget* over, const std::optional<QString>& tip);

}  // namespace CutTextTip

}  // namespace rigmere
