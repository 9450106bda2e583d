/*
 * Keeps a process-wide dark or light flag and the application's palette in step. setDark stores
 * the flag, then installs a palette built from the matching plate; guessFromPalette works the
 * other way, judging the palette in force and passing the answer to setDark.
 */
#include "windows/common/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <atomic>

#include "windows/common/Tone.h"

namespace rigmere::Appearance {

namespace {

std::atomic<bool> darkFlag{false};

QPalette paletteFor(const Plate& p) {
    QPalette palette;
    palette.setColor(QPalette::Window, p.ground);
    palette.setColor(QPalette::WindowText, p.ink);
    palette.setColor(QPalette::Base, p.cell);
    palette.setColor(QPalette::AlternateBase, p.ground);
    palette.setColor(QPalette::Text, p.ink);
    palette.setColor(QPalette::PlaceholderText, p.inkFaint);
    palette.setColor(QPalette::Button, p.cell);
    palette.setColor(QPalette::ButtonText, p.ink);
    palette.setColor(QPalette::BrightText, p.alarm);
    palette.setColor(QPalette::Highlight, p.selection);
    palette.setColor(QPalette::HighlightedText, p.ground);
    palette.setColor(QPalette::Link, p.selection);
    palette.setColor(QPalette::ToolTipBase, p.cell);
    palette.setColor(QPalette::ToolTipText, p.ink);
    palette.setColor(QPalette::Mid, p.inkFaint);
    palette.setColor(QPalette::Dark, p.inkContext);
    palette.setColor(QPalette::Light, p.cell);
    // The calls above set a role for all colour groups at once, so these disabled overrides must
    // come after them or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, p.mute);
    return palette;
}

}  // namespace

bool isDark() { return darkFlag.load(); }

void setDark(bool dark) {
    darkFlag = dark;
    // Without a QApplication there is no widget palette to set, but the flag is already stored and
    // isDark answers with it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::setPalette(paletteFor(Plate::forAppearance(dark)));
    // Qt posts the change to the widgets; deliver it now, so a picture taken
    // next is already in the new tones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

void guessFromPalette() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Lightness runs from 0 to 1: a window grey of 51 out of 255 gives 0.2, so dark; exactly 0.5
    // counts as light.
    setDark(QApplication::palette().color(QPalette::Window).lightnessF() < 0.5);
}

}  // namespace rigmere::Appearance
