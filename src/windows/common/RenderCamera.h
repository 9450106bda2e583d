#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows/common/model/RenderShots.h"

class QWidget;

namespace rigmere {

// One page of a window kind to photograph. `makeRoot` builds the window's
// root for one appearance (the appearance flag is already set when it is
// called); the family puts its selection and render cue into it.
struct CameraShot {
    std::string name;
    std::function<QWidget*(bool dark)> makeRoot;
    // Print the view tree before the light picture (RIGMERE_DUMP_TREE).
    bool dumpTreeInLight = false;
    // A view photographed on its own (the welcome window, a sidebar, an EQ
    // sheet) rather than filling the shot window: `placeAlone` gives it its
    // size, it settles `aloneRounds` rounds (the camera's own when 0), and a
    // picture it cannot give is left out without a line.
    std::function<void(QWidget& view)> placeAlone;
    int aloneRounds = 0;

    bool alone() const { return static_cast<bool>(placeAlone); }
};

// How long a picture's window settles before the capture: the event loop
// runs `rounds` times for `roundMs` each. The render mode waits 16 × 50 ms;
// tests wait less.
struct CameraTiming {
    int rounds = 16;
    int roundMs = 50;
};

// The render mode's camera: photographs pages in invisible windows, light
// then dark, writes each picture as a PNG in the output folder and prints
// one line per picture. Needs a QApplication (RenderApplication).
class RenderCamera {
public:
    // Creates the output folder (with its parents); throws UserError when it cannot.
    RenderCamera(std::string outDir, std::ostream& out, CameraTiming timing = {});

    // The list shots, each in both appearances, in a window 1440 points
    // wide and `height` high on the window ground.
    void photograph(const std::vector<CameraShot>& shots, double height);

    // The width of the shot window.
    static constexpr int shotWidth = 1440;
    // One shot's view in the appearance already set, built and shown (never
    // on screen) but not yet settled: a page fills a shot window of
    // `pageSize` on the window ground, a view alone takes its own size.
    static std::unique_ptr<QWidget> stage(const CameraShot& shot, bool dark, QSize pageSize);
    // How many rounds the shot's view settles for.
    int roundsFor(const CameraShot& shot) const { return shot.aloneRounds > 0 ? shot.aloneRounds : timing_.rounds; }

    enum class Picture { written, noPicture, noPng };
    // One picture of a view as it stands: captured, encoded as PNG in
    // memory, written as <name>-<light|dark>.png with its "shot" line. A
    // capture or encoding that fails gives no file; `quiet` leaves out the
    // SHOT FAILED line then. A file that cannot be written throws UserError.
    Picture takePicture(QWidget* view, const std::string& name, const RenderShots::Appearance& appearance, bool quiet);

    // Runs the event loop for the settling time, so the window can finish
    // its layout and deferred work.
    void settle(int rounds) const;
    const CameraTiming& timing() const { return timing_; }

    // The view tree, one line per widget, at most ten levels deep.
    static void dumpTree(const QWidget* view, std::ostream& out, int depth = 0);

    // The capture and the encoding, replaceable to prove the failure lines.
    std::function<QImage(QWidget*)> capture;
    std::function<std::optional<QByteArray>(const QImage&)> encode;

private:
    std::string outDir_;
    std::ostream& out_;
    CameraTiming timing_;
};

}  // namespace rigmere
