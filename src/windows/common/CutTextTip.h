#pragma once
#include <QRect>
#include <QString>
#include <optional>

#include "util/ShownText.h"

class QHelpEvent;
class QWidget;

namespace rigmere {

class LaidText;

// The tooltip that gives a cut text whole: a table cell, caption or note
// that shows its text shortened ("…", or fewer lines than it needs) shows
// the whole text when the pointer rests on it, and a text shown whole has no
// tip of its own. Every tip of the windows goes through here, a control's
// help text as well, so tips read alike and none grows wider or taller than
// the bounds below, whatever a file's names hold.
namespace CutTextTip {

// The width a tip's lines wrap at: some 70 characters of the tip's face, a
// measure a person reads comfortably, whatever the length of the text.
inline constexpr double wrapWidth = 480;
// The most a tip holds: a file's text may run to hundreds of thousands of
// characters, and a tip taller than a screen helps nobody and costs a
// layout of it on every hover. Past either bound the tip ends with "…".
inline constexpr qsizetype mostCharacters = 3000;
inline constexpr int mostLines = 60;

// The tip's markup for a plain text: escaped (a name like "<b>x</b>" keeps
// its brackets, "&" stays "&"), its line breaks and runs of blanks kept,
// wrapped at wrapWidth in the tip's face (inside a word when a word is
// longer), and cut after mostCharacters or mostLines. An empty text gives
// an empty tip, which Qt shows as none.
QString markup(const QString& plain);

// A widget's own tip: `plain` through markup().
void set(QWidget* widget, const ShownText& plain);

// The whole text when `laid` (the text as painted) is cut; none otherwise.
std::optional<ShownText> ifCut(const LaidText& laid, const ShownText& whole);

// Answers a tooltip event: shows `tip` at the pointer when set, hides any tip
// otherwise. Always handles the event. A tip given an `area` (in `over`'s
// coordinates) goes once the pointer leaves it.
bool show(const QHelpEvent& event, QWidget* over, const std::optional<ShownText>& tip, const QRect& area = {});

}  // namespace CutTextTip

}  // namespace rigmere
