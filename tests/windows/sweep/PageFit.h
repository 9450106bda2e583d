#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QWidget;

// Whether a page fits its window and whether its tips are bounded: the
// checks of the sweep that opens every page at the least window size, kept
// apart so that each can be shown to catch what it looks for.
namespace rigmere::test::fit {

// One thing found wrong on a page, and the widget it was found on.
struct Finding {
    std::string where;  // the widget's class, and its text when it has one
    std::string what;
};

// A scroll area that may scroll sideways without fault: a drawing or map
// pans by design, and a table whose fixed columns are wider than the page is
// listed by the sweep with why.
using Pans = std::function<bool(const QAbstractScrollArea&)>;

// Scroll areas in view whose content is wider than they are, whether a bar
// shows it or the content is cut.
std::vector<Finding> sidewaysScrolling(QWidget& root, const Pans& pans);

// Widgets in view that a layout places over one another: two items of one
// layout (or of layouts nested in it) whose boxes cross, as when a row of
// fixed-width controls is given less than it needs.
std::vector<Finding> overlappingWidgets(QWidget& root);

// Texts a widget paints over one another on a line, by more than a point,
// as when a column's text runs on under the next column's; drawings and
// maps (`pans`) are let be. (Texts that merely touch are not told apart
// from one text that a fallback font paints in pieces.)
std::vector<Finding> overlappingTexts(QWidget& root, const Pans& pans);

// Widgets in view that run past the right edge of what holds them, outside
// any scroll area, so their ends are cut away.
std::vector<Finding> cutAtTheSide(QWidget& root, const Pans& pans);

// Why a tip, as a widget, an item or a shown tip holds it, is not the
// cut-text tip's: plain text escaped into lines of at most the wrap width,
// at most so many lines. None for a bounded tip (an empty tip is none).
std::optional<std::string> unboundedTip(const QString& tip);

// Every tip `root` holds (widgets' own, items' tip texts) and every tip its
// widgets show when the pointer rests on a grid of points over it (`step`
// points apart), each that fails unboundedTip. The tips shown are added to
// `shown` when given.
std::vector<Finding> unboundedTips(QWidget& root, int step = 24, std::vector<QString>* shown = nullptr);

std::string describe(const std::vector<Finding>& findings);

}  // namespace rigmere::test::fit
