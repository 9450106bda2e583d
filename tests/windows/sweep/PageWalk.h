#pragma once
#include <QByteArray>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/ComposerRecording.h"
#include "ShownTexts.h"
#include "intercom/FileNotes.h"
#include "windows/common/RenderCamera.h"

class QWidget;

// Walks every page the render mode photographs of a file, for the tests that
// check a rule on every page of every window family. The pages are the
// render mode's own shot list, never a list kept here: a page added to the
// render mode is walked without a change to any test. A sweep is a table of
// fixtures, one or more a family:
//
//     for (const walk::Fixture& fixture : fixtures)
//         walk::walk(fixture, {{1184, 701}, {false, true}}, [&](const walk::Visit& visit) {
//             for (const HeldText& held : heldTexts(*visit.root)) ...;      // ShownTexts.h
//             for (const PaintedText& piece : paintedTexts(*visit.root)) ...;
//         });
//     for (const walk::Pdf& pdf : walk::pdfs(fixture)) ...;
namespace rigmere::test::walk {

enum class Family { dante, intercom, console, switches };
inline constexpr Family families[] = {Family::dante, Family::intercom, Family::console, Family::switches};
const char* familyName(Family family);

// Each family's least window size, the menu bar left out: the sidebar's
// least width, the splitter's handle and the detail column's least 960 by
// 640 points, under the family's toolbar.
QSize leastWindowSize(Family family);
// The size a document window opens at.
QSize defaultWindowSize();

// What a family opens, as the render mode is given it: the file or folder,
// the older save it is compared with (--compare), the network-monitor system
// a Dante preset is joined to (none: no network), the notes an intercom
// window shows, the Engage tech-support file whose drawing a switch rig is
// checked against (--engage).
struct Fixture {
    Family family = Family::dante;
    std::string path;
    std::optional<std::string> compareWith;
    std::optional<std::string> network;
    FileNotes notes;
    std::optional<std::string> engage;
};

// The render mode's shots of the fixture, in its order, with the fixed
// environment of a render run that sets no variable.
std::vector<CameraShot> shots(const Fixture& fixture);

// How the walk stands each view up: pages fill a window of `pageSize`
// points; a view alone (the welcome window, a sidebar, an EQ sheet) keeps the
// size the render mode gives it. Each view is visited in each appearance
// listed (false: light).
struct Frame {
    QSize pageSize{RenderCamera::shotWidth, 900};
    std::vector<bool> appearances{false};
};

// One view, built, shown off screen and settled.
struct Visit {
    std::string shot;  // the render mode's name of the picture
    QWidget* root = nullptr;    // what the camera photographs: the shot window, or the view alone
    QWidget* window = nullptr;  // the family's window in the shot window, or the view alone
    bool dark = false;
    bool alone = false;
};

// Visits every shot of the fixture, and each in every appearance of the
// frame; the view is destroyed after its visit. The appearance in force
// before the walk is restored after it.
void walk(const Fixture& fixture, const Frame& frame, const std::function<void(const Visit&)>& visit);

// Runs posted events and zero-time timers until the view has done the work
// it put off, without waiting on the clock; and until every file asked for
// has been read and its window or failure shown.
void settle();

// A report of the family, as the command line's PDF modes make it, at a
// fixed moment: the bytes and what its composer drew (the running text,
// tables and headings, each string whole), and every text item the drawing
// pass painted, figures included (`painted`, in pieces of one direction).
struct Pdf {
    std::string name;
    QByteArray bytes;
    ComposerRecording composed;
    std::vector<PaintedText> painted;
};

// The reports a family prints (none for console and switch files): Dante's
// patch report and, with an older preset, its changes report; intercom's
// roles report and, with an older save, its changes report (none for a file
// without a configuration).
std::vector<Pdf> pdfs(const Fixture& fixture);

// The text pdftotext reads from a PDF (UTF-8), for what only the file shows.
std::string pdfText(const QByteArray& pdf);

}  // namespace rigmere::test::walk
