#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "ShownTexts.h"

class QWidget;

// The routes a sweep follows on a page beyond looking at it as it opens: it
// types in every search field, chooses every choice of every picker (so a
// comparison is read both ways), presses every button that opens something
// (a popover, a sheet), and rests the pointer all over the page as it
// opens and over each popover for their tips. After each step every top-level window then on
// screen is handed over to be read: the page, and what pops up over it (a
// popover, a tip, a menu, a completer). No list of places is kept here: a
// field, picker, button or popover added to a page is followed without a
// change to any test.
//
//     routes::follow(*visit.root, {{"Amp"}}, [&](const routes::Step& step) {
//         for (QWidget* window : step.windows) ...;   // heldTexts, paintedTexts
//         for (const HeldText& said : step.said) ...; // what an alert or panel said
//     });
namespace rigmere::test::routes {

// What one step of a route leaves on screen.
struct Step {
    // How it was reached: "typed "Amp" in rigmere::DanteWindow's search field".
    std::string name;
    // The windows to read: after a step that changes the page, every
    // top-level window then on screen, the page's first; after resting the
    // pointer, the tip that showed (the page under it is as it was).
    std::vector<QWidget*> windows;
    // Of those, the ones the step brought up over the page (popovers,
    // sheets, tips), which show all they hold within their own edges.
    std::vector<QWidget*> opened;
    // What the alerts and panels the step asked for said, each text once.
    std::vector<HeldText> said;
};

struct Plan {
    // Typed in each search field in turn, each replacing the one before;
    // the field is cleared after them.
    std::vector<QString> searches;
    // Points between the pointer's rests when looking for tips; 0: none.
    int tipStep = 40;
};

// Follows every route of the page `root` shows: the searches of the plan
// typed in each of its search fields, each choice of each picker, each
// button that opens a window, and the pointer's rests; `look` is handed
// each step. The page is left as the routes leave it (a picker back on its
// first choice, a field cleared); whatever a step opened is closed after
// it. Alerts and panels (the folder panel too) a step asks for are answered
// as a user who cancels would answer them, and what they said is in the
// step; Qt's folder panel is back in place after.
void follow(QWidget& root, const Plan& plan, const std::function<void(const Step&)>& look);

// Every top-level window on screen, `root` first.
std::vector<QWidget*> windowsOnScreen(QWidget& root);

// Rests the pointer on `root` at points `step` points apart, as the user
// does to read a tip, and hands each tip shown, with the widget under the
// pointer, to `shown`; a tip already handed over is not handed again. No
// tip is left showing.
void restingTips(QWidget& root, int step, const std::function<void(QWidget& under, QWidget& tip)>& shown);

}  // namespace rigmere::test::routes
